#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioOutput.h"

// OpenAL's own names for its device and context.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// OpenAL Soft behind AudioOutput: either the sound device or the loopback device
// (ALC_SOFT_loopback), which mixes only when Render is called, in step with the frames.
// Each voice is one AL source; each clip becomes one AL buffer the first time it plays.
class OpenAlOutput : public AudioOutput {
public:
    // Opens the device or the loopback device; nullptr with a reason when it cannot.
    static std::unique_ptr<OpenAlOutput> Open(bool loopback, int sampleRate, std::string& error);
    ~OpenAlOutput() override;
    OpenAlOutput(const OpenAlOutput&) = delete;
    OpenAlOutput& operator=(const OpenAlOutput&) = delete;

    AudioOutputKind Kind() const override;
    int SampleRate() const override { return sampleRate_; }
    int Channels() const override { return channels_; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void Start(VoiceId voice, const AudioClip& clip, bool loop, float gain, float pitch) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetMasterGain(float gain) override;
    void SetPaused(bool paused) override;
    void Render(long frames, const Sink& sink) override;

private:
    OpenAlOutput() = default;
    // OpenAL has one current context per process; every call goes through this first.
    void MakeCurrent() const;
    // The AL source of a voice, or 0.
    unsigned Source(VoiceId voice) const;
    // The AL buffer holding clip, made on first use; 0 when it cannot be made.
    unsigned BufferFor(const AudioClip& clip);

    using RenderFn = void (*)(ALCdevice_struct*, void*, int);
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false, paused_ = false, canPause_ = false;
    int sampleRate_ = 44100, channels_ = 2;
    RenderFn render_ = nullptr;
    std::vector<unsigned> sources_;                   // by voice id - 1; 0 marks a free slot
    std::unordered_map<uint64_t, unsigned> buffers_;  // by clip id
    std::vector<float> scratch_;
};

}  // namespace engine
