#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

#include "engine/audio/AudioClip.h"
#include "engine/audio/QuietAudioLibraries.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

constexpr int kChunkFrames = 1024;
// The game plays a few dozen voices at most (one per source and the listener's one-shots);
// OpenAL Soft sets memory aside for every voice a context allows, so it allows only these.
constexpr int kMaxVoices = 64;

// A queued stream keeps this many buffers of this many samples queued: about 1.5 s of a tune
// at half the output rate, far more than a frame, in 64 KB.
constexpr int kStreamBuffers = 4;
constexpr int kStreamChunk = 8192;
// A ring holds as much: the samples from the cursor on, written up to kRingGuard short of a
// whole ring; the guard just behind the cursor stays silent.
constexpr int kRingSamples = kStreamBuffers * kStreamChunk;
constexpr int kRingGuard = 2048;
// The ring's source loops only while its cursor is this close to the ring's end and what
// comes after the wrap is written: a refill that comes too late then finds a stopped source
// (silence, then a clean restart) rather than one going round old samples again.
constexpr int kLoopWindow = kRingSamples / 4;

// How often a device's refiller tops its streams up: a small part of what a ring holds.
constexpr int kRefillMilliseconds = 10;

// AL_SOFTX_map_buffer's flags (OpenAL Soft 1.19 ships the calls but not their header).
constexpr unsigned kMapRead = 0x1, kMapWrite = 0x2, kMapPersistent = 0x4;
// What a voice's source holds when it plays the voice's stream.
constexpr uint64_t kHoldsStream = ~uint64_t{0};

void Warn(const std::string& what) {
    Log::Write("[Audio] " + what);
}

}  // namespace

// A long clip played from its own samples. Sample counts are along the played line (a loop
// keeps counting past its end); the stream stops where the line reaches `end`.
struct OpenAlOutput::Stream {
    std::shared_ptr<const AudioClip> clip;
    AudioClip::Samples pcm;  // the clip's samples, held while it plays
    int slot = 0;            // the voice's source that plays it
    bool loop = false, active = false;
    long long end = 0;  // no samples from here on (a loop: never)
    // The ring: one looping buffer, mapped for good; slot i holds the line's sample base + i
    // (modulo the ring).
    unsigned ring = 0;
    int ringRate = 0;
    int16_t* samples = nullptr;
    long long base = 0, played = 0, written = 0;
    int offset = 0;       // the cursor within the ring at the last refill
    bool alLoop = false;  // AL_LOOPING as set on the source
    // Queued buffers (without the ring): a ring of buffers in the order they are queued; the
    // source plays buffers[head], then the next ones; the one after the queued ones is free.
    unsigned buffers[kStreamBuffers] = {};
    int lengths[kStreamBuffers] = {};  // samples of each queued buffer
    int head = 0, queued = 0;
    long long queuedFrom = 0;  // where the first queued buffer starts
    long long next = 0;        // where the next buffer to queue starts

    int16_t Sample(long long at) const {
        if (at >= end) return 0;
        return (*pcm)[static_cast<size_t>(at % static_cast<long long>(pcm->size()))];
    }
    long long Remaining() const {
        return loop ? kStreamChunk : static_cast<long long>(clip->SampleCount()) - next;
    }
};

