// Test helpers for sound: clips of known tones, a scene with a listener that records what it
// mixes, and measurements of loudness and pitch.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace audiotest {

constexpr int kRate = 44100;
constexpr float kFrame = 1.f / 60.f;

// A sine of the given frequency, length and amplitude.
inline std::shared_ptr<const engine::AudioClip> SineClip(float hz, float seconds,
                                                         float amplitude = 0.5f, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(
                               std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return std::make_shared<engine::AudioClip>("sine", rate, std::move(s));
}

// Noise from a fixed seed (a linear congruential generator), the same samples every time it is
// made: tests of clips made again use it to see that a second making matches the first.
inline std::vector<float> SeededNoise(size_t n, uint32_t seed, float amplitude) {
    std::vector<float> s(n);
    uint32_t r = seed;
    for (float& x : s) {
        r = r * 1664525u + 1013904223u;
        x = (static_cast<float>(r >> 8) / 16777216.f - 0.5f) * amplitude;
    }
    return s;
}

// Root-mean-square of samples [from, to).
inline double Rms(const std::vector<float>& s, size_t from, size_t to) {
    to = std::min(to, s.size());
    if (from >= to) return 0;
    double sum = 0;
    for (size_t i = from; i < to; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(to - from));
}

inline float Peak(const std::vector<float>& s, size_t from, size_t to) {
    float m = 0;
    for (size_t i = from; i < std::min(to, s.size()); ++i) m = std::max(m, std::abs(s[i]));
    return m;
}

// The fundamental frequency of samples [from, to) by autocorrelation: the first lag (between
// 50 Hz and 4 kHz) whose correlation comes close to the best, refined between samples.
inline double Pitch(const std::vector<float>& s, size_t from, size_t to, int rate = kRate) {
    to = std::min(to, s.size());
    const int minLag = rate / 4000, maxLag = rate / 50;
    const size_t n = to - from;
    if (n <= static_cast<size_t>(maxLag) * 2) return 0;
    std::vector<double> r(static_cast<size_t>(maxLag + 2), 0);
    for (int lag = minLag; lag <= maxLag + 1; ++lag) {
        double sum = 0;
        for (size_t i = from; i + static_cast<size_t>(lag) < to; ++i)
            sum += static_cast<double>(s[i]) * s[i + static_cast<size_t>(lag)];
        r[static_cast<size_t>(lag)] = sum / static_cast<double>(n - static_cast<size_t>(lag));
    }
    double best = *std::max_element(r.begin() + minLag, r.begin() + maxLag + 1);
    for (int lag = minLag + 1; lag <= maxLag; ++lag) {
        const double a = r[static_cast<size_t>(lag - 1)], b = r[static_cast<size_t>(lag)],
                     c = r[static_cast<size_t>(lag + 1)];
        if (b >= a && b >= c && b > 0.9 * best) {
            double denom = a - 2 * b + c;
            double shift = denom != 0 ? 0.5 * (a - c) / denom : 0;
            return rate / (lag + shift);
        }
    }
    return 0;
}

// A scene with one listener that records everything it mixes (interleaved; Channels()).
struct ListenedScene {
    engine::Scene scene;
    engine::AudioListener* listener = nullptr;
    std::vector<float> recorded;

    explicit ListenedScene(engine::AudioOutputKind kind = engine::AudioOutputKind::Loopback) {
        engine::AudioOutputKind before = engine::AudioListener::PreferredOutput();
        engine::AudioListener::SetPreferredOutput(kind);
        listener = &scene.CreateObject("Listener").AddComponent<engine::AudioListener>();
        engine::AudioListener::SetPreferredOutput(before);
        listener->SetCapture([this](const float* p, int frames) {
            recorded.insert(
                recorded.end(), p,
                p + static_cast<size_t>(frames) * static_cast<size_t>(listener->Channels()));
        });
    }
    engine::AudioSource& AddSource(std::shared_ptr<const engine::AudioClip> clip,
                                   const char* name = "Source") {
        auto& s = scene.CreateObject(name).AddComponent<engine::AudioSource>();
        s.SetClip(std::move(clip));
        return s;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    // The recording as mono (channels averaged).
    std::vector<float> Mono() const {
        const size_t ch = static_cast<size_t>(listener->Channels());
        std::vector<float> m(recorded.size() / ch);
        for (size_t i = 0; i < m.size(); ++i) {
            float sum = 0;
            for (size_t c = 0; c < ch; ++c) sum += recorded[i * ch + c];
            m[i] = sum / static_cast<float>(ch);
        }
        return m;
    }
    // The sample index where frame number f (counted from 0) began.
    static size_t SampleAtFrame(int f) {
        return static_cast<size_t>(std::llround(f * static_cast<double>(kFrame) * kRate));
    }
};

// A 16-bit PCM WAV file read back: rate, channels and samples as floats.
struct Wav {
    int rate = 0, channels = 0, bits = 0, format = 0;
    std::vector<float> samples;
    bool ok = false;
};

inline uint32_t Le32(const unsigned char* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint16_t Le16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

inline Wav ReadWav(const std::string& path) {
    Wav w;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return w;
    std::vector<unsigned char> bytes;
    unsigned char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) bytes.insert(bytes.end(), buf, buf + n);
    std::fclose(f);
    if (bytes.size() < 44 || std::string(bytes.begin(), bytes.begin() + 4) != "RIFF" ||
        std::string(bytes.begin() + 8, bytes.begin() + 16) != "WAVEfmt ")
        return w;
    if (Le32(&bytes[4]) != bytes.size() - 8) return w;
    w.format = Le16(&bytes[20]);
    w.channels = Le16(&bytes[22]);
    w.rate = static_cast<int>(Le32(&bytes[24]));
    w.bits = Le16(&bytes[34]);
    const uint32_t dataBytes = Le32(&bytes[40]);
    if (std::string(bytes.begin() + 36, bytes.begin() + 40) != "data" ||
        dataBytes != bytes.size() - 44)
        return w;
    w.samples.resize(dataBytes / 2);
    for (size_t i = 0; i < w.samples.size(); ++i)
        w.samples[i] = static_cast<float>(static_cast<int16_t>(Le16(&bytes[44 + 2 * i]))) / 32767.f;
    w.ok = true;
    return w;
}

}  // namespace audiotest
