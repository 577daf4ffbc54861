#include "services/AudioManager.h"

#include <array>
#include <utility>

#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Clock.h"
#include "engine/scene/LooksRandom.h"
#include "services/AudioController.h"

namespace {

// The gate explosion's pitch range and step.
constexpr float kGatePitchTop = 1.6f, kGatePitchStep = 0.1f;
// Steps of 0.1 added in floats can land a hair below 1.6; the comparison allows for it.
constexpr float kPitchSlack = 1e-4f;

}  // namespace

// --- Music ---

void AudioManager::FadeInIntroMusic() {
    if (_menuAudio) StartRoutine(AudioController::FadeIn(*_menuAudio, 1, 5));
    if (_bubblesAudio) StartRoutine(AudioController::FadeIn(*_bubblesAudio, 1, 2));
}

void AudioManager::PlayMenuMusic() {
    if (!_menuAudio) return;
    if (_menuAudio->IsPlaying()) _menuAudio->Stop();
    _menuAudio->SetVolume(1);
    _menuAudio->Play();
}

void AudioManager::FadeInMenuMusic() {
    if (_menuAudio) StartRoutine(AudioController::FadeIn(*_menuAudio, 1, 1));
}

void AudioManager::FadeInMenuMusicWithDelay() {
    Invoke("FadeInMenuMusic", 2);
}

void AudioManager::FadeOutMenuMusic() {
    if (_menuAudio) StartRoutine(AudioController::FadeOut(*_menuAudio, 0, 1));
}

void AudioManager::FadeInGameplayMusic() {
    if (_gameplayAudio && !_gameplayAudio->IsPlaying())
        StartRoutine(AudioController::FadeIn(*_gameplayAudio, kGameplayMusicVolume, 1));
}

void AudioManager::FadeOutGameplayMusic() {
    if (_gameplayAudio) StartRoutine(AudioController::FadeOut(*_gameplayAudio, 0, 1));
}

void AudioManager::SetBackMusicVolume(float volume) {
    if (_gameplayAudio) _gameplayAudio->SetVolume(volume);
}

// --- Sound effects ---

void AudioManager::PlayBumpAudio() {
    if (!_bumpAudio) return;
    _bumpAudio->SetPitch(1);
    const float now = static_cast<float>(clock().Time());
    if (now - _lastBumpPlayedTime > 0.15f) {
        _bumpAudio->PlayOneShot();
        _lastBumpPlayedTime = now;
    }
}

void AudioManager::PlayTurtleBump() {
    if (!_bumpAudio) return;
    _bumpAudio->SetPitch(1.1f);
    _bumpAudio->PlayOneShot();
}

void AudioManager::PlayGateExplosionAudio() {
    if (!_gateExplosionAudio) return;
    float pitch = NextGateExplosionPitch();
    _gateExplosionAudio->SetPitch(pitch);
    Restart(_gateExplosionAudio);
    const GameManager* gm = GameManager::Instance();
    const int gatesOnOneDash = gm ? gm->gatesOnOneDash : 0;
    if (pitch >= kGatePitchTop - kPitchSlack)
        pitch = 1;
    else if (gatesOnOneDash < 2)  // the first gate of its dash
        pitch = 1;
    else
        pitch += kGatePitchStep;
    nextGatePitch_ = pitch;
}

float AudioManager::NextGateExplosionPitch() const {
    if (nextGatePitch_ > 0) return nextGatePitch_;
    return _gateExplosionAudio ? _gateExplosionAudio->Pitch() : 1.f;
}

void AudioManager::PlayChargingAudio() {
    if (_chargingAudio) _chargingAudio->Play();
}

void AudioManager::StopChargingAudio() {
    if (_chargingAudio && _chargingAudio->IsPlaying()) _chargingAudio->Stop();
}

