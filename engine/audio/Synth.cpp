#include "engine/audio/Synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"

namespace engine {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr int kTableSize = 2048;

// One cycle of a sine, with a guard entry for interpolation.
const std::array<float, kTableSize + 1> kSineTable = [] {
    std::array<float, kTableSize + 1> t{};
    for (int i = 0; i <= kTableSize; ++i)
        t[static_cast<size_t>(i)] = static_cast<float>(std::sin(2 * kPi * i / kTableSize));
    return t;
}();

inline float TableSine(double phase) {
    const auto& t = kSineTable;
    double p = phase * kTableSize;
    long i = static_cast<long>(p);
    if (p < static_cast<double>(i)) --i;  // floor for negative phases
    const float f = static_cast<float>(p - static_cast<double>(i));
    const size_t k = static_cast<size_t>(i) & (kTableSize - 1);
    return t[k] + (t[k + 1] - t[k]) * f;
}

// A table of one period (kTableSize + 1 entries) read at a phase in [0, 1).
inline float TableLookup(const std::vector<float>& t, double phase) {
    const double p = phase * kTableSize;
    const size_t i = static_cast<size_t>(p) & (kTableSize - 1);
    const float f = static_cast<float>(p - std::floor(p));
    return t[i] + (t[i + 1] - t[i]) * f;
}

// The correction that takes the alias out of a hard edge (polynomial band-limited step).
inline double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

struct Rng {
    uint32_t s;
    float Next() {
        s ^= s << 13;
        s ^= s >> 17;
        s ^= s << 5;
        return static_cast<float>(s >> 8) * (2.f / 16777216.f) - 1.f;
    }
};

// A state-variable filter (trapezoidal): stable at any cutoff, cheap to retune.
struct Svf {
    float ic1 = 0, ic2 = 0, a1 = 0, a2 = 0, a3 = 0, k = 1;
    void Tune(float cutoff, float q, float rate) {
        float fc = std::clamp(cutoff, 10.f, 0.45f * rate);
        float g = static_cast<float>(std::tan(kPi * fc / rate));
        k = 1.f / std::max(q, 0.1f);
        a1 = 1.f / (1.f + g * (g + k));
        a2 = g * a1;
        a3 = g * a2;
    }
    float Run(float v0, FilterMode mode) {
        float v3 = v0 - ic2;
        float v1 = a1 * ic1 + a2 * v3;
        float v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        switch (mode) {
            case FilterMode::Lowpass:
                return v2;
            case FilterMode::Bandpass:
                return v1;
            case FilterMode::Highpass:
                return v0 - k * v1 - v2;
            case FilterMode::Off:
                break;
        }
        return v0;
    }
};

// A plucked string: a noise burst circulating in a tuned delay line that loses a little
// brightness each pass.
struct Pluck {
    std::vector<float> line;
    size_t idx = 0;
    float lastX = 0, apIn = 0, apOut = 0, c = 0, damping = 0.996f;
    Pluck(float frequency, float rate, float damp, uint32_t seed)
        : damping(std::clamp(damp, 0.f, 1.f)) {
        // Loop delay = L + 0.5 (averaging) + d (allpass); d kept away from 0 for stability.
        double total = std::max(rate / std::max(frequency, 20.f) - 0.5, 2.0);
        int len = static_cast<int>(std::floor(total));
        double d = total - len;
        if (d < 0.1 && len > 2) {
            --len;
            d += 1;
        }
        c = static_cast<float>((1 - d) / (1 + d));
        line.resize(static_cast<size_t>(len));
        Rng rng{seed ? seed : 1u};
        float prev = 0;
        for (float& v : line) {  // slightly softened noise: a warmer attack
            float n = rng.Next();
            v = 0.5f * (n + prev);
            prev = n;
        }
    }
    float Next() {
        float x = line[idx];
        float lp = 0.5f * (x + lastX);
        lastX = x;
        float ap = c * lp + apIn - c * apOut;
        apIn = lp;
        apOut = ap;
        line[idx] = damping * ap;
        if (++idx == line.size()) idx = 0;
        return x;
    }
};

}  // namespace

