/*
 * Simulates playback by counting time: Start sets a voice going, and Render alone moves it on and
 * ends it, so IsPlaying and Position stand still between Render calls. The sink receives zeros for
 * the requested frames.
 */
#include "engine/audio/NullOutput.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {
constexpr int kChunk = 1024;
}

NullOutput::NullOutput(int sampleRate, int channels)
    : sampleRate_(std::max(sampleRate, 1)),
      channels_(std::max(channels, 1)),
      silence_(static_cast<size_t>(kChunk * channels_), 0.f) {
    voices_.reserve(64);
}

NullOutput::Voice* NullOutput::Get(VoiceId id) {
    // An id is the slot's index plus one, so 0 names no voice.
    if (id <= 0 || id > static_cast<int>(voices_.size())) return nullptr;
    Voice& v = voices_[static_cast<size_t>(id - 1)];
    return v.used ? &v : nullptr;
}

const NullOutput::Voice* NullOutput::Get(VoiceId id) const {
    return const_cast<NullOutput*>(this)->Get(id);
}

AudioOutput::VoiceId NullOutput::CreateVoice() {
    // Freed slots are reused, lowest first: with voices 1 to 3 and 2 destroyed, the next id is 2
    // again, so an id must not be used after DestroyVoice.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = Voice{};
            voices_[i].used = true;
            return static_cast<VoiceId>(i + 1);
        }
    voices_.push_back(Voice{});
    voices_.back().used = true;
    return static_cast<VoiceId>(voices_.size());
}

void NullOutput::DestroyVoice(VoiceId voice) {
    if (Voice* v = Get(voice)) *v = Voice{};
}

void NullOutput::Start(VoiceId voice, const AudioClip& clip, bool loop, float, float pitch) {
    Voice* v = Get(voice);
    if (!v) return;
    v->length = clip.Length();
    v->position = 0;
    v->loop = loop;
    v->pitch = pitch;
    v->playing = clip.SampleCount() > 0;
}

void NullOutput::Stop(VoiceId voice) {
    if (Voice* v = Get(voice)) {
        v->playing = false;
        v->position = 0;
    }
}

void NullOutput::SetGain(VoiceId, float) {}

void NullOutput::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Get(voice)) v->pitch = pitch;
}

void NullOutput::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Get(voice)) v->loop = loop;
}

bool NullOutput::IsPlaying(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v && v->playing;
}

float NullOutput::Position(VoiceId voice) const {
    const Voice* v = Get(voice);
    return v && v->playing ? static_cast<float>(v->position) : 0.f;
}

void NullOutput::Render(long frames, const Sink& sink) {
    if (frames <= 0) return;
    // A pause freezes the voices, but the sink below still gets its frames.
    if (!paused_) {
        const double seconds = static_cast<double>(frames) / sampleRate_;
        for (Voice& v : voices_) {
            if (!v.used || !v.playing) continue;
            // At 48000 Hz, 24000 frames are 0.5 s; at pitch 2 the voice moves 1 s through its
            // clip.
            v.position += seconds * v.pitch;
            if (v.position < v.length) continue;
            if (v.loop && v.length > 0) {
                // Keeps the overshoot, even over several rounds: 2.5 s into a 2 s clip becomes 0.5
                // s.
                v.position = std::fmod(v.position, v.length);
            } else {
                v.playing = false;
                v.position = 0;
            }
        }
    }
    if (!sink) return;
    for (long done = 0; done < frames;) {
        // 2500 frames go out as 1024, 1024 and 452, since silence_ holds only kChunk frames.
        int n = static_cast<int>(std::min<long>(kChunk, frames - done));
        sink(silence_.data(), n);
        done += n;
    }
}

}  // namespace engine
