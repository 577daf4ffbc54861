#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A mono PCM sound at a sample rate, kept as 16-bit samples (what the output plays; half the
// memory of floats). It is made from float samples in [-1, 1]. Clips are immutable once made and
// shared between sources (std::shared_ptr<const AudioClip>). A deferred clip knows its
// length up front and makes its samples the first time they are needed, so long tunes cost
// nothing at start-up.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // Fills `out` (already sized to the clip's sample count, all zeros).
    using Generator = std::function<void(std::vector<float>& out)>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip whose samples are made by `generate` on first use.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate,
                                                     int sampleCount, Generator generate);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int SampleCount() const { return sampleCount_; }
    // Length in seconds.
    float Length() const;
    // The 16-bit samples; a deferred clip makes them now if it has not yet.
    const std::vector<int16_t>& Pcm() const;
    // One sample back in [-1, 1].
    float SampleAt(size_t i) const { return static_cast<float>(Pcm()[i]) / kFullScale; }
    static constexpr float kFullScale = 32767.f;
    // Every sample back in [-1, 1], as a copy (for analysis; playing uses Pcm()).
    std::vector<float> FloatSamples() const;
    // Whether the samples exist already (always true for a clip that is not deferred).
    bool Ready() const { return state_.load(std::memory_order_acquire) == State::Ready; }
    // Makes a deferred clip's samples now (e.g. during a quiet moment), so its first play
    // does not pay for them.
    void Prepare() const { (void)Pcm(); }
    // Queues a deferred clip's samples to be made on the audio's background thread and returns
    // at once; a later Pcm() waits for them if they are not made yet (or makes them itself
    // when the thread has not come to them). The samples are the same as Pcm() would make:
    // generators draw from no shared state. Clips are made in the order they were queued.
    void PrepareInBackground() const;
    // A number unique to this clip in the process (outputs key their buffers by it).
    uint64_t Id() const { return id_; }

private:
    AudioClip(std::string name, int sampleRate, int sampleCount, Generator generate);

    std::string name_;
    int sampleRate_;
    int sampleCount_;
    uint64_t id_;
    enum class State { Waiting, Queued, Making, Ready };
    friend class ClipWorker;
    // Runs the generator (the one thread that moved the state to Making does).
    void Make() const;

    mutable std::vector<int16_t> samples_;
    mutable Generator generate_;  // empty once the samples exist
    mutable std::atomic<State> state_{State::Ready};
    mutable std::mutex mutex_;
    mutable std::condition_variable made_;
};

}  // namespace engine