struct OpenAlOutput::Voice {
    bool used = false;
    unsigned sources[kSourcesPerVoice] = {};  // made as needed
    uint64_t holds[kSourcesPerVoice] = {};    // the clip id of each source's buffer, or the stream
    uint64_t started[kSourcesPerVoice] = {};  // when each was last started
    int current = 0;                          // the source that plays the voice's clip
    std::unique_ptr<Stream> stream;
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(bool loopback, int sampleRate, std::string& error,
                                                 bool rings) {
    QuietAudioLibraries::Apply();
    std::unique_ptr<OpenAlOutput> out(new OpenAlOutput());
    out->loopback_ = loopback;
    out->sampleRate_ = std::clamp(sampleRate, 8000, 192000);
    std::vector<ALCint> attrs;
    if (loopback) {
        if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
            error = "ALC_SOFT_loopback is not available";
            return nullptr;
        }
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        out->render_ =
            reinterpret_cast<RenderFn>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!openLoopback || !isSupported || !out->render_) {
            error = "ALC_SOFT_loopback functions are missing";
            return nullptr;
        }
        out->device_ = openLoopback(nullptr);
        if (!out->device_) {
            error = "cannot open the loopback device";
            return nullptr;
        }
        // Mono is what the game's clips are and what a recording wants; stereo otherwise.
        ALCint channels = ALC_MONO_SOFT;
        out->channels_ = 1;
        if (!isSupported(out->device_, out->sampleRate_, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
            channels = ALC_STEREO_SOFT;
            out->channels_ = 2;
            if (!isSupported(out->device_, out->sampleRate_, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
                error = "the loopback device renders no float format";
                return nullptr;
            }
        }
        attrs = {ALC_FORMAT_CHANNELS_SOFT, channels, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT};
        out->scratch_.assign(static_cast<size_t>(kChunkFrames * out->channels_), 0.f);
    } else {
        out->device_ = alcOpenDevice(nullptr);
        if (!out->device_) {
            error = "no sound device";
            return nullptr;
        }
        out->canPause_ = alcIsExtensionPresent(out->device_, "ALC_SOFT_pause_device");
        out->scratch_.assign(static_cast<size_t>(kChunkFrames), 0.f);
        out->channels_ = 1;  // the silence handed to a sink
    }
    // Plain 2D sound: no head-related filtering, no limiter bending the mix, no effect sends.
    attrs.insert(attrs.end(), {ALC_FREQUENCY, out->sampleRate_, ALC_HRTF_SOFT, ALC_FALSE,
                               ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, ALC_MONO_SOURCES, kMaxVoices,
                               ALC_STEREO_SOURCES, 1, ALC_MAX_AUXILIARY_SENDS, 0, 0});
    out->context_ = alcCreateContext(out->device_, attrs.data());
    if (!out->context_) {
        error = "cannot create an OpenAL context";
        return nullptr;
    }
    out->MakeCurrent();
    if (!loopback) {
        ALCint rate = 0;
        alcGetIntegerv(out->device_, ALC_FREQUENCY, 1, &rate);
        if (rate > 0) out->sampleRate_ = rate;
    }
    alDistanceModel(AL_NONE);
    out->voices_.reserve(kMaxVoices);
    out->buffers_.reserve(kMaxVoices);
    out->heldFor_.reserve(kMaxVoices);
    out->chunk_.assign(kStreamChunk, 0);
    if (rings && (alIsExtensionPresent("AL_SOFT_map_buffer") ||
                  alIsExtensionPresent("AL_SOFTX_map_buffer"))) {
        RingCalls calls;
        calls.storage =
            reinterpret_cast<decltype(calls.storage)>(alGetProcAddress("alBufferStorageSOFT"));
        calls.map = reinterpret_cast<decltype(calls.map)>(alGetProcAddress("alMapBufferSOFT"));
        calls.unmap =
            reinterpret_cast<decltype(calls.unmap)>(alGetProcAddress("alUnmapBufferSOFT"));
        if (calls.storage && calls.map && calls.unmap) out->ring_ = calls;
    }
    // A device's streams are refilled on a thread of their own, so a frame that takes long
    // (or a game held up) never lets them run dry; it needs a context of its own thread.
    if (!loopback && alcIsExtensionPresent(out->device_, "ALC_EXT_thread_local_context")) {
        auto setThreadContext = reinterpret_cast<ALCboolean (*)(ALCcontext*)>(
            alcGetProcAddress(out->device_, "alcSetThreadContext"));
        if (setThreadContext) {
            OpenAlOutput* self = out.get();
            self->refiller_ = std::thread([self, setThreadContext] {
                setThreadContext(self->context_);
                self->Refill();
                setThreadContext(nullptr);
            });
        }
    }
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    if (refiller_.joinable()) {
        {
            std::lock_guard hold(lock_);
            stopping_ = true;
        }
        wake_.notify_all();
        refiller_.join();
    }
    if (context_) {
        MakeCurrent();
        for (Voice& v : voices_)
            for (unsigned s : v.sources)
                if (s) {
                    ALuint id = s;
                    alSourceStop(id);
                    alDeleteSources(1, &id);
                }
        HandBack();  // once no source holds a buffer: each goes as its samples are read
        for (auto& [clip, b] : buffers_) {
            ALuint id = b;
            alDeleteBuffers(1, &id);
        }
        for (Voice& v : voices_)
            if (Stream* st = v.stream.get()) {
                alDeleteBuffers(kStreamBuffers, st->buffers);
                if (st->ring) {
                    ring_.unmap(st->ring);
                    alDeleteBuffers(1, &st->ring);
                }
            }
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_) alcCloseDevice(device_);
}

AudioOutputKind OpenAlOutput::Kind() const {
    return loopback_ ? AudioOutputKind::Loopback : AudioOutputKind::Device;
}

void OpenAlOutput::MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

OpenAlOutput::Voice* OpenAlOutput::VoiceOf(VoiceId voice) {
    if (voice <= 0 || voice > static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<size_t>(voice - 1)];
    return v.used ? &v : nullptr;
}

const OpenAlOutput::Voice* OpenAlOutput::VoiceOf(VoiceId voice) const {
    return const_cast<OpenAlOutput*>(this)->VoiceOf(voice);
}

unsigned OpenAlOutput::Source(VoiceId voice) const {
    const Voice* v = VoiceOf(voice);
    return v ? v->sources[v->current] : 0;
}

unsigned OpenAlOutput::NewSource() {
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) return 0;
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_source_spatialize"))
        alSourcei(id, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
    return id;
}

AudioOutput::VoiceId OpenAlOutput::CreateVoice() {
    std::lock_guard hold(lock_);
    MakeCurrent();
    const unsigned id = NewSource();
    if (!id) {
        Warn("out of voices; a sound stays silent");
        return 0;
    }
    Voice fresh;
    fresh.used = true;
    fresh.sources[0] = id;
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = std::move(fresh);
            return static_cast<VoiceId>(i + 1);
        }
    voices_.push_back(std::move(fresh));
    return static_cast<VoiceId>(voices_.size());
}

