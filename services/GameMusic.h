#pragma once
#include <memory>

namespace engine {
class AudioClip;
}

// The game's two tunes and its ambient bubbles, as seamless loops. Each is a deferred clip:
// it is composed the first time it plays (or is prepared), not at start-up.
class GameMusic {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;

    // The calm menu and intro tune: soft pad chords, a round bass, a slow bell melody.
    static Clip Menu(int sampleRate);
    // The run's tune: a plucked arpeggio over bass and soft drums, a melody in its second half.
    static Clip Gameplay(int sampleRate);
    // Ambient bubbles: little rising pops over a low water murmur.
    static Clip Bubbles(int sampleRate);
};
