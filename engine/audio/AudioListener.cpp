/*
 * Keeps one audio output open from a listener's waking to its shutdown and advances its mix once a
 * frame. Waking opens the output, creates the shared one-shot voices, hooks the end of the frame
 * and enters the listener in a process-wide list. Volume and duck are process-wide too, and a
 * change reaches open outputs through that list. Sources bind to a listener and borrow its
 * one-shot voices, each tagged with its owner, so that a source's sounds can be adjusted or
 * stopped together.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

AudioOutputKind gPreferred = AudioOutputKind::Loopback;
float gVolume = 1.f;
float gDuck = 1.f;  // a temporary lowering of the whole mix, on top of the volume

std::vector<AudioListener*>& Live() {
    static std::vector<AudioListener*> live;
    return live;
}

}  // namespace

// Only the requested rate is copied: the copy starts without output, voices, hook or bound sources
// and gets its own in Awake.
AudioListener::AudioListener(const AudioListener& o) : Component(o), sampleRate(o.sampleRate) {}

AudioListener::~AudioListener() {
    Shutdown();
}

void AudioListener::SetPreferredOutput(AudioOutputKind kind) {
    gPreferred = kind;
}
AudioOutputKind AudioListener::PreferredOutput() {
    return gPreferred;
}

void AudioListener::SetVolume(float volume) {
    // A NaN or infinite volume keeps the old one; others are clamped, so 1.7 becomes 1. Volume 0.5
    // under a duck of 0.4 gives a master gain of 0.2.
    gVolume = std::isfinite(volume) ? std::clamp(volume, 0.f, 1.f) : gVolume;
    for (AudioListener* l : Live())
        if (l->output_) l->output_->SetMasterGain(gVolume * gDuck);
}

void AudioListener::SetDuck(float gain) {
    gDuck = std::isfinite(gain) ? std::clamp(gain, 0.f, 1.f) : gDuck;
    for (AudioListener* l : Live())
        if (l->output_) l->output_->SetMasterGain(gVolume * gDuck);
}

float AudioListener::Duck() {
    return gDuck;
}

float AudioListener::Volume() {
    return gVolume;
}

AudioListener* AudioListener::Find(const Scene& scene) {
    for (AudioListener* l : Live())
        if (l->output_ && &l->scene() == &scene) return l;
    return nullptr;
}

AudioOutputKind AudioListener::OutputKind() const {
    return output_ ? output_->Kind() : AudioOutputKind::Null;
}

int AudioListener::SampleRate() const {
    return output_ ? output_->SampleRate() : sampleRate;
}
int AudioListener::Channels() const {
    return output_ ? output_->Channels() : 1;
}

void AudioListener::SetCapture(AudioOutput::Sink sink) {
    capture_ = std::move(sink);
}

double AudioListener::RenderedSeconds() const {
    return static_cast<double>(renderedFrames_) / SampleRate();
}

void AudioListener::Awake() {
    if (output_) return;
    output_ = AudioOutput::Open(gPreferred, sampleRate);
    // A new output has not seen earlier SetVolume or SetDuck calls, which reach only listeners in
    // the list.
    output_->SetMasterGain(gVolume * gDuck);
    for (OneShot& s : oneShots_) s.voice = output_->CreateVoice();
    startRealTime_ = clock().RealTime();
    renderedFrames_ = 0;
    // Everything a frame can start has started by the end of the frame.
    hook_ = scene().AddHook(FramePhase::EndOfFrame, [this](Scene& s) { RenderFrame(s); });
    Live().push_back(this);
}

void AudioListener::OnDestroy() {
    Shutdown();
}

void AudioListener::OnApplicationPause(bool paused) {
    if (output_) output_->SetPaused(paused);
}

// Runs from both OnDestroy and the destructor; the missing output makes the second call do
// nothing. Sources unbind while the output still exists, since stopping their one-shots needs it,
// and the loop ends only because each Unbind shrinks the list. The hook captures this listener, so
// it must go too.
void AudioListener::Shutdown() {
    if (!output_) return;
    while (!sources_.empty()) sources_.back()->Unbind();
    if (hook_) scene().RemoveHook(hook_);
    hook_ = 0;
    std::erase(Live(), this);
    capture_ = nullptr;
    output_.reset();
}

void AudioListener::Bind(AudioSource& source) {
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end())
        sources_.push_back(&source);
}

void AudioListener::Unbind(AudioSource& source) {
    // Stopping comes first because it finds the voices by owner, which the loop below clears.
    StopOneShots(source);
    for (OneShot& s : oneShots_)
        if (s.owner == &source) s.owner = nullptr;
    std::erase(sources_, &source);
}

void AudioListener::PlayOneShot(const AudioSource& owner, const AudioClip& clip, float volume,
                                float scale, float pitch) {
    if (!output_) return;
    // A free voice, else the one that started longest ago.
    OneShot* pick = nullptr;
    for (OneShot& s : oneShots_) {
        if (!s.voice) continue;
        if (!output_->IsPlaying(s.voice)) {
            pick = &s;
            break;
        }
        // With every voice busy and orders 7, 5 and 9, the voice with 5 is cut off and reused.
        if (!pick || s.order < pick->order) pick = &s;
    }
    if (!pick) return;
    pick->owner = &owner;
    // Kept so that SetOneShotVolume can rebuild the gain: a scale of 0.8 at a new volume of 0.5
    // gives 0.4.
    pick->scale = scale;
    pick->order = ++oneShotOrder_;
    output_->Start(pick->voice, clip, false, volume * scale, pitch);
}

void AudioListener::PrepareOneShots(const AudioClip& clip) {
    if (!output_) return;
    for (OneShot& s : oneShots_)
        if (s.voice) output_->Prepare(s.voice, clip);
}

void AudioListener::SetOneShotVolume(const AudioSource& owner, float volume) {
    if (!output_) return;
    for (OneShot& s : oneShots_)
        if (s.owner == &owner) output_->SetGain(s.voice, volume * s.scale);
}

void AudioListener::StopOneShots(const AudioSource& owner) {
    if (!output_) return;
    for (OneShot& s : oneShots_)
        if (s.owner == &owner) output_->Stop(s.voice);
}

int AudioListener::OneShotsPlaying(const AudioSource& owner) const {
    if (!output_) return 0;
    int n = 0;
    for (const OneShot& s : oneShots_)
        if (s.owner == &owner && output_->IsPlaying(s.voice)) ++n;
    return n;
}

void AudioListener::RenderFrame(const Scene& s) {
    const double elapsed = s.clock().RealTime() - startRealTime_;
    // Counting from the total elapsed time keeps rounding errors from adding up: at 44100 Hz,
    // frames ending at 0.0333 s and 0.0666 s render 1469 and then 1468.
    const long long due = std::llround(elapsed * output_->SampleRate());
    if (due <= renderedFrames_) return;
    output_->Render(static_cast<long>(due - renderedFrames_), capture_);
    renderedFrames_ = due;
}

}  // namespace engine
