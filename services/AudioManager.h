#pragma once
#include <array>
#include <memory>
#include <string_view>

#include "core/Singleton.h"
#include "services/SoundBank.h"

namespace engine {
class AudioSource;
class AudioClip;
}  // namespace engine

// The only player of sounds: one audio source per sound (clip, loop flag and base volume set
// in the scene), the music operations the screens bind to, and one operation per sound
// effect for the rest of the game. Every operation does nothing for a source left unset.
class AudioManager : public nerivo::Singleton<AudioManager> {
public:
    // The gameplay tune's volume while a run plays (its fade-in ends there; the pause overlay
    // turns it down and back up to it).
    static constexpr float kGameplayMusicVolume = 0.75f;
    NERIVO_COMPONENT(AudioManager)
    AudioManager() = default;

    // --- Music ---
    // The menu tune fades in to 1 over 5 s and the ambient bubbles to 1 over 2 s.
    void FadeInIntroMusic();
    // Restarts the menu tune at volume 1.
    void PlayMenuMusic();
    // Fades the menu tune in (from its beginning) to 1 over 1 s.
    void FadeInMenuMusic();
    // FadeInMenuMusic, called by name 2 s of game time from now.
    void FadeInMenuMusicWithDelay();
    // Fades the menu tune out over 1 s, then stops it.
    void FadeOutMenuMusic();
    // Only when the gameplay tune is not playing: fades it in to kGameplayMusicVolume over 1 s.
    void FadeInGameplayMusic();
    // Fades the gameplay tune out over 1 s, then stops it.
    void FadeOutGameplayMusic();
    // Sets the gameplay tune's volume at once.
    void SetBackMusicVolume(float volume);

    // --- Sound effects ---
    // A bounce: pitch 1, an overlapping one-shot, at most one per 0.15 s of game time.
    void PlayBumpAudio();
    // A turtle saved: the bump at pitch 1.1, an overlapping one-shot, no time limit.
    void PlayTurtleBump();
    // A gate passed: restarts the explosion; its pitch climbs 0.1 per further gate of one dash
    // (1.0, 1.0, 1.1 ... 1.6, then 1.0 again).
    void PlayGateExplosionAudio();
    void PlayChargingAudio();
    void StopChargingAudio();
    // The rest restart their sound (stop it if it plays, play it from the beginning).
    void StartGameButtonAudio();
    void UIClickAudio();
    void UICancelAudio();
    void PlayUISelectAudio();
    void PlayDeathAudio();
    void PlayDashAudio();
    void PlayPredatorAudio();
    void PlayRockBreakAudio();
    void PlayExtraLifeAudio();
    void PlayLevelUpAudio();
    void PlayBadgeNotificationAudio();
    void PlayChallengeNotificationAudio();

    // The pitch the next gate explosion will sound at.
    float NextGateExplosionPitch() const;

    // Scene references: one source per sound.
    engine::AudioSource* _gameplayAudio = nullptr;   // music during runs
    engine::AudioSource* _bubblesAudio = nullptr;    // ambient bubbles, started with the intro
    engine::AudioSource* _menuAudio = nullptr;       // menu and intro music
    engine::AudioSource* _bumpAudio = nullptr;       // bounce and turtle bump
    engine::AudioSource* _extraLifeAudio = nullptr;  // revive
    engine::AudioSource* _startGameButtonAudio = nullptr;    // starting a run from the main menu
    engine::AudioSource* _uiButtonAudio = nullptr;           // menu button click
    engine::AudioSource* _uiCancelButtonAudio = nullptr;     // menu cancel / collapse
    engine::AudioSource* _deathAudio = nullptr;              // plankton death
    engine::AudioSource* _dashAudio = nullptr;               // dash
    engine::AudioSource* _predatorAudio = nullptr;           // predator charge
    engine::AudioSource* _badgeNotificationAudio = nullptr;  // badge banner
    engine::AudioSource* _rockBreakAudio = nullptr;          // rock fall
    engine::AudioSource* _gateExplosionAudio = nullptr;      // gate passed
    engine::AudioSource* _chargingAudio = nullptr;           // challenge progress filling
    engine::AudioSource* _levelUpAudio = nullptr;            // challenge level up
    engine::AudioSource* _challengeNotificationAudio = nullptr;  // challenge banner
    engine::AudioSource* _uiSelectAudio = nullptr;  // choosing an option or customization
    // The dash's timbres (SoundBank::dashTimbres): each dash sounds in another one than the
    // last; empty entries leave _dashAudio's own clip.
    std::array<std::shared_ptr<const engine::AudioClip>, SoundBank::kDashTimbres> _dashTimbres;
    int _lastDashTimbre = -1;
    // Game time of the last bounce sound; 0 at start.
    float _lastBumpPlayedTime = 0;

    // Once the menu tune plays, makes sure the other deferred loops are on their way, so that
    // the first run does not wait for its tune; once they are made, makes every sound ready
    // to play (PrepareSounds).
    void Update() override;
    // Every operation without arguments, by its name (delayed calls, animation events).
    NERIVO_MESSAGES(FadeInIntroMusic, PlayMenuMusic, FadeInMenuMusic, FadeInMenuMusicWithDelay,
                    FadeOutMenuMusic, FadeInGameplayMusic, FadeOutGameplayMusic, PlayBumpAudio,
                    PlayTurtleBump, PlayGateExplosionAudio, PlayChargingAudio, StopChargingAudio,
                    StartGameButtonAudio, UIClickAudio, UICancelAudio, PlayUISelectAudio,
                    PlayDeathAudio, PlayDashAudio, PlayPredatorAudio, PlayRockBreakAudio,
                    PlayExtraLifeAudio, PlayLevelUpAudio, PlayBadgeNotificationAudio,
                    PlayChallengeNotificationAudio)
    NERIVO_REFERENCES(_gameplayAudio, _bubblesAudio, _menuAudio, _bumpAudio, _extraLifeAudio,
                      _startGameButtonAudio, _uiButtonAudio, _uiCancelButtonAudio, _deathAudio,
                      _dashAudio, _predatorAudio, _badgeNotificationAudio, _rockBreakAudio,
                      _gateExplosionAudio, _chargingAudio, _levelUpAudio,
                      _challengeNotificationAudio, _uiSelectAudio)

    // The dash sound's pitch is drawn in this range each time, and its timbre among the others.
    static constexpr float kDashPitchLow = 0.94f, kDashPitchHigh = 1.07f;

    // Makes every sound ready to play (voices, buffers, the dash's timbres, the bump on every
    // one-shot voice), so that a sound first heard in the middle of a run allocates nothing.
    void PrepareSounds();

private:
    // Stops the source if it plays, then plays it from the beginning.
    static void Restart(engine::AudioSource* source);

    // The explosion sounds at the pitch the previous gate chose; 0 until the first gate, which
    // takes the source's own pitch.
    float nextGatePitch_ = 0;
    bool loopsPrepared_ = false, soundsPrepared_ = false;
};
