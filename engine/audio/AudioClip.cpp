#include "engine/audio/AudioClip.h"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cmath>
#include <deque>
#include <thread>

namespace engine {

namespace {

// Clips are made on several threads at once (the sound bank makes its effects side by side).
uint64_t NextClipId() {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Not-a-number or runaway values would poison a mixer: every sample is kept in range.
int16_t ToPcmSample(float x) {
    const float s = std::isfinite(x) ? std::clamp(x, -1.f, 1.f) : 0.f;
    return static_cast<int16_t>(std::lround(s * AudioClip::kFullScale));
}

// Samples converted between two hand-backs of the float pages already read.
constexpr size_t kConvertChunk = 16384;

// Hands the whole pages inside [from, to) back to the system: the buffer keeps its address
// and size, and reads zeros there from now on.
void ReleasePages(const void* from, const void* to) {
#if defined(__unix__) || defined(__APPLE__)
    static const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    const uintptr_t a = (reinterpret_cast<uintptr_t>(from) + page - 1) / page * page;
    const uintptr_t b = reinterpret_cast<uintptr_t>(to) / page * page;
    if (b > a) madvise(reinterpret_cast<void*>(a), b - a, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

// The 16-bit copy is written a chunk at a time into room reserved (not yet touched), and the
// float pages read so far go back to the system after each chunk: a whole tune is never
// resident twice, as floats and as 16-bit samples side by side. `samples` is spent.
std::vector<int16_t> ToPcm(std::vector<float>& samples) {
    std::vector<int16_t> pcm;
    pcm.reserve(samples.size());
    int16_t chunk[256];
    for (size_t done = 0; done < samples.size();) {
        const size_t end = std::min(samples.size(), done + kConvertChunk);
        for (size_t i = done; i < end;) {
            const size_t n = std::min(std::size(chunk), end - i);
            for (size_t k = 0; k < n; ++k) chunk[k] = ToPcmSample(samples[i + k]);
            pcm.insert(pcm.end(), chunk, chunk + n);
            i += n;
        }
        ReleasePages(samples.data() + done, samples.data() + end);
        done = end;
    }
    std::vector<float>().swap(samples);
    return pcm;
}

int SaneRate(int rate) {
    return std::clamp(rate, 1000, 192000);
}

}  // namespace

AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(SaneRate(sampleRate)),
      sampleCount_(static_cast<int>(samples.size())),
      id_(NextClipId()),
      samples_(std::make_shared<const std::vector<int16_t>>(ToPcm(samples))) {}

AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount, Generator generate)
    : name_(std::move(name)),
      sampleRate_(SaneRate(sampleRate)),
      sampleCount_(std::max(sampleCount, 0)),
      id_(NextClipId()),
      generate_(std::move(generate)),
      state_(State::Waiting),
      made_(false) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate,
                                                     int sampleCount, Generator generate) {
    if (!generate)
        return std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<float>{});
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, sampleCount, std::move(generate)));
}

std::shared_ptr<const AudioClip> AudioClip::Remakeable(std::string name, int sampleRate,
                                                       std::vector<float> samples,
                                                       Generator generate) {
    if (!generate)
        return std::make_shared<AudioClip>(std::move(name), sampleRate, std::move(samples));
    const int count = static_cast<int>(samples.size());
    std::shared_ptr<AudioClip> clip(
        new AudioClip(std::move(name), sampleRate, count, std::move(generate)));
    clip->samples_ = std::make_shared<const std::vector<int16_t>>(ToPcm(samples));
    clip->made_.store(true, std::memory_order_release);
    clip->state_.store(State::Ready, std::memory_order_release);
    return clip;
}

std::vector<float> AudioClip::FloatSamples() const {
    const Samples pcm = Pcm();
    std::vector<float> out(pcm->size());
    for (size_t i = 0; i < pcm->size(); ++i) out[i] = static_cast<float>((*pcm)[i]) / kFullScale;
    return out;
}

float AudioClip::Length() const {
    return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_);
}

