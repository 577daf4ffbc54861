/*
 * Keeps a sound's settings and passes them to a voice in the listener's output. The voice is taken
 * by Bind when a play or prepare call first needs it, and held until Unbind. Settings changed
 * before that are only stored, and Play hands them over; later changes also go straight to the
 * voice.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"

namespace engine {

namespace {

// A NaN would pass through std::clamp unchanged, so non-finite values, infinities included, give
// the fallback: the setters pass their current value and so keep it.
float Clamped(float v, float lo, float hi, float fallback) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : fallback;
}

}  // namespace

// listener_ and voice_ keep their defaults, so the copy takes a voice of its own; with a shared
// one, the first Unbind would destroy it for both.
AudioSource::AudioSource(const AudioSource& o)
    : Component(o), clip_(o.clip_), loop_(o.loop_), volume_(o.volume_), pitch_(o.pitch_) {}

AudioSource::~AudioSource() {
    Unbind();
}

bool AudioSource::Bind() {
    if (listener_) return true;
    AudioListener* l = AudioListener::Find(scene());
    if (!l) return false;
    listener_ = l;
    // May be 0 when the output has no voice left: the source still counts as bound, and the output
    // ignores calls on voice 0.
    voice_ = l->Output()->CreateVoice();
    l->Bind(*this);
    return true;
}

void AudioSource::Unbind() {
    if (!listener_) return;
    AudioListener* l = listener_;
    // Cleared first, so an Unbind reached again from the calls below returns at once.
    listener_ = nullptr;
    if (voice_) l->Output()->DestroyVoice(voice_);
    voice_ = 0;
    l->Unbind(*this);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    if (clip == clip_) return;
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetLoop(bool loop) {
    loop_ = loop;
    if (listener_) listener_->Output()->SetLoop(voice_, loop);
}

void AudioSource::SetVolume(float volume) {
    volume_ = Clamped(volume, 0.f, 1.f, volume_);
    if (!listener_) return;
    listener_->Output()->SetGain(voice_, volume_);
    listener_->SetOneShotVolume(*this, volume_);
}

void AudioSource::SetPitch(float pitch) {
    pitch_ = Clamped(pitch, 0.05f, 8.f, pitch_);
    if (listener_) listener_->Output()->SetPitch(voice_, pitch_);
}

void AudioSource::Play() {
    // Bind comes last, so a source that may not play takes no voice.
    if (!clip_ || !IsActiveAndEnabled() || !Bind()) return;
    listener_->Output()->Start(voice_, *clip_, loop_, volume_, pitch_);
}

void AudioSource::Stop() {
    if (!listener_) return;
    listener_->Output()->Stop(voice_);
    listener_->StopOneShots(*this);
}

bool AudioSource::IsPlaying() const {
    return listener_ && listener_->Output()->IsPlaying(voice_);
}

float AudioSource::Time() const {
    return listener_ ? listener_->Output()->Position(voice_) : 0.f;
}

void AudioSource::PlayOneShot(float volumeScale) {
    if (!clip_ || !IsActiveAndEnabled() || !Bind()) return;
    listener_->PlayOneShot(*this, *clip_, volume_, Clamped(volumeScale, 0.f, 1.f, 1.f), pitch_);
}

int AudioSource::OneShotsPlaying() const {
    return listener_ ? listener_->OneShotsPlaying(*this) : 0;
}

void AudioSource::Prepare() {
    Bind();
}

void AudioSource::Prepare(const AudioClip& clip) {
    if (Bind() && voice_) listener_->Output()->Prepare(voice_, clip);
}

void AudioSource::PrepareOneShots() {
    if (clip_ && Bind()) listener_->PrepareOneShots(*clip_);
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Unbind();
}

}  // namespace engine
