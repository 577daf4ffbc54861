#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A mono PCM sound: samples in [-1, 1] at a sample rate. Clips are immutable once made and
// shared between sources (std::shared_ptr<const AudioClip>). A deferred clip knows its
// length up front and makes its samples the first time they are needed, so long tunes cost
// nothing at start-up.
class AudioClip {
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
    // The samples; a deferred clip makes them now if it has not yet.
    const std::vector<float>& Samples() const;
    // Whether the samples exist already (always true for a clip that is not deferred).
    bool Ready() const { return !generate_; }
    // Makes a deferred clip's samples now (e.g. during a quiet moment), so its first play
    // does not pay for them.
    void Prepare() const { (void)Samples(); }
    // A number unique to this clip in the process (outputs key their buffers by it).
    uint64_t Id() const { return id_; }

private:
    AudioClip(std::string name, int sampleRate, int sampleCount, Generator generate);

    std::string name_;
    int sampleRate_;
    int sampleCount_;
    uint64_t id_;
    mutable std::vector<float> samples_;
    mutable Generator generate_;  // empty once the samples exist
};

}  // namespace engine
