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
      samples_(ToPcm(samples)) {}

AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount, Generator generate)
    : name_(std::move(name)),
      sampleRate_(SaneRate(sampleRate)),
      sampleCount_(std::max(sampleCount, 0)),
      id_(NextClipId()),
      generate_(std::move(generate)),
      state_(State::Waiting) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate,
                                                     int sampleCount, Generator generate) {
    if (!generate)
        return std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<float>{});
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, sampleCount, std::move(generate)));
}

std::vector<float> AudioClip::FloatSamples() const {
    const std::vector<int16_t>& pcm = Pcm();
    std::vector<float> out(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i) out[i] = static_cast<float>(pcm[i]) / kFullScale;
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

const std::vector<int16_t>& AudioClip::Pcm() const {
    for (;;) {
        State s = state_.load(std::memory_order_acquire);
        if (s == State::Ready) return samples_;
        if ((s == State::Waiting || s == State::Queued) &&
            state_.compare_exchange_strong(s, State::Making, std::memory_order_acq_rel)) {
            Make();
            return samples_;
        }
        if (s == State::Making) {
            std::unique_lock lock(mutex_);
            made_.wait(lock, [&] { return Ready(); });
            return samples_;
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

void AudioClip::Make() const {
    std::vector<float> out(static_cast<size_t>(sampleCount_), 0.f);
    Generator g = std::move(generate_);
    g(out);
    // The generator must not change the length the clip announced.
    out.resize(static_cast<size_t>(sampleCount_), 0.f);
    std::vector<int16_t> pcm = ToPcm(out);
    {
        std::lock_guard lock(mutex_);
        samples_ = std::move(pcm);
        state_.store(State::Ready, std::memory_order_release);
    }
    made_.notify_all();
}

}  // namespace engine