Synth::Synth(int sampleRate, float seconds, bool loop)
    : rate_(std::clamp(sampleRate, 1000, 192000)), loop_(loop) {
    double n = std::isfinite(seconds) ? std::clamp<double>(seconds, 0, 600) * rate_ : 0;
    buf_.assign(static_cast<size_t>(std::llround(n)), 0.f);
}

Synth::Synth(int sampleRate, std::vector<float>&& buffer, bool loop)
    : rate_(std::clamp(sampleRate, 1000, 192000)), loop_(loop), buf_(std::move(buffer)) {}

float Synth::VoiceLength(const SynthVoice& v) {
    return std::max(v.hold, 0.f) + std::max(v.envelope.release, 0.f);
}

float Synth::Sine(double phase) {
    return TableSine(phase);
}

float Synth::NoteFrequency(float midiNote) {
    return 440.f * std::pow(2.f, (midiNote - 69.f) / 12.f);
}

void Synth::Add(const SynthVoice& voice) {
    AddAt(voice, buf_, std::lround(static_cast<double>(voice.start) * rate_), loop_);
}

std::vector<float> Synth::Render(int sampleRate, const SynthVoice& voice) {
    Synth s(sampleRate, VoiceLength(voice));
    s.AddAt(voice, s.buf_, 0, false);
    return std::move(s.buf_);
}

