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
// Each voice is one AL source. A short clip becomes one AL buffer the first time it plays; a
// long one (a tune) is streamed from the clip's own samples through a few small buffers
// refilled as they play, so OpenAL never holds a second copy of it.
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

    // Clips at least this long are streamed.
    static constexpr float kStreamFromSeconds = 3.f;

private:
    struct Stream;
    OpenAlOutput() = default;
    // OpenAL has one current context per process; every call goes through this first.
    void MakeCurrent() const;
    // The AL source of a voice, or 0.
    unsigned Source(VoiceId voice) const;
    // The AL buffer holding clip, made on first use; 0 when it cannot be made.
    unsigned BufferFor(const AudioClip& clip);
    // The stream of a voice, made on first use (nullptr when its buffers cannot be made).
    Stream* StreamFor(VoiceId voice);
    // Unqueues what the source has played, queues what comes next and starts the source
    // if it is not playing (a new stream, or one whose device ran dry during a long frame).
    void Pump(Stream& stream, unsigned source);
    void PumpAll();
    // The stream a voice plays now, or nullptr.
    Stream* Streaming(VoiceId voice) const;
    // Stops a stream and takes its buffers off its source.
    void EndStream(Stream& stream, unsigned source);

    using RenderFn = void (*)(ALCdevice_struct*, void*, int);
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false, paused_ = false, canPause_ = false;
    int sampleRate_ = 44100, channels_ = 2;
    RenderFn render_ = nullptr;
    std::vector<unsigned> sources_;                   // by voice id - 1; 0 marks a free slot
    std::unordered_map<uint64_t, unsigned> buffers_;  // by clip id
    std::vector<std::unique_ptr<Stream>> streams_;    // by voice id - 1; null: never streamed
    std::vector<float> scratch_;
    std::vector<int16_t> chunk_;  // one stream buffer's samples on their way to OpenAL
};

}  // namespace engine