void OpenAlOutput::DestroyVoice(VoiceId voice) {
    std::lock_guard hold(lock_);
    Voice* v = VoiceOf(voice);
    if (!v) return;
    MakeCurrent();
    for (unsigned& s : v->sources)
        if (s) {
            ALuint id = s;
            alSourceStop(id);
            alDeleteSources(1, &id);  // lets go of the buffer it holds
            s = 0;
        }
    if (Stream* st = v->stream.get()) {
        alDeleteBuffers(kStreamBuffers, st->buffers);
        if (st->ring) {
            ring_.unmap(st->ring);
            alDeleteBuffers(1, &st->ring);
        }
    }
    *v = Voice();
}

int OpenAlOutput::SourceFor(Voice& v, uint64_t key, bool handOver) {
    int oldest = 0;
    for (int i = 0; i < kSourcesPerVoice; ++i) {
        if (v.sources[i] && v.holds[i] == key) return i;
        if (v.started[i] < v.started[oldest]) oldest = i;
    }
    for (int i = 0; i < kSourcesPerVoice; ++i)
        if (v.sources[i] && v.holds[i] == 0) return i;
    for (int i = 0; i < kSourcesPerVoice; ++i)
        if (!v.sources[i]) {
            if (!(v.sources[i] = NewSource())) break;
            return i;
        }
    // Every source holds another clip: the one started longest ago lets go of its own.
    const ALuint id = v.sources[oldest];
    if (!id || !handOver) return -1;
    if (v.holds[oldest] == kHoldsStream && v.stream) EndStream(*v.stream, id);
    alSourceStop(id);
    alSourcei(id, AL_BUFFER, 0);
    v.holds[oldest] = 0;
    return oldest;
}