void AudioManager::StartGameButtonAudio() {
    Restart(_startGameButtonAudio);
}
void AudioManager::UIClickAudio() {
    Restart(_uiButtonAudio);
}
void AudioManager::UICancelAudio() {
    Restart(_uiCancelButtonAudio);
}
void AudioManager::PlayUISelectAudio() {
    Restart(_uiSelectAudio);
}
void AudioManager::PlayDeathAudio() {
    Restart(_deathAudio);
}
void AudioManager::PlayDashAudio() {
    if (!_dashAudio) return;
    // A dash about every second: a slightly different pitch each time keeps it from drilling.
    // Drawn from the looks' stream, so the run itself never changes with it.
    _dashAudio->SetPitch(engine::LooksRandom::Range(kDashPitchLow, kDashPitchHigh));
    // And another timbre than the last one, so that no two dashes in a row sound alike.
    if (_dashTimbres[0]) {
        const bool hadOne = _lastDashTimbre >= 0;
        int pick = engine::LooksRandom::Range(0, SoundBank::kDashTimbres - (hadOne ? 1 : 0));
        if (hadOne && pick >= _lastDashTimbre) ++pick;
        _lastDashTimbre = pick;
        if (const auto& clip = _dashTimbres[static_cast<size_t>(pick)]) _dashAudio->SetClip(clip);
    }
    Restart(_dashAudio);
}
void AudioManager::PlayPredatorAudio() {
    Restart(_predatorAudio);
}
void AudioManager::PlayRockBreakAudio() {
    Restart(_rockBreakAudio);
}
void AudioManager::PlayExtraLifeAudio() {
    Restart(_extraLifeAudio);
}
void AudioManager::PlayLevelUpAudio() {
    Restart(_levelUpAudio);
}
void AudioManager::PlayBadgeNotificationAudio() {
    Restart(_badgeNotificationAudio);
}
void AudioManager::PlayChallengeNotificationAudio() {
    Restart(_challengeNotificationAudio);
}

void AudioManager::Restart(engine::AudioSource* source) {
    if (!source) return;
    if (source->IsPlaying()) source->Stop();
    source->Play();
}

void AudioManager::PrepareSounds() {
    // Every source gets its voice; the sounds a run plays get their buffers too (the menus'
    // own are uploaded when first heard: keeping a copy of every sound costs memory).
    for (engine::AudioSource* s :
         {_gameplayAudio, _bubblesAudio, _menuAudio, _startGameButtonAudio, _uiButtonAudio,
          _uiCancelButtonAudio, _uiSelectAudio, _extraLifeAudio, _levelUpAudio, _chargingAudio})
        if (s) s->Prepare();
    for (engine::AudioSource* s :
         {_bumpAudio, _deathAudio, _predatorAudio, _rockBreakAudio, _gateExplosionAudio,
          _badgeNotificationAudio, _challengeNotificationAudio})
        if (s && s->Clip()) s->Prepare(*s->Clip());
    if (_dashAudio)
        for (const auto& timbre : _dashTimbres)
            if (timbre) _dashAudio->Prepare(*timbre);
    if (_bumpAudio) _bumpAudio->PrepareOneShots();
}

void AudioManager::Update() {
    if (loopsPrepared_ && !soundsPrepared_) {
        // Once the loops are made (their making is the largest memory the sound ever takes),
        // every sound gets ready to play.
        bool made = true;
        for (engine::AudioSource* s : {_gameplayAudio, _bubblesAudio, _chargingAudio})
            if (s && s->Clip() && !s->Clip()->Made()) made = false;
        if (made) {
            PrepareSounds();
            soundsPrepared_ = true;
        }
    }
    if (loopsPrepared_ || !_menuAudio || !_menuAudio->IsPlaying()) return;
    // The loops are made on the audio's background thread (the sound bank queues them at
    // start-up); this only makes sure of it, and never waits for them.
    for (engine::AudioSource* s : {_gameplayAudio, _bubblesAudio, _chargingAudio})
        if (s && s->Clip()) s->Clip()->PrepareInBackground();
    loopsPrepared_ = true;
}