void Synth::AddAt(const SynthVoice& v, std::vector<float>& out, long offset, bool wrap) const {
    const long size = static_cast<long>(out.size());
    if (size == 0 || !std::isfinite(v.gain) || v.gain == 0) return;
    const double rate = rate_;
    const long count = static_cast<long>(VoiceLength(v) * rate);
    if (count <= 0) return;
    // Where the voice lands in out; a buffer that does not wrap clips it to its ends.
    long first = 0, last = count;
    if (!wrap) {
        first = std::max(0L, -offset);
        last = std::min(count, size - offset);
        if (first >= last) return;
    }

    // Loudness, in sample counts: attack (eased), decay towards the sustain, release.
    const Adsr& e = v.envelope;
    const long attackN = static_cast<long>(std::max(e.attack, 0.f) * rate);
    const long holdN = std::min(count, static_cast<long>(std::max(v.hold, 0.f) * rate));
    const long releaseN = std::max(1L, count - holdN);
    const float sustain = std::clamp(e.sustain, 0.f, 1.f);
    // The distance to the sustain level shrinks by e^-4 over the decay time.
    const float decayStep =
        e.decay > 0 ? static_cast<float>(std::exp(-4.0 / (e.decay * rate))) : 0.f;
    // Per-sample steps as multiplications: a division in the inner loops costs more than the
    // rest of a sample.
    const float perAttack = attackN > 0 ? 1.f / static_cast<float>(attackN) : 0.f;
    const float perRelease = 1.f / static_cast<float>(releaseN);
    const double perRate = 1.0 / rate;
    auto eased = [perAttack](long n) {
        float a = static_cast<float>(n) * perAttack;
        return a * (2 - a);
    };
    float decayLeft = 1, releaseFrom = -1;

    const double nyquist = 0.45 * rate;
    const double f0 = std::clamp(static_cast<double>(v.frequency), 1.0, nyquist);
    const double f1 =
        v.frequencyEnd > 0 ? std::clamp(static_cast<double>(v.frequencyEnd), 1.0, nyquist) : f0;
    const double glide = std::pow(f1 / f0, 1.0 / static_cast<double>(count));
    const bool steady = f1 == f0 && !(v.vibratoDepth > 0 && v.vibratoRate > 0);
    const float modStep = v.modDecay > 0 ? static_cast<float>(std::exp(-v.modDecay / rate)) : 1.f;
    const double c0 = std::max(v.cutoff, 10.f);
    const double c1 = v.cutoffEnd > 0 ? std::max(v.cutoffEnd, 10.f) : c0;
    const double sweep = std::pow(c1 / c0, 16.0 / static_cast<double>(count));  // per 16 samples

    Rng rng{v.seed ? v.seed : 1u};
    std::unique_ptr<Pluck> pluck;
    if (v.wave == Waveform::Pluck)
        pluck = std::make_unique<Pluck>(static_cast<float>(f0), static_cast<float>(rate),
                                        v.pluckDamping, v.seed);
    Svf svf;
    double cutoff = c0;
    if (v.filter != FilterMode::Off)
        svf.Tune(static_cast<float>(cutoff), v.resonance, static_cast<float>(rate));

    double phase = 0, modPhase = 0, vibPhase = 0, freq = f0;
    const double vibStep = v.vibratoRate / rate;
    float modIndex = v.modIndex / static_cast<float>(2 * kPi);  // in cycles
    long i = offset + first;
    if (wrap) {
        i %= size;
        if (i < 0) i += size;
    }

    // Frequency modulation at a whole ratio and a steady depth is a fixed wave: one period in
    // a table costs one lookup a sample instead of two.
    std::vector<float> fmTable;
    const float ratio = std::round(v.modRatio);
    if (v.wave == Waveform::Sine && v.modRatio > 0 && !(v.modDecay > 0) &&
        std::abs(v.modRatio - ratio) < 1e-6f) {
        fmTable.resize(kTableSize + 1);
        for (int j = 0; j <= kTableSize; ++j) {
            const double x = static_cast<double>(j) / kTableSize;
            fmTable[static_cast<size_t>(j)] = TableSine(x + modIndex * TableSine(x * ratio));
        }
    }

    // Block by block: each stage is a short tight loop.
    constexpr long kBlock = 256;
    float osc[kBlock], inc[kBlock], level[kBlock];
    for (long n0 = 0; n0 < last; n0 += kBlock) {
        const long m = std::min(kBlock, last - n0);
        // Phase increments (cycles per sample), with glide and vibrato (the vibrato moves
        // slowly: its sine is read once per 16 samples).
        if (steady) {
            std::fill(inc, inc + m, static_cast<float>(f0 * perRate));
        } else {
            double wobble = 1;
            for (long k = 0; k < m; ++k) {
                if (v.vibratoDepth > 0 && (k & 15) == 0) {
                    wobble = 1 + v.vibratoDepth * TableSine(vibPhase);
                    vibPhase += 16 * vibStep;
                    if (vibPhase >= 1) vibPhase -= std::floor(vibPhase);
                }
                inc[k] = static_cast<float>(freq * wobble * perRate);
                freq *= glide;
            }
        }
        // The wave.
        switch (v.wave) {
            case Waveform::Sine:
                if (!fmTable.empty()) {
                    for (long k = 0; k < m; ++k) {
                        osc[k] = TableLookup(fmTable, phase);
                        phase += inc[k];
                        if (phase >= 1) phase -= 1;
                    }
                } else if (v.modRatio > 0) {
                    for (long k = 0; k < m; ++k) {
                        osc[k] = TableSine(phase + modIndex * TableSine(modPhase));
                        modPhase += inc[k] * v.modRatio;
                        if (modPhase >= 1) modPhase -= std::floor(modPhase);
                        modIndex *= modStep;
                        phase += inc[k];
                        if (phase >= 1) phase -= 1;
                    }
                } else {
                    for (long k = 0; k < m; ++k) {
                        osc[k] = TableSine(phase);
                        phase += inc[k];
                        if (phase >= 1) phase -= 1;
                    }
                }
                break;
            case Waveform::Triangle:
                for (long k = 0; k < m; ++k) {
                    osc[k] = static_cast<float>(4 * std::abs(phase - 0.5) - 1);
                    phase += inc[k];
                    if (phase >= 1) phase -= 1;
                }
                break;
            case Waveform::Saw:
                for (long k = 0; k < m; ++k) {
                    osc[k] = static_cast<float>(2 * phase - 1 - PolyBlep(phase, inc[k]));
                    phase += inc[k];
                    if (phase >= 1) phase -= 1;
                }
                break;
            case Waveform::Square:
                for (long k = 0; k < m; ++k) {
                    double p2 = phase < 0.5 ? phase + 0.5 : phase - 0.5;
                    osc[k] = static_cast<float>((phase < 0.5 ? 1 : -1) + PolyBlep(phase, inc[k]) -
                                                PolyBlep(p2, inc[k]));
                    phase += inc[k];
                    if (phase >= 1) phase -= 1;
                }
                break;
            case Waveform::Noise:
                for (long k = 0; k < m; ++k) osc[k] = rng.Next();
                break;
            case Waveform::Pluck:
                for (long k = 0; k < m; ++k) osc[k] = pluck->Next();
                break;
        }
        // The filter, retuned every 16 samples while it sweeps.
        if (v.filter != FilterMode::Off) {
            for (long k = 0; k < m; ++k) {
                if (c1 != c0 && ((n0 + k) & 15) == 15) {
                    cutoff *= sweep;
                    svf.Tune(static_cast<float>(cutoff), v.resonance, static_cast<float>(rate));
                }
                osc[k] = svf.Run(osc[k], v.filter);
            }
        }
        // Loudness.
        for (long k = 0; k < m; ++k) {
            const long n = n0 + k;
            if (n < holdN) {
                if (n < attackN) {
                    level[k] = eased(n);
                } else {
                    level[k] = sustain + (1 - sustain) * decayLeft;
                    decayLeft *= decayStep;
                }
            } else {
                if (releaseFrom < 0)
                    releaseFrom =
                        holdN < attackN ? eased(holdN) : sustain + (1 - sustain) * decayLeft;
                float r = 1 - static_cast<float>(n - holdN) * perRelease;
                level[k] = releaseFrom * r * r;
            }
        }
        // Into the buffer; the voice ran from its start so its state is right, but only
        // [first, last) is written.
        for (long k = std::max(0L, first - n0); k < m; ++k) {
            out[static_cast<size_t>(i)] += osc[k] * level[k] * v.gain;
            if (++i == size) i = 0;
        }
    }
}