OpenAlOutput::Stream* OpenAlOutput::StreamFor(Voice& v, int slot, int rate) {
    if (!v.stream) {
        auto st = std::make_unique<Stream>();
        alGetError();
        alGenBuffers(kStreamBuffers, st->buffers);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        v.stream = std::move(st);
    }
    Stream& st = *v.stream;
    const ALuint source = v.sources[slot];
    if (ring_.storage && (st.ringRate != rate || v.holds[slot] != kHoldsStream)) {
        // The ring's rate is fixed when its storage is made: a clip at another rate remakes it.
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        if (st.ring) {
            ring_.unmap(st.ring);
            alDeleteBuffers(1, &st.ring);
            st.ring = 0;
            st.samples = nullptr;
        }
        st.ringRate = 0;
        alGetError();
        ALuint ring = 0;
        alGenBuffers(1, &ring);
        const unsigned flags = kMapWrite | kMapPersistent;
        const int bytes = kRingSamples * static_cast<int>(sizeof(int16_t));
        if (alGetError() == AL_NO_ERROR) {
            ring_.storage(ring, AL_FORMAT_MONO16, nullptr, bytes, rate, flags);
            void* mapped = alGetError() == AL_NO_ERROR ? ring_.map(ring, 0, bytes, flags) : nullptr;
            if (mapped && alGetError() == AL_NO_ERROR) {
                st.samples = static_cast<int16_t*>(mapped);
                std::fill(st.samples, st.samples + kRingSamples, int16_t{0});
                alSourcei(source, AL_BUFFER, static_cast<ALint>(ring));
                if (alGetError() == AL_NO_ERROR) {
                    st.ring = ring;
                    st.ringRate = rate;
                }
            }
            if (!st.ringRate) {
                if (mapped) ring_.unmap(ring);
                alDeleteBuffers(1, &ring);
                st.samples = nullptr;
            }
        }
        if (!st.ringRate) Warn("cannot map a stream's ring; it plays through queued buffers");
    }
    v.holds[slot] = kHoldsStream;
    st.slot = slot;
    return &st;
}

void OpenAlOutput::EndStream(Stream& st, unsigned source) {
    alSourceStop(source);
    // A stopped source lets go of its whole queue at once; a ring stays on its source.
    if (!st.ringRate) alSourcei(source, AL_BUFFER, 0);
    st.active = false;
    st.head = st.queued = 0;
    st.clip.reset();
    st.pcm.reset();
}

void OpenAlOutput::Pump(Stream& st, unsigned source) {
    if (st.ringRate)
        PumpRing(st, source);
    else
        PumpQueue(st, source);
}

long long OpenAlOutput::RingCursor(const Stream& st, unsigned source) const {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    if (state != AL_PLAYING && state != AL_PAUSED) return st.played;
    alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
    int step = offset - st.offset;
    if (step < 0) step += kRingSamples;  // wrapped
    return st.played + step;
}

void OpenAlOutput::FillRing(Stream& st) {
    const long long upTo = st.played + kRingSamples - kRingGuard;
    for (long long at = std::max(st.written, st.played); at < upTo; ++at)
        st.samples[(at - st.base) % kRingSamples] = st.Sample(at);
    st.written = std::max(st.written, upTo);
    for (long long at = upTo; at < st.played + kRingSamples; ++at)
        st.samples[(at - st.base) % kRingSamples] = 0;
}

void OpenAlOutput::RestartRing(Stream& st, unsigned source, long long at) {
    alSourceStop(source);  // the source plays from the ring's first sample when played again
    st.base = st.played = st.written = at;
    st.offset = 0;
    FillRing(st);
    st.alLoop = false;
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcePlay(source);
}

