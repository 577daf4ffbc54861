#pragma once
#include "core/Singleton.h"

// The only player of sounds; the other parts of the game call its operations.
class AudioManager : public nerivo::Singleton<AudioManager> {
public:
    NERIVO_COMPONENT(AudioManager)

    void PlayDashAudio();
    void PlayDeathAudio();
    void PlayBumpAudio();
    void PlayTurtleBump();
    void PlayExtraLifeAudio();
};
