/*
 * Streams interleaved float frames to disk as 16-bit PCM behind a 44-byte header. Open writes the
 * header with zero lengths, Write converts and counts frames, and Close seeks back to fill in the
 * lengths from that count. A failed write does not stop the stream: it sets a flag that Close
 * reports, so a caller learns of it from Close and not from Write.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstring>

namespace engine {

namespace {

// Samples go to the file as they lie in memory; WAV is little-endian.
static_assert(std::endian::native == std::endian::little);

// The data chunk's size field is 32 bits; the RIFF size adds 36 bytes of header to it.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - 36;

void Put16(unsigned char* p, uint32_t v) {
    p[0] = static_cast<unsigned char>(v & 0xFF);
    p[1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Low half first: 0x12345678 is stored as 78 56 34 12.
void Put32(unsigned char* p, uint32_t v) {
    Put16(p, v & 0xFFFF);
    Put16(p + 2, v >> 16);
}

// The 44-byte header of a PCM WAV file holding dataBytes of samples.
void MakeHeader(unsigned char* h, int rate, int channels, uint32_t dataBytes) {
    std::memcpy(h, "RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36 plus the samples.
    Put32(h + 4, 36 + dataBytes);
    std::memcpy(h + 8, "WAVEfmt ", 8);
    Put32(h + 16, 16);
    Put16(h + 20, 1);  // PCM
    Put16(h + 22, static_cast<uint32_t>(channels));
    Put32(h + 24, static_cast<uint32_t>(rate));
    // Bytes per second: 44100 Hz stereo gives 44100 * 2 * 2 = 176400.
    Put32(h + 28, static_cast<uint32_t>(rate * channels * 2));
    Put16(h + 32, static_cast<uint32_t>(channels * 2));
    Put16(h + 34, 16);
    std::memcpy(h + 36, "data", 4);
    Put32(h + 40, dataBytes);
}

}  // namespace

WavWriter::~WavWriter() {
    Close();
}

bool WavWriter::Open(const std::string& path, int sampleRate, int channels, std::string& error) {
    Close();
    if (sampleRate <= 0 || channels < 1 || channels > 8) {
        error = "unsupported sound format";
        return false;
    }
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return false;
    }
    channels_ = channels;
    frames_ = 0;
    failed_ = false;
    unsigned char header[44];
    MakeHeader(header, sampleRate, channels, 0);
    // The rate is kept in the header written now; Close only patches the two sizes.
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
    return true;
}

void WavWriter::Write(const float* samples, int frames) {
    if (!file_ || frames <= 0) return;
    const uint64_t frameBytes = static_cast<uint64_t>(channels_) * 2;
    // Whole frames that still fit. frames_ never passes the limit, so the unsigned subtraction
    // cannot wrap.
    const uint64_t room =
        (kMaxDataBytes - static_cast<uint64_t>(frames_) * frameBytes) / frameBytes;
    long long left = std::min<long long>(frames, static_cast<long long>(room));
    // Rounded down to whole frames: with 3 channels, 4096 / 3 = 1365 frames, or 4095 samples.
    const int perChunk = static_cast<int>(sizeof buffer_ / sizeof buffer_[0]) / channels_;
    while (left > 0) {
        int n = static_cast<int>(std::min<long long>(left, perChunk));
        int count = n * channels_;
        for (int i = 0; i < count; ++i) {
            float s = samples[i];
            // NaN and infinities become silence, since clamp would let a NaN through to lround.
            s = std::isfinite(s) ? std::clamp(s, -1.f, 1.f) : 0.f;
            // Scaling by 32767 keeps both ends in range: -1 gives -32767, and 0.5 gives 16384.
            buffer_[i] = static_cast<int16_t>(std::lround(s * 32767.f));
        }
        if (std::fwrite(buffer_, sizeof(int16_t), static_cast<size_t>(count), file_) !=
            static_cast<size_t>(count))
            failed_ = true;
        samples += count;
        frames_ += n;
        left -= n;
    }
}

bool WavWriter::Close() {
    // With no file open, a repeated call, such as the destructor's, touches nothing and repeats
    // the last result.
    if (!file_) return !failed_;
    const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
    unsigned char sizes[4];
    Put32(sizes, 36 + dataBytes);
    // Offsets 4 and 40 must match the size fields laid out by MakeHeader.
    if (std::fseek(file_, 4, SEEK_SET) != 0 || std::fwrite(sizes, 1, 4, file_) != 4) failed_ = true;
    Put32(sizes, dataBytes);
    if (std::fseek(file_, 40, SEEK_SET) != 0 || std::fwrite(sizes, 1, 4, file_) != 4)
        failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}

}  // namespace engine
