#include "engine/audio/OpenAlOutput.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/QuietAudioLibraries.h"
#include "engine/scene/Log.h"

namespace engine {

namespace {

constexpr int kChunkFrames = 1024;
// The game plays a few dozen voices at most (one per source and the listener's one-shots);
// OpenAL Soft sets memory aside for every voice a context allows, so it allows only these.
constexpr int kMaxVoices = 64;

// A stream keeps this many buffers of this many samples queued: about 1.5 s of a tune at
// half the output rate, far more than a frame, in 64 KB.
constexpr int kStreamBuffers = 4;
constexpr int kStreamChunk = 8192;

void Warn(const std::string& what) {
    Log::Write("[Audio] " + what);
}

}  // namespace

// A long clip played from its own samples. The buffers form a ring in the order they are
// queued: the source plays buffers[head], then the next ones; the one after the queued ones
// is free. Sample counts are along the played line (a loop keeps counting past its end).
struct OpenAlOutput::Stream {
    std::shared_ptr<const AudioClip> clip;
    unsigned buffers[kStreamBuffers] = {};
    int lengths[kStreamBuffers] = {};  // samples of each queued buffer
    int head = 0, queued = 0;
    long long queuedFrom = 0;  // where the first queued buffer starts
    long long next = 0;        // where the next buffer to queue starts
    bool loop = false, active = false;

    long long Remaining() const {
        return loop ? kStreamChunk : static_cast<long long>(clip->SampleCount()) - next;
    }
};

std::unique_ptr<OpenAlOutput> OpenAlOutput::Open(bool loopback, int sampleRate,
                                                 std::string& error) {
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
    out->sources_.reserve(kMaxVoices);
    out->streams_.reserve(kMaxVoices);
    out->chunk_.assign(kStreamChunk, 0);
    return out;
}

OpenAlOutput::~OpenAlOutput() {
    if (context_) {
        MakeCurrent();
        for (unsigned s : sources_)
            if (s) {
                ALuint id = s;
                alSourceStop(id);
                alDeleteSources(1, &id);
            }
        for (auto& [clip, b] : buffers_) {
            ALuint id = b;
            alDeleteBuffers(1, &id);
        }
        for (auto& st : streams_)
            if (st) alDeleteBuffers(kStreamBuffers, st->buffers);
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

unsigned OpenAlOutput::Source(VoiceId voice) const {
    if (voice <= 0 || voice > static_cast<int>(sources_.size())) return 0;
    return sources_[static_cast<size_t>(voice - 1)];
}

AudioOutput::VoiceId OpenAlOutput::CreateVoice() {
    MakeCurrent();
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR || id == 0) {
        Warn("out of voices; a sound stays silent");
        return 0;
    }
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(id, AL_POSITION, 0, 0, 0);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0);
    if (alIsExtensionPresent("AL_SOFT_source_spatialize"))
        alSourcei(id, AL_SOURCE_SPATIALIZE_SOFT, AL_FALSE);
    for (size_t i = 0; i < sources_.size(); ++i)
        if (sources_[i] == 0) {
            sources_[i] = id;
            return static_cast<VoiceId>(i + 1);
        }
    sources_.push_back(id);
    return static_cast<VoiceId>(sources_.size());
}

void OpenAlOutput::DestroyVoice(VoiceId voice) {
    ALuint id = Source(voice);
    if (!id) return;
    MakeCurrent();
    alSourceStop(id);
    const size_t slot = static_cast<size_t>(voice - 1);
    if (slot < streams_.size() && streams_[slot]) {
        EndStream(*streams_[slot], id);
        alDeleteBuffers(kStreamBuffers, streams_[slot]->buffers);
        streams_[slot].reset();
    }
    alDeleteSources(1, &id);
    sources_[slot] = 0;
}

OpenAlOutput::Stream* OpenAlOutput::StreamFor(VoiceId voice) {
    const size_t slot = static_cast<size_t>(voice - 1);
    if (streams_.size() <= slot) streams_.resize(sources_.size());
    if (!streams_[slot]) {
        auto st = std::make_unique<Stream>();
        alGetError();
        alGenBuffers(kStreamBuffers, st->buffers);
        if (alGetError() != AL_NO_ERROR) return nullptr;
        streams_[slot] = std::move(st);
    }
    return streams_[slot].get();
}

void OpenAlOutput::EndStream(Stream& st, unsigned source) {
    alSourceStop(source);
    // A stopped source lets go of its whole queue at once.
    alSourcei(source, AL_BUFFER, 0);
    st.active = false;
    st.head = st.queued = 0;
    st.clip.reset();
}

void OpenAlOutput::Pump(Stream& st, unsigned source) {
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    for (; processed > 0 && st.queued > 0; --processed) {
        ALuint played = 0;
        alSourceUnqueueBuffers(source, 1, &played);
        st.queuedFrom += st.lengths[st.head];
        st.head = (st.head + 1) % kStreamBuffers;
        --st.queued;
    }
    const std::vector<int16_t>& pcm = st.clip->Pcm();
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

void OpenAlOutput::PumpAll() {
    for (size_t i = 0; i < streams_.size(); ++i)
        if (streams_[i] && streams_[i]->active) Pump(*streams_[i], sources_[i]);
}

unsigned OpenAlOutput::BufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(clip.Id()); it != buffers_.end()) return it->second;
    const std::vector<int16_t>& pcm = clip.Pcm();
    if (pcm.empty()) return 0;
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    if (alGetError() != AL_NO_ERROR) {
        Warn("cannot make a buffer for " + clip.Name());
        return 0;
    }
    // 16-bit buffers: the clips are 16-bit already, and OpenAL keeps its copy at half the
    // size of a float one.
    alBufferData(id, AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), clip.SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Warn("cannot load " + clip.Name());
        alDeleteBuffers(1, &id);
        return 0;
    }
    buffers_.emplace(clip.Id(), id);
    return id;
}