// The one background thread that makes queued clips, oldest first. It is joined when the
// process ends; clips it has not come to by then go back to waiting (made when asked for).
class ClipWorker {
public:
    static ClipWorker& Get() {
        static ClipWorker worker;
        return worker;
    }
    void Queue(std::shared_ptr<const AudioClip> clip) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(clip));
            if (!thread_.joinable()) thread_ = std::thread([this] { Work(); });
        }
        wake_.notify_one();
    }
    ~ClipWorker() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
            for (auto& c : queue_) {
                AudioClip::State queued = AudioClip::State::Queued;
                c->state_.compare_exchange_strong(queued, AudioClip::State::Waiting);
            }
            queue_.clear();
        }
        wake_.notify_one();
        if (thread_.joinable()) thread_.join();
    }

private:
    void Work() {
        for (;;) {
            std::shared_ptr<const AudioClip> clip;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
                if (stopping_) return;
                clip = std::move(queue_.front());
                queue_.pop_front();
            }
            // A clip someone asked for in the meantime was made by them.
            AudioClip::State queued = AudioClip::State::Queued;
            if (clip->state_.compare_exchange_strong(queued, AudioClip::State::Making,
                                                     std::memory_order_acq_rel))
                clip->Make();
        }
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<const AudioClip>> queue_;
    bool stopping_ = false;
    std::thread thread_;
};

AudioClip::Samples AudioClip::Pcm() const {
    for (;;) {
        State s = state_.load(std::memory_order_acquire);
        if (s == State::Ready) {
            std::lock_guard lock(mutex_);
            if (samples_) return samples_;
            continue;  // given up since: made again below
        }
        if ((s == State::Waiting || s == State::Queued) &&
            state_.compare_exchange_strong(s, State::Making, std::memory_order_acq_rel))
            return Make();
        if (s == State::Making) {
            // Waits for the state to leave Making, not for Ready: a clip may be made and
            // given up again before this thread wakes.
            std::unique_lock lock(mutex_);
            changed_.wait(lock,
                          [&] { return state_.load(std::memory_order_acquire) != State::Making; });
        }
    }
}

void AudioClip::PrepareInBackground() const {
    State waiting = State::Waiting;
    if (!state_.compare_exchange_strong(waiting, State::Queued, std::memory_order_acq_rel)) return;
    std::shared_ptr<const AudioClip> self = weak_from_this().lock();
    if (!self) {
        // Not held by a shared pointer: nothing could keep it alive on another thread.
        state_.store(State::Waiting, std::memory_order_release);
        return;
    }
    ClipWorker::Get().Queue(std::move(self));
}

bool AudioClip::GiveUpSamples() const {
    if (!generate_) return false;
    Samples dropped;
    {
        std::lock_guard lock(mutex_);
        if (state_.load(std::memory_order_acquire) != State::Ready || !samples_) return false;
        dropped = std::move(samples_);
        state_.store(State::Waiting, std::memory_order_release);
    }
    // Freed memory stays resident in the allocator's heap (a hole between live blocks): the
    // whole pages go back to the system first, unless a reader still holds the samples (no
    // one can take them from the clip any more, so a count of one is final).
    if (dropped.use_count() == 1) ReleasePages(dropped->data(), dropped->data() + dropped->size());
    return true;
}

bool AudioClip::TakeBack(std::vector<int16_t> samples) const {
    if (samples.size() != static_cast<size_t>(sampleCount_)) return false;
    auto back = std::make_shared<const std::vector<int16_t>>(std::move(samples));
    {
        std::lock_guard lock(mutex_);
        // Waiting or queued (the background thread then finds it made); a clip being made
        // or made again by a reader keeps its own.
        State s = state_.load(std::memory_order_acquire);
        if (s != State::Waiting && s != State::Queued) return false;
        if (!state_.compare_exchange_strong(s, State::Ready, std::memory_order_acq_rel))
            return false;
        samples_ = std::move(back);
    }
    changed_.notify_all();
    return true;
}

AudioClip::Samples AudioClip::Make() const {
    std::vector<float> out(static_cast<size_t>(sampleCount_), 0.f);
    generate_(out);
    // The generator must not change the length the clip announced.
    out.resize(static_cast<size_t>(sampleCount_), 0.f);
    Samples pcm = std::make_shared<const std::vector<int16_t>>(ToPcm(out));
    {
        std::lock_guard lock(mutex_);
        samples_ = pcm;
        made_.store(true, std::memory_order_release);
        state_.store(State::Ready, std::memory_order_release);
    }
    changed_.notify_all();
    return pcm;
}

}  // namespace engine