void Synth::Stamp(const std::vector<float>& sound, float start, float gain) {
    const long size = static_cast<long>(buf_.size());
    if (size == 0 || !std::isfinite(start) || !std::isfinite(gain)) return;
    long at = std::lround(static_cast<double>(start) * rate_);
    const long n = static_cast<long>(sound.size());
    if (!loop_) {
        long from = std::max(0L, -at), to = std::min(n, size - at);
        for (long k = from; k < to; ++k)
            buf_[static_cast<size_t>(at + k)] += sound[static_cast<size_t>(k)] * gain;
        return;
    }
    at %= size;
    if (at < 0) at += size;
    for (long k = 0; k < n;) {  // in runs up to the wrap point, so the inner loop stays simple
        long pos = (at + k) % size;
        long run = std::min(n - k, size - pos);
        float* dst = buf_.data() + pos;
        const float* src = sound.data() + k;
        for (long j = 0; j < run; ++j) dst[j] += src[j] * gain;
        k += run;
    }
}

void Synth::Echo(float delay, float feedback, float mix) {
    const long size = static_cast<long>(buf_.size());
    const long d = std::lround(static_cast<double>(delay) * rate_);
    if (size == 0 || d <= 0 || !(feedback > 0) || !(mix > 0)) return;
    // Each echo is the dry sound moved by its tap's samples (around the seam of a loop).
    struct Tap {
        long shift;
        float gain;
    };
    std::vector<Tap> taps;
    long reach = 0;  // the longest shift
    float g = mix;
    for (long tap = d; g > 0.01f && tap < 60L * rate_; tap += d, g *= std::min(feedback, 0.95f)) {
        if (!loop_ && tap >= size) break;
        taps.push_back({tap % size, g});
        reach = std::max(reach, tap % size);
    }
    // In place, from the last sample back: the samples before the one being made are still
    // dry. Only a loop reads past it (its echoes come round the seam from its end), so only
    // the end it reads is kept dry aside, not a copy of the whole sound (a tune's is
    // megabytes). Each sample adds its echoes in the order of the taps, as one pass per tap
    // would, so the sound is the same to the bit.
    const std::vector<float> dryEnd =
        loop_ ? std::vector<float>(buf_.end() - reach, buf_.end()) : std::vector<float>();
    const long endStart = size - reach;
    float* out = buf_.data();
    for (long i = size - 1; i >= 0; --i) {
        const float dry = out[i];
        float sum = dry;
        for (const Tap& t : taps) {
            const long from = i - t.shift;
            if (from >= 0)
                sum += (t.shift == 0 ? dry : out[from]) * t.gain;
            else if (loop_)
                sum += dryEnd[static_cast<size_t>(from + size - endStart)] * t.gain;
        }
        out[i] = sum;
    }
}

