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

void Warn(const std::string& what) {
    Log::Write("[Audio] " + what);
}

}  // namespace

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
    alDeleteSources(1, &id);
    sources_[static_cast<size_t>(voice - 1)] = 0;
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
    ALuint buffer = BufferFor(clip);
    if (!buffer) return;
    alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    alSourcef(id, AL_GAIN, gain);
    alSourcef(id, AL_PITCH, pitch);
    alSourcePlay(id);
}

void OpenAlOutput::Stop(VoiceId voice) {
    if (ALuint id = Source(voice)) {
        MakeCurrent();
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
    return state == AL_PLAYING || state == AL_PAUSED;
}

float OpenAlOutput::Position(VoiceId voice) const {
    if (!IsPlaying(voice)) return 0.f;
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
    if (mix) MakeCurrent();
    for (long done = 0; done < frames;) {
        int n = static_cast<int>(std::min<long>(kChunkFrames, frames - done));
        if (mix) render_(device_, scratch_.data(), n);
        if (sink) sink(scratch_.data(), n);
        done += n;
    }
}

}  // namespace engine
