#pragma once
#include <array>
#include <memory>

namespace engine {
class AudioClip;
}

// Every sound of the game, made by the synthesizer (the game ships no sound files). The
// effects are made when the bank is made, and keep their recipes: an output that holds an
// effect in a buffer of its own takes the clip's copy away, and the recipe makes the same
// samples again for whoever asks later. The tunes and the ambient bubbles are deferred clips
// that make themselves on first play (or Prepare).
class SoundBank {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // Makes a bank at the given output rate: effects at that rate; the tunes, the bubbles and
    // the charging hum (soft, low sounds) at half of it.
    static SoundBank Make(int sampleRate = 44100);
    // The process's bank, made on first use; clips never change, so every scene shares it.
    static const SoundBank& Shared();

    Clip gameplayMusic, bubbles, menuMusic;  // loops
    Clip bump, extraLife, startGame, uiButton, uiCancel, death, dash, predator;
    Clip badgeNotification, rockBreak, gateExplosion, charging,
        levelUp;  // charging loops (half rate)
    Clip challengeNotification, uiSelect;
    // The dash in a few close timbres (one is picked at each dash); dash is the first of them.
    static constexpr int kDashTimbres = 4;
    std::array<Clip, kDashTimbres> dashTimbres;
};