// For a loop, where a one-pole filter must start so it has settled by the loop's end: far
// enough back that the state left from zero has died away (1e-7 of it remains).
static size_t WarmUpStart(size_t size, float a) {
    const double samples = 16.0 / -std::log1p(-static_cast<double>(std::clamp(a, 1e-6f, 0.999f)));
    return size - std::min(size, static_cast<size_t>(samples) + 1);
}

void Synth::Lowpass(float cutoff) {
    if (buf_.empty() || !(cutoff > 0)) return;
    const float a = 1.f - static_cast<float>(std::exp(-2 * kPi * cutoff / rate_));
    float y = 0;
    if (loop_)  // settle the filter on the loop's end so its start follows on from it
        for (size_t i = WarmUpStart(buf_.size(), a); i < buf_.size(); ++i) y += a * (buf_[i] - y);
    for (float& x : buf_) x = (y += a * (x - y));
}

void Synth::Highpass(float cutoff) {
    if (buf_.empty() || !(cutoff > 0)) return;
    const float a = 1.f - static_cast<float>(std::exp(-2 * kPi * cutoff / rate_));
    float y = 0;
    if (loop_)
        for (size_t i = WarmUpStart(buf_.size(), a); i < buf_.size(); ++i) y += a * (buf_[i] - y);
    for (float& x : buf_) {
        y += a * (x - y);
        x -= y;
    }
}

void Synth::Saturate(float drive) {
    if (!(drive > 0)) return;
    // tanh(drive x) / tanh(drive), with a rational tanh that is exact enough below |3|.
    auto soft = [](float x) {
        x = std::clamp(x, -3.f, 3.f);
        return x * (27 + x * x) / (27 + 9 * x * x);
    };
    const float norm = 1.f / soft(drive);
    for (float& x : buf_) x = soft(x * drive) * norm;
}

void Synth::Normalize(float peak) {
    float m = 0;
    for (float x : buf_) m = std::max(m, std::abs(x));
    if (m <= 0 || !std::isfinite(m)) return;
    const float k = std::clamp(peak, 0.f, 1.f) / m;
    for (float& x : buf_) x *= k;
}

void Synth::FadeOut(float seconds) {
    const long n =
        std::min(static_cast<long>(buf_.size()), static_cast<long>(std::max(seconds, 0.f) * rate_));
    const long from = static_cast<long>(buf_.size()) - n;
    for (long i = 0; i < n; ++i) {
        float r = 1.f - static_cast<float>(i + 1) / static_cast<float>(n);
        buf_[static_cast<size_t>(from + i)] *= r * r;
    }
}

std::shared_ptr<const AudioClip> Synth::Build(std::string name) {
    return std::make_shared<AudioClip>(std::move(name), rate_, std::move(buf_));
}

}  // namespace engine
