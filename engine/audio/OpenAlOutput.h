#pragma once
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/audio/AudioOutput.h"

// OpenAL's own names for its device and context.
struct ALCdevice_struct;
struct ALCcontext_struct;

namespace engine {

// OpenAL Soft behind AudioOutput: either the sound device or the loopback device
// (ALC_SOFT_loopback), which mixes only when Render is called, in step with the frames.
// A voice plays through AL sources of its own: one per short clip it has played (up to a few),
// each keeping that clip's buffer, so going back to a clip sets no buffer on a source (OpenAL
// allocates whenever a source is given a buffer). A short clip becomes one AL buffer the
// first time it plays (or is prepared), and a clip that can make its samples again gives its
// own copy up then, so the buffer is the one copy; a long one (a tune) is streamed from the
// clip's own samples through a ring, one looping buffer written ahead of the play cursor
// (AL_SOFTX_map_buffer, mapped for good), so OpenAL never holds a second copy of it and a
// refill calls nothing that allocates.
// Without that extension a stream is fed through a few small queued buffers instead. A
// device's streams are refilled on a thread of their own; the loopback's between the chunks
// it renders, in step with the frames.
class OpenAlOutput : public AudioOutput {
public:
    // Opens the device or the loopback device; nullptr with a reason when it cannot. Streams
    // play from rings where OpenAL can map them, unless `rings` is false (tests of the queue).
    static std::unique_ptr<OpenAlOutput> Open(bool loopback, int sampleRate, std::string& error,
                                              bool rings = true);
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
    // Uploads a short clip and gives it a source of the voice's own (a long one: the ring).
    void Prepare(VoiceId voice, const AudioClip& clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    bool IsPlaying(VoiceId voice) const override;
    float Position(VoiceId voice) const override;
    void SetMasterGain(float gain) override;
    void SetPaused(bool paused) override;
    void Render(long frames, const Sink& sink) override;

    // As Render, but the streams are not topped up: what the device goes on mixing while the
    // game is held up (tests of a refill that comes too late).
    void RenderUnfed(long frames, const Sink& sink);
    // Whether streams play from a mapped ring (false: through queued buffers).
    bool StreamsFromRing() const { return ring_.storage != nullptr; }

    // Clips at least this long are streamed.
    static constexpr float kStreamFromSeconds = 3.f;
    // A voice keeps at most this many AL sources, each holding one clip; a voice that plays
    // more clips gives its least recently started source to the new one.
    static constexpr int kSourcesPerVoice = 4;

private:
    struct Stream;
    struct Voice;
    // The entry points of AL_SOFTX_map_buffer, when present.
    struct RingCalls {
        void (*storage)(unsigned, int, const void*, int, int, unsigned) = nullptr;
        void* (*map)(unsigned, int, int, unsigned) = nullptr;
        void (*unmap)(unsigned) = nullptr;
    };
    OpenAlOutput() = default;
    // OpenAL has one current context per process; every call goes through this first.
    void MakeCurrent() const;
    Voice* VoiceOf(VoiceId voice);
    const Voice* VoiceOf(VoiceId voice) const;
    // The AL source that plays (or last played) the voice's clip, or 0.
    unsigned Source(VoiceId voice) const;
    // A new AL source set up for plain 2D sound, or 0.
    unsigned NewSource();
    // The index of the voice's source that holds `key` (a clip id, or the stream), making a
    // source or (with handOver) taking the oldest one over when none does; -1 when none.
    int SourceFor(Voice& v, uint64_t key, bool handOver = true);
    // The AL buffer holding clip, made on first use; 0 when it cannot be made.
    unsigned BufferFor(const AudioClip& clip);
    // A new AL buffer holding a copy of clip's samples; 0 when it cannot be made.
    unsigned Upload(const AudioClip& clip);
    // Gives every clip that gave its copy up to this output its samples back, read from the
    // buffer, which goes then (or, where a buffer cannot be read, made again on the
    // background thread). No source may hold the buffers.
    void HandBack();
    // The stream of a voice, made on first use (nullptr when its buffers cannot be made).
    Stream* StreamFor(Voice& v, int slot, int rate);
    // Tops a stream up and starts its source if it has to (a new stream, or one whose
    // refills fell behind).
    void Pump(Stream& stream, unsigned source);
    void PumpRing(Stream& stream, unsigned source);
    void PumpQueue(Stream& stream, unsigned source);
    // Writes the ring ahead of the cursor and keeps the rest of it silent.
    void FillRing(Stream& stream);
    // Starts the ring over from `at` on the played line: the source plays it from slot 0.
    void RestartRing(Stream& stream, unsigned source, long long at);
    void PumpAll();
    // The refiller's loop (a device's): tops the streams up every few milliseconds.
    void Refill();
    void RenderChunks(long frames, const Sink& sink, bool feed);
    // The stream a voice plays now, or nullptr.
    Stream* Streaming(VoiceId voice) const;
    // Stops a stream (a queue's buffers come off its source).
    void EndStream(Stream& stream, unsigned source);
    // Where the cursor of a ring stream is now on the played line.
    long long RingCursor(const Stream& stream, unsigned source) const;

    using RenderFn = void (*)(ALCdevice_struct*, void*, int);
    ALCdevice_struct* device_ = nullptr;
    ALCcontext_struct* context_ = nullptr;
    bool loopback_ = false, paused_ = false, canPause_ = false;
    int sampleRate_ = 44100, channels_ = 2;
    RenderFn render_ = nullptr;
    RingCalls ring_;
    std::vector<Voice> voices_;                       // by voice id - 1
    std::unordered_map<uint64_t, unsigned> buffers_;  // by clip id
    // The clips that gave their copy up to a buffer of this output, with the buffer: they
    // get their samples back when the output closes.
    std::vector<std::pair<std::weak_ptr<const AudioClip>, unsigned>> heldFor_;
    uint64_t starts_ = 0;  // counts Start calls (which source is oldest)
    std::vector<float> scratch_;
    std::vector<int16_t> chunk_;  // one queued buffer's samples on their way to OpenAL
    // The refiller and the game's thread take turns: every entry point holds the lock (one
    // entry point may call another).
    mutable std::recursive_mutex lock_;
    std::condition_variable_any wake_;
    bool stopping_ = false;
    std::thread refiller_;  // a device's only
};

}  // namespace engine