void OpenAlOutput::PumpRing(Stream& st, unsigned source) {
    ALint state = AL_STOPPED, offset = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    bool behind = false;
    if (state == AL_PLAYING || state == AL_PAUSED) {
        alGetSourcei(source, AL_SAMPLE_OFFSET, &offset);
        int step = offset - st.offset;
        if (step < 0) step += kRingSamples;  // wrapped
        // A cursor that went round more than once while the refills were held up sits on the
        // same slot as one that did not, and the ring holds the samples that follow there:
        // counting it once round goes on cleanly.
        st.played += step;
        st.offset = offset;
        // Past the samples written: silence was heard, old samples would follow.
        behind = st.played > st.written;
    } else {
        // Stopped at the ring's end: the refill came too late to let it loop.
        st.played = st.base + ((st.played - st.base) / kRingSamples + 1) * kRingSamples;
        behind = true;
    }
    if (st.played >= st.end) {
        st.active = false;  // played to its end
        alSourceStop(source);
        return;
    }
    if (behind) {
        // Silence was heard (or old samples would be): start over cleanly from where the
        // samples written ran out.
        RestartRing(st, source, std::min(st.played, st.written));
        return;
    }
    FillRing(st);
    const long long wrap = st.base + ((st.played - st.base) / kRingSamples + 1) * kRingSamples;
    const bool loop = st.written > wrap && wrap - st.played <= kLoopWindow;
    if (loop != st.alLoop) {
        alSourcei(source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
        st.alLoop = loop;
    }
}

void OpenAlOutput::PumpQueue(Stream& st, unsigned source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && st.queued > 0; --processed) {
        ALuint played = 0;
        alSourceUnqueueBuffers(source, 1, &played);
        st.queuedFrom += st.lengths[st.head];
        st.head = (st.head + 1) % kStreamBuffers;
        --st.queued;
    }
    const std::vector<int16_t>& pcm = *st.pcm;
    const long long count = static_cast<long long>(pcm.size());
    while (st.queued < kStreamBuffers && st.Remaining() > 0) {
        const int n = static_cast<int>(std::min<long long>(kStreamChunk, st.Remaining()));
        for (int i = 0; i < n; ++i) chunk_[static_cast<size_t>(i)] = pcm[(st.next + i) % count];
        const int slot = (st.head + st.queued) % kStreamBuffers;
        ALuint id = st.buffers[slot];
        // Every buffer of a loop holds the same number of samples, so OpenAL reuses its
        // storage instead of allocating anew.
        alBufferData(id, AL_FORMAT_MONO16, chunk_.data(), n * static_cast<ALsizei>(sizeof(int16_t)),
                     st.clip->SampleRate());
        alSourceQueueBuffers(source, 1, &id);
        st.lengths[slot] = n;
        st.next += n;
        ++st.queued;
    }
    if (st.queued == 0) {
        st.active = false;  // played to its end
        return;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    // A new stream starts here; one whose device ran dry while a frame took long plays on.
    if (state != AL_PLAYING && state != AL_PAUSED) alSourcePlay(source);
}

void OpenAlOutput::Refill() {
    std::unique_lock hold(lock_);
    while (!stopping_) {
        wake_.wait_for(hold, std::chrono::milliseconds(kRefillMilliseconds));
        if (!stopping_ && !paused_) PumpAll();
    }
}

void OpenAlOutput::PumpAll() {
    for (Voice& v : voices_)
        if (v.used && v.stream && v.stream->active) Pump(*v.stream, v.sources[v.stream->slot]);
}

unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
    const ALuint id = Upload(clip);
    if (!id) return 0;
    buffers_.emplace(clip.Id(), id);
    // The buffer is the one copy from now on: a clip that can make its samples again lets
    // its own go (a reader, or another output, gets them made anew), and has them back when
    // the output closes.
    if (std::weak_ptr<const AudioClip> shared = clip.weak_from_this(); !shared.expired()) {
        if (clip.GiveUpSamples()) heldFor_.emplace_back(std::move(shared), id);
    }
    return id;
}

void OpenAlOutput::HandBack() {
    for (auto& [weak, buffer] : heldFor_) {
        const std::shared_ptr<const AudioClip> clip = weak.lock();
        if (!clip || clip->Ready()) continue;
        const size_t count = static_cast<size_t>(clip->SampleCount());
        const int bytes = static_cast<int>(count * sizeof(int16_t));
        alGetError();
        const void* mapped = ring_.map && count ? ring_.map(buffer, 0, bytes, kMapRead) : nullptr;
        if (mapped && alGetError() == AL_NO_ERROR) {
            const auto* from = static_cast<const int16_t*>(mapped);
            std::vector<int16_t> samples(from, from + count);
            ring_.unmap(buffer);
            if (clip->TakeBack(std::move(samples))) {
                // OpenAL's copy goes at once: the samples are never held twice over, even
                // while every effect goes back (a closing game's memory does not swell).
                ALuint id = buffer;
                alDeleteBuffers(1, &id);
                buffers_.erase(clip->Id());
                continue;
            }
        }
        clip->PrepareInBackground();
    }
    heldFor_.clear();
}

