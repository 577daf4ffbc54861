/*
 * Fades run as coroutines that change the volume once, then yield until the next frame. The source
 * is held by reference across those waits, so it must outlive the routine.
 */
#include "services/AudioController.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/scene/Clock.h"

namespace {

// Volumes live in 0..1; a target outside it could never be reached and the fade would run
// for ever.
float Target(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

}  // namespace

engine::Routine AudioController::FadeIn(engine::AudioSource& audioSource, float maxVolume,
                                        float FadeTime) {
    const float target = Target(maxVolume);
    audioSource.SetVolume(0);
    audioSource.Play();
    while (audioSource.Volume() < target) {
        // Written as a negation so that a NaN time also ends the fade at once instead of dividing
        // by it.
        if (!(FadeTime > 0)) {  // no time to fade in: there at once
            audioSource.SetVolume(target);
            break;
        }
        // The step ignores the target: with FadeTime 5, a 0.02 s frame adds 0.004.
        audioSource.SetVolume(audioSource.Volume() + audioSource.clock().DeltaTime() / FadeTime);
        co_await engine::NextFrame{};
    }
}

engine::Routine AudioController::FadeOut(engine::AudioSource& audioSource, float minVolume,
                                         float FadeTime) {
    const float target = Target(minVolume);
    // Taken once so the fall is linear: from 0.5 over 1 s, a 0.02 s frame takes off 0.01.
    const float startVolume = audioSource.Volume();
    while (audioSource.Volume() > target) {
        if (!(FadeTime > 0)) {
            audioSource.SetVolume(target);
            break;
        }
        audioSource.SetVolume(audioSource.Volume() -
                              startVolume * (audioSource.clock().DeltaTime() / FadeTime));
        co_await engine::NextFrame{};
    }
    audioSource.Stop();
}
