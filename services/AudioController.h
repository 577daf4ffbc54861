#pragma once
#include "engine/scene/Routine.h"

namespace engine {
class AudioSource;
}

// Fades of an audio source over game time, as routines to start on a component
// (AudioManager starts them on itself). Keeps no state; two fades of one source at the same
// time both act on its volume. They stand still while the game clock is stopped.
class AudioController {
public:
    // Starts the source playing at volume 0, then each frame (from the frame it is started)
    // raises the volume by frame time / FadeTime until it reaches maxVolume.
    static engine::Routine FadeIn(engine::AudioSource& audioSource, float maxVolume,
                                  float FadeTime);
    // Each frame (from the frame it is started) lowers the volume by its starting volume x
    // frame time / FadeTime until it is at minVolume or below, then stops the source.
    static engine::Routine FadeOut(engine::AudioSource& audioSource, float minVolume,
                                   float FadeTime);
};