unsigned OpenAlOutput::Upload(const AudioClip& clip) {
    const AudioClip::Samples pcm = clip.Pcm();
    if (pcm->empty()) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Warn("cannot make a buffer for " + clip.Name());
        return 0;
    }
    // 16-bit buffers: the clips are 16-bit already, and OpenAL keeps its copy at half the
    // size of a float one. Where buffers can be mapped, this one can be read back later.
    const ALsizei bytes = static_cast<ALsizei>(pcm->size() * sizeof(int16_t));
    if (ring_.storage)
        ring_.storage(id, AL_FORMAT_MONO16, pcm->data(), bytes, clip.SampleRate(), kMapRead);
    else
        alBufferData(id, AL_FORMAT_MONO16, pcm->data(), bytes, clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Warn("cannot load " + clip.Name());
        alDeleteBuffers(1, &id);
        return 0;
    }
    return id;
}

void OpenAlOutput::Start(VoiceId voice, const AudioClip& clip, bool loop, float gain, float pitch) {
    std::lock_guard hold(lock_);
    Voice* v = VoiceOf(voice);
    if (!v) return;
    MakeCurrent();
    alSourceStop(v->sources[v->current]);
    if (v->stream && v->stream->clip) EndStream(*v->stream, v->sources[v->stream->slot]);
    // A stream needs the clip kept alive while it plays: only a shared clip is streamed.
    std::shared_ptr<const AudioClip> shared = clip.weak_from_this().lock();
    if (shared && clip.Length() >= kStreamFromSeconds && clip.SampleCount() > 0) {
        const int slot = SourceFor(*v, kHoldsStream);
        Stream* st = slot >= 0 ? StreamFor(*v, slot, clip.SampleRate()) : nullptr;
        if (st) {
            const ALuint id = v->sources[slot];
            v->current = slot;
            v->started[slot] = ++starts_;
            st->clip = std::move(shared);
            st->pcm = clip.Pcm();
            st->loop = loop;
            st->end = loop ? std::numeric_limits<long long>::max() : clip.SampleCount();
            st->active = true;
            st->queuedFrom = st->next = 0;
            alSourcef(id, AL_GAIN, gain);
            alSourcef(id, AL_PITCH, pitch);
            if (st->ringRate) {
                RestartRing(*st, id, 0);
            } else {
                alSourcei(id, AL_LOOPING, AL_FALSE);  // the stream loops by what it queues
                PumpQueue(*st, id);
            }
            return;
        }
    }
    ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    const int slot = SourceFor(*v, clip.Id());
    if (slot < 0) return;
    const ALuint id = v->sources[slot];
    // Setting a buffer makes OpenAL allocate its queue entry anew: each source keeps the clip
    // it was given, and a stopped source that holds the clip starts it as it is.
    if (v->holds[slot] != clip.Id()) {
        alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
        v->holds[slot] = clip.Id();
    }
    v->current = slot;
    v->started[slot] = ++starts_;
    alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(id, AL_GAIN, gain);
    alSourcef(id, AL_PITCH, pitch);
    alSourcePlay(id);
}

void OpenAlOutput::Prepare(VoiceId voice, const AudioClip& clip) {
    std::lock_guard hold(lock_);
    Voice* v = VoiceOf(voice);
    if (!v || clip.SampleCount() <= 0) return;
    MakeCurrent();
    if (clip.Length() >= kStreamFromSeconds) {
        if (!clip.weak_from_this().lock()) return;  // never streamed
        const int slot = SourceFor(*v, kHoldsStream, false);
        if (slot >= 0) StreamFor(*v, slot, clip.SampleRate());
        return;
    }
    if (!clip.Ready() && !buffers_.contains(clip.Id())) {
        // No synthesis here: the clip is made on the audio's background thread (its first
        // play waits for it if it comes first).
        clip.PrepareInBackground();
        return;
    }
    const int slot = SourceFor(*v, clip.Id(), false);
    if (slot < 0 || v->holds[slot] == clip.Id()) return;
    if (const ALuint buffer = BufferFor(clip)) {
        alSourcei(v->sources[slot], AL_BUFFER, static_cast<ALint>(buffer));
        v->holds[slot] = clip.Id();
    }
}

OpenAlOutput::Stream* OpenAlOutput::Streaming(VoiceId voice) const {
    const Voice* v = VoiceOf(voice);
    if (!v || !v->stream || !v->stream->clip || v->stream->slot != v->current) return nullptr;
    return v->stream.get();
}

