#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

uint64_t NextClipId() {
    static uint64_t next = 1;
    return next++;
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
      samples_(std::move(samples)) {
    // Not-a-number or runaway values would poison a mixer; keep every sample in range.
    for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
}

AudioClip::AudioClip(std::string name, int sampleRate, int sampleCount, Generator generate)
    : name_(std::move(name)),
      sampleRate_(SaneRate(sampleRate)),
      sampleCount_(std::max(sampleCount, 0)),
      id_(NextClipId()),
      generate_(std::move(generate)) {}

std::shared_ptr<const AudioClip> AudioClip::Deferred(std::string name, int sampleRate,
                                                     int sampleCount, Generator generate) {
    if (!generate)
        return std::make_shared<AudioClip>(std::move(name), sampleRate, std::vector<float>{});
    return std::shared_ptr<const AudioClip>(
        new AudioClip(std::move(name), sampleRate, sampleCount, std::move(generate)));
}

float AudioClip::Length() const {
    return static_cast<float>(sampleCount_) / static_cast<float>(sampleRate_);
}

const std::vector<float>& AudioClip::Samples() const {
    if (generate_) {
        Generator g = std::move(generate_);
        generate_ = nullptr;
        samples_.assign(static_cast<size_t>(sampleCount_), 0.f);
        g(samples_);
        // The generator must not change the length the clip announced.
        samples_.resize(static_cast<size_t>(sampleCount_), 0.f);
        for (float& s : samples_) s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
    }
    return samples_;
}

}  // namespace engine
