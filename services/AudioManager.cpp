#include "services/AudioManager.h"

void AudioManager::PlayDashAudio() {}
void AudioManager::PlayDeathAudio() {}
void AudioManager::PlayBumpAudio() {}
void AudioManager::PlayTurtleBump() {}
void AudioManager::PlayExtraLifeAudio() {}