void OpenAlOutput::Stop(VoiceId voice) {
    std::lock_guard hold(lock_);
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        if (Stream* st = Streaming(voice))
            EndStream(*st, id);
        else
            alSourceStop(id);
    }
}

void OpenAlOutput::SetGain(VoiceId voice, float gain) {
    std::lock_guard hold(lock_);
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        alSourcef(id, AL_GAIN, gain);
    }
}

void OpenAlOutput::SetPitch(VoiceId voice, float pitch) {
    std::lock_guard hold(lock_);
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        alSourcef(id, AL_PITCH, pitch);
    }
}

void OpenAlOutput::SetLoop(VoiceId voice, bool loop) {
    std::lock_guard hold(lock_);
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        if (Stream* st = Streaming(voice)) {
            // Takes effect at the next refill: what is queued or written already plays out.
            const long long count = st->clip->SampleCount();
            if (st->ringRate && loop != st->loop) {
                if (loop) {
                    // Silence written past the old end is written again as the loop goes on.
                    if (st->written > st->end) st->written = std::max(st->end, st->played);
                    st->end = std::numeric_limits<long long>::max();
                } else {
                    st->end = std::max(count, st->written);
                }
            }
            st->loop = loop;
            if (!loop && st->next > count) st->next = count;
            return;
        }
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool OpenAlOutput::IsPlaying(VoiceId voice) const {
    std::lock_guard hold(lock_);
    ALuint id = Source(voice);
    if (!id) return false;
    MakeCurrent();
    const Stream* st = Streaming(voice);
    if (st && st->ringRate) return st->active && RingCursor(*st, id) < st->end;
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    // A paused device keeps its voices "playing": they resume where they were.
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    // A stream whose device ran dry is still playing: the next refill restarts it.
    return st && st->active && st->Remaining() > 0;
}

float OpenAlOutput::Position(VoiceId voice) const {
    std::lock_guard hold(lock_);
    if (!IsPlaying(voice)) return 0.f;
    if (const Stream* st = Streaming(voice)) {
        long long at = 0;
        if (st->ringRate) {
            at = RingCursor(*st, Source(voice));
        } else {
            ALint offset = 0;
            alGetSourcei(Source(voice), AL_SAMPLE_OFFSET, &offset);
            at = st->queuedFrom + offset;
        }
        const long long count = st->clip->SampleCount();
        const long long inClip = st->loop ? at % count : std::min(at, count);
        return static_cast<float>(inClip) / static_cast<float>(st->clip->SampleRate());
    }
    ALfloat sec = 0;
    alGetSourcef(Source(voice), AL_SEC_OFFSET, &sec);
    return sec;
}

void OpenAlOutput::SetMasterGain(float gain) {
    std::lock_guard hold(lock_);
    MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::SetPaused(bool paused) {
    std::lock_guard hold(lock_);
    if (paused == paused_) return;
    paused_ = paused;
    if (loopback_ || !canPause_) return;
    auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
        alcGetProcAddress(device_, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(device_);
}

void OpenAlOutput::Render(long frames, const Sink& sink) {
    RenderChunks(frames, sink, true);
}

void OpenAlOutput::RenderUnfed(long frames, const Sink& sink) {
    RenderChunks(frames, sink, false);
}

void OpenAlOutput::RenderChunks(long frames, const Sink& sink, bool feed) {
    std::lock_guard hold(lock_);
    if (frames <= 0) return;
    const bool mix = loopback_ && !paused_;
    if (!mix) std::fill(scratch_.begin(), scratch_.end(), 0.f);
    // A device mixes on its own thread and its streams are topped up by the refiller's (or,
    // without one, once a frame here).
    if (mix || (!loopback_ && !refiller_.joinable())) {
        MakeCurrent();
        if (feed) PumpAll();
    }
    for (long done = 0; done < frames;) {
        int n = static_cast<int>(std::min<long>(kChunkFrames, frames - done));
        if (mix) {
            if (feed && done > 0) PumpAll();  // a long render drains more than a frame's worth
            render_(device_, scratch_.data(), n);
        }
        if (sink) sink(scratch_.data(), n);
        done += n;
    }
}

}  // namespace engine