void OpenAlOutput::Start(VoiceId voice, const AudioClip& clip, bool loop, float gain, float pitch) {
    ALuint id = Source(voice);
    if (!id) return;
    MakeCurrent();
    alSourceStop(id);
    const size_t slot = static_cast<size_t>(voice - 1);
    if (slot < streams_.size() && streams_[slot]) EndStream(*streams_[slot], id);
    // A stream needs the clip kept alive while it plays: only a shared clip is streamed.
    std::shared_ptr<const AudioClip> shared = clip.weak_from_this().lock();
    if (shared && clip.Length() >= kStreamFromSeconds && clip.SampleCount() > 0) {
        if (Stream* st = StreamFor(voice)) {
            st->clip = std::move(shared);
            st->loop = loop;
            st->active = true;
            st->queuedFrom = st->next = 0;
            alSourcei(id, AL_LOOPING, AL_FALSE);  // the stream loops by what it queues
            alSourcef(id, AL_GAIN, gain);
            alSourcef(id, AL_PITCH, pitch);
            Pump(*st, id);
            return;
        }
    }
    ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    // Setting a buffer makes OpenAL allocate its queue entry anew; a stopped source that holds
    // the clip already starts it from the beginning as it is.
    ALint current = 0;
    alGetSourcei(id, AL_BUFFER, &current);
    if (current != static_cast<ALint>(buffer)) alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(id, AL_GAIN, gain);
    alSourcef(id, AL_PITCH, pitch);
    alSourcePlay(id);
}

OpenAlOutput::Stream* OpenAlOutput::Streaming(VoiceId voice) const {
    const size_t slot = static_cast<size_t>(voice - 1);
    if (voice <= 0 || slot >= streams_.size() || !streams_[slot] || !streams_[slot]->clip)
        return nullptr;
    return streams_[slot].get();
}

void OpenAlOutput::Stop(VoiceId voice) {
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        if (Stream* st = Streaming(voice))
            EndStream(*st, id);
        else
            alSourceStop(id);
    }
}

void OpenAlOutput::SetGain(VoiceId voice, float gain) {
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        alSourcef(id, AL_GAIN, gain);
    }
}

void OpenAlOutput::SetPitch(VoiceId voice, float pitch) {
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        alSourcef(id, AL_PITCH, pitch);
    }
}

void OpenAlOutput::SetLoop(VoiceId voice, bool loop) {
    if (ALuint id = Source(voice)) {
        MakeCurrent();
        if (Stream* st = Streaming(voice)) {
            // Takes effect at the next refill: what is queued already plays out.
            st->loop = loop;
            if (!loop && st->next > st->clip->SampleCount()) st->next = st->clip->SampleCount();
            return;
        }
        alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool OpenAlOutput::IsPlaying(VoiceId voice) const {
    ALuint id = Source(voice);
    if (!id) return false;
    MakeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(id, AL_SOURCE_STATE, &state);
    // A paused device keeps its voices "playing": they resume where they were.
    if (state == AL_PLAYING || state == AL_PAUSED) return true;
    // A stream whose device ran dry is still playing: the next refill restarts it.
    const Stream* st = Streaming(voice);
    return st && st->active && st->Remaining() > 0;
}

float OpenAlOutput::Position(VoiceId voice) const {
    if (!IsPlaying(voice)) return 0.f;
    if (const Stream* st = Streaming(voice)) {
        ALint offset = 0;
        alGetSourcei(Source(voice), AL_SAMPLE_OFFSET, &offset);
        const long long count = st->clip->SampleCount();
        const long long at = st->queuedFrom + offset;
        const long long inClip = st->loop ? at % count : std::min(at, count);
        return static_cast<float>(inClip) / static_cast<float>(st->clip->SampleRate());
    }
    ALfloat sec = 0;
    alGetSourcef(Source(voice), AL_SEC_OFFSET, &sec);
    return sec;
}

void OpenAlOutput::SetMasterGain(float gain) {
    MakeCurrent();
    alListenerf(AL_GAIN, gain);
}

void OpenAlOutput::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (loopback_ || !canPause_) return;
    auto fn = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
        alcGetProcAddress(device_, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
    if (fn) fn(device_);
}

void OpenAlOutput::Render(long frames, const Sink& sink) {
    if (frames <= 0) return;
    const bool mix = loopback_ && !paused_;
    if (!mix) std::fill(scratch_.begin(), scratch_.end(), 0.f);
    if (mix || !loopback_) {
        MakeCurrent();
        PumpAll();  // a device mixes on its own thread: its streams are topped up once a frame
    }
    for (long done = 0; done < frames;) {
        int n = static_cast<int>(std::min<long>(kChunkFrames, frames - done));
        if (mix) {
            if (done > 0) PumpAll();  // a long render drains more than a frame's worth
            render_(device_, scratch_.data(), n);
        }
        if (sink) sink(scratch_.data(), n);
        done += n;
    }
}

}  // namespace engine
