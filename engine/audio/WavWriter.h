#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

namespace engine {

// Writes 16-bit PCM WAV files as the frames arrive (nothing is held in memory). The header's
// lengths are filled in by Close, which the destructor calls.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    // Creates or truncates the file; false with a reason when it cannot be written.
    bool Open(const std::string& path, int sampleRate, int channels, std::string& error);
    // Appends interleaved frames of floats in [-1, 1] (clipped beyond). Frames past the
    // format's 4 GB limit are dropped.
    void Write(const float* samples, int frames);
    // Finishes the header and closes; false when the file could not be completed.
    bool Close();

    bool IsOpen() const { return file_ != nullptr; }
    long long FramesWritten() const { return frames_; }

private:
    std::FILE* file_ = nullptr;
    int channels_ = 1;
    long long frames_ = 0;
    bool failed_ = false;
    int16_t buffer_[4096];
};

}  // namespace engine
