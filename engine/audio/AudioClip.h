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
// nothing at start-up. A clip that keeps what makes its samples (deferred or remakeable) can
// give its own copy up to an output that holds one of its own (OpenAL's buffer): a reader that
// asks for them later gets the same samples made again.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    // Fills `out` (already sized to the clip's sample count, all zeros). It must draw from no
    // shared state: the clip may run it more than once and counts on the same samples.
    using Generator = std::function<void(std::vector<float>& out)>;
    // The 16-bit samples, alive for as long as a reader holds them, whatever the clip does
    // with its own copy meanwhile.
    using Samples = std::shared_ptr<const std::vector<int16_t>>;

    AudioClip(std::string name, int sampleRate, std::vector<float> samples);
    // A clip whose samples are made by `generate` on first use.
    static std::shared_ptr<const AudioClip> Deferred(std::string name, int sampleRate,
                                                     int sampleCount, Generator generate);
    // A clip of `samples` made now by `generate`, which it keeps to make them again once it
    // has given its own copy up (GiveUpSamples).
    static std::shared_ptr<const AudioClip> Remakeable(std::string name, int sampleRate,
                                                       std::vector<float> samples,
                                                       Generator generate);

    const std::string& Name() const { return name_; }
    int SampleRate() const { return sampleRate_; }
    int SampleCount() const { return sampleCount_; }
    // Length in seconds.
    float Length() const;
    // The 16-bit samples; made now if the clip does not hold them (a deferred clip not made
    // yet, or one that gave its copy up: the clip holds them again from then on).
    Samples Pcm() const;
    // One sample back in [-1, 1] (for analysis: each call takes the samples as Pcm() does).
    float SampleAt(size_t i) const { return static_cast<float>((*Pcm())[i]) / kFullScale; }
    static constexpr float kFullScale = 32767.f;
    // Every sample back in [-1, 1], as a copy (for analysis; playing uses Pcm()).
    std::vector<float> FloatSamples() const;
    // Whether the clip holds its samples now, so that reading them makes nothing: false for a
    // deferred clip not made yet and for one that gave its copy up.
    bool Ready() const { return state_.load(std::memory_order_acquire) == State::Ready; }
    // Whether the samples were made at least once (a clip that gave its copy up was).
    bool Made() const { return made_.load(std::memory_order_acquire); }
    // Makes a deferred clip's samples now (e.g. during a quiet moment), so its first play
    // does not pay for them.
    void Prepare() const { (void)Pcm(); }
    // Queues the clip's samples to be made on the audio's background thread when it does not
    // hold them, and returns at once; a later Pcm() waits for them if they are not made yet
    // (or makes them itself when the thread has not come to them). The samples are the same
    // as Pcm() would make: generators draw from no shared state. Clips are made in the order
    // they were queued.
    void PrepareInBackground() const;
    // Lets the clip's own copy of its samples go, for an output that holds a copy of its own;
    // readers that hold them keep theirs. Only a clip that can make them again does (false
    // otherwise, and when it holds none).
    bool GiveUpSamples() const;
    // Hands a clip that gave its copy up its samples back (the output that held them lets
    // go): they must be the very samples it gave up. False when it holds samples already or
    // the count is not the clip's.
    bool TakeBack(std::vector<int16_t> samples) const;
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
    // Runs the generator and keeps what it made (the one thread that moved the state to
    // Making does); returns the samples.
    Samples Make() const;

    mutable Samples samples_;   // read and changed under mutex_
    const Generator generate_;  // empty for a clip made from its samples alone
    mutable std::atomic<State> state_{State::Ready};
    mutable std::atomic<bool> made_{true};
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;  // the state left Making
};

}  // namespace engine
