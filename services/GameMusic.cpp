#include "services/GameMusic.h"

#include <cmath>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

using engine::FilterMode;
using engine::Synth;
using engine::SynthVoice;
using engine::Waveform;

namespace {

// --- Instruments: a note (MIDI number, seconds held) as a voice at gain 1 ---

SynthVoice Pad(float midi, float hold) {
    return {.wave = Waveform::Sine,
            .hold = hold,
            .envelope = {.attack = 1.1f, .decay = 1.0f, .sustain = 0.8f, .release = 1.5f},
            .gain = 1,
            .frequency = Synth::NoteFrequency(midi),
            .vibratoRate = 4.5f,
            .vibratoDepth = 0.0025f,
            .modRatio = 1,
            .modIndex = 0.6f};
}

// A warm electric-piano tone: the modulator's depth fades, the tone rounds off.
SynthVoice Keys(float midi, float hold) {
    return {.wave = Waveform::Sine,
            .hold = hold,
            .envelope = {.attack = 0.006f, .decay = 1.2f, .sustain = 0.3f, .release = 0.8f},
            .gain = 1,
            .frequency = Synth::NoteFrequency(midi),
            .modRatio = 1,
            .modIndex = 1.6f,
            .modDecay = 2.5f};
}

SynthVoice Pluck(float midi, float hold) {
    return {.wave = Waveform::Pluck,
            .hold = hold,
            .envelope = {.attack = 0.001f, .decay = 0.4f, .sustain = 0.5f, .release = 0.25f},
            .gain = 1,
            .frequency = Synth::NoteFrequency(midi),
            .pluckDamping = 0.995f,
            .filter = FilterMode::Lowpass,
            .cutoff = 4500,
            .seed = 7};
}

SynthVoice RoundBass(float midi, float hold) {
    return {.wave = Waveform::Sine,
            .hold = hold,
            .envelope = {.attack = 0.02f, .decay = 0.6f, .sustain = 0.5f, .release = 0.4f},
            .gain = 1,
            .frequency = Synth::NoteFrequency(midi),
            .modRatio = 1,
            .modIndex = 0.8f,
            .modDecay = 1.5f};
}

SynthVoice PluckBass(float midi, float hold) {
    return {.wave = Waveform::Saw,
            .hold = hold,
            .envelope = {.attack = 0.003f, .decay = 0.15f, .sustain = 0.35f, .release = 0.08f},
            .gain = 1,
            .frequency = Synth::NoteFrequency(midi),
            .filter = FilterMode::Lowpass,
            .cutoff = 900,
            .cutoffEnd = 300,
            .resonance = 1.2f};
}

SynthVoice Kick(float, float) {
    return {.wave = Waveform::Sine,
            .hold = 0.12f,
            .envelope = {.attack = 0.001f, .decay = 0.2f, .sustain = 0, .release = 0.15f},
            .gain = 1,
            .frequency = 140,
            .frequencyEnd = 42};
}

SynthVoice Clap(float, float) {
    return {.wave = Waveform::Noise,
            .hold = 0.02f,
            .envelope = {.attack = 0.001f, .decay = 0.06f, .sustain = 0.2f, .release = 0.1f},
            .gain = 1,
            .filter = FilterMode::Bandpass,
            .cutoff = 1700,
            .resonance = 0.9f,
            .seed = 5};
}

SynthVoice Hat(float, float) {
    return {.wave = Waveform::Noise,
            .hold = 0.008f,
            .envelope = {.attack = 0.001f, .decay = 0.02f, .sustain = 0.3f, .release = 0.04f},
            .gain = 1,
            .filter = FilterMode::Highpass,
            .cutoff = 6000,
            .seed = 3};
}

using Instrument = SynthVoice (*)(float midi, float hold);

// Renders each distinct note once and stamps copies: a tune repeats its notes a lot. The
// notes are gathered first and then rendered one distinct note at a time, so only one
// rendered note is held while the tune is mixed (the long pad chords of a tune held all at
// once came to megabytes). Distinct notes are mixed in the order they first appear, so the
// same score always adds up the same way. The tune is mixed into the clip's own buffer.
class Score {
public:
    Score(int rate, float beat, std::vector<float>& into)
        : beat_(beat), synth_(rate, std::move(into), true) {}

    // Plays a note at a beat, held for some beats.
    void Note(Instrument inst, float atBeat, float midi, float beats, float gain) {
        const float hold = beats * beat_;
        auto key = std::make_tuple(reinterpret_cast<uintptr_t>(inst), std::lround(midi * 100.f),
                                   std::lround(hold * 1000.f));
        auto [it, fresh] = index_.try_emplace(key, notes_.size());
        if (fresh) notes_.push_back({inst, midi, hold, {}});
        notes_[it->second].plays.push_back({atBeat * beat_, gain});
    }
    // Mixes every note placed so far; the effects that follow work on the mix.
    Synth& Mix() {
        for (const Distinct& n : notes_) {
            const std::vector<float> sound =
                Synth::Render(synth_.SampleRate(), n.inst(n.midi, n.hold));
            for (const Play& p : n.plays) synth_.Stamp(sound, p.at, p.gain);
        }
        notes_.clear();
        index_.clear();
        return synth_;
    }
    std::vector<float>& Samples() { return synth_.Samples(); }

private:
    struct Play {
        float at, gain;  // seconds, gain
    };
    struct Distinct {
        Instrument inst;
        float midi, hold;
        std::vector<Play> plays;
    };
    float beat_;
    Synth synth_;
    std::vector<Distinct> notes_;  // in the order they first appear
    std::map<std::tuple<uintptr_t, long, long>, size_t> index_;
};

// Four-note chords by bar.
struct Chord {
    float root;  // bass note
    float notes[4];
};

// --- The menu tune: 72 beats a minute, 8 bars, calm ---

constexpr float kMenuBeat = 60.f / 72.f;
constexpr int kMenuBeats = 32;

void ComposeMenu(Score& sc) {
    const Chord bars[8] = {
        {41, {53, 57, 60, 64}},  // Fmaj7
        {43, {55, 59, 62, 64}},  // G6
        {40, {52, 55, 59, 62}},  // Em7
        {45, {57, 60, 64, 67}},  // Am7
        {41, {53, 57, 60, 64}},  // Fmaj7
        {43, {55, 59, 62, 64}},  // G6
        {48, {60, 64, 67, 71}},  // Cmaj7
        {45, {57, 60, 64, 67}},  // Am7
    };
    for (int b = 0; b < 8; ++b) {
        const float at = 4.f * static_cast<float>(b);
        for (float n : bars[b].notes) sc.Note(Pad, at, n, 4, 0.085f);
        sc.Note(RoundBass, at, bars[b].root, 2, 0.3f);
        sc.Note(RoundBass, at + 2, bars[b].root, 2, 0.22f);
        // Plucked chord tones: quarters in the first half, eighths in the second.
        const int steps = b < 4 ? 4 : 8;
        const int order[8] = {0, 2, 3, 1, 2, 3, 1, 2};
        for (int i = 0; i < steps; ++i) {
            float step = 4.f / static_cast<float>(steps);
            sc.Note(Pluck, at + step * static_cast<float>(i), bars[b].notes[order[i]] + 12, step,
                    0.07f);
        }
    }
    // The melody: beat, note, length in beats (C major pentatonic around C5).
    const float melody[][3] = {
        {0, 76, 2},        {2.5f, 72, 1.5f},  {4, 74, 1},  {5, 79, 2},  {7, 76, 1},
        {8, 71, 3},        {11.5f, 74, 0.5f}, {12, 72, 2}, {14, 69, 2}, {16, 81, 1.5f},
        {17.5f, 79, 0.5f}, {18, 76, 2},       {20, 74, 1}, {21, 76, 1}, {22, 79, 2},
        {24, 79, 1.5f},    {25.5f, 76, 0.5f}, {26, 72, 2}, {28, 76, 2}, {30, 72, 1},
        {31, 74, 1},
    };
    for (const auto& m : melody) sc.Note(Keys, m[0], m[1], m[2], 0.2f);
    Synth& s = sc.Mix();
    s.Echo(kMenuBeat * 0.75f, 0.35f, 0.22f);
    s.Lowpass(6000);
    s.Normalize(0.55f);
}

// --- The gameplay tune: 100 beats a minute, 8 bars ---

constexpr float kPlayBeat = 0.6f;
constexpr int kPlayBeats = 32;

void ComposeGameplay(Score& sc) {
    const Chord bars[8] = {
        {45, {57, 60, 64, 67}},  // Am7
        {41, {53, 57, 60, 64}},  // Fmaj7
        {48, {55, 60, 64, 67}},  // C
        {43, {55, 59, 62, 67}},  // G
        {45, {57, 60, 64, 67}},  // Am7
        {41, {53, 57, 60, 64}},  // Fmaj7
        {48, {55, 60, 64, 67}},  // C
        {40, {56, 59, 62, 64}},  // E7: leads back to Am
    };
    for (int b = 0; b < 8; ++b) {
        const float at = 4.f * static_cast<float>(b);
        const Chord& c = bars[b];
        // Drums: kick on 1 and 3 (and a push before the next bar every fourth), clap on 2
        // and 4, hats on the off-beats.
        sc.Note(Kick, at, 0, 0, 0.5f);
        sc.Note(Kick, at + 2, 0, 0, 0.45f);
        if (b % 4 == 3) sc.Note(Kick, at + 3.5f, 0, 0, 0.35f);
        sc.Note(Clap, at + 1, 0, 0, 0.16f);
        sc.Note(Clap, at + 3, 0, 0, 0.16f);
        for (int i = 0; i < 4; ++i) sc.Note(Hat, at + static_cast<float>(i) + 0.5f, 0, 0, 0.06f);
        // Bass in eighths: root, root, octave, root, fifth, root, octave, fifth.
        const float bass[8] = {0, 0, 12, 0, 7, 0, 12, 7};
        for (int i = 0; i < 8; ++i)
            sc.Note(PluckBass, at + 0.5f * static_cast<float>(i), c.root + bass[i], 0.4f, 0.2f);
        // The arpeggio in sixteenths, up and down two octaves of the chord.
        const int up[8] = {0, 1, 2, 3, 2, 1, 2, 3};
        for (int i = 0; i < 16; ++i) {
            float n = c.notes[up[i % 8]] + (i >= 8 ? 12.f : 0.f);
            sc.Note(Pluck, at + 0.25f * static_cast<float>(i), n, 0.25f,
                    i % 4 == 0 ? 0.11f : 0.08f);
        }
        for (float n : c.notes) sc.Note(Pad, at, n, 4, 0.035f);
    }
    // The melody of the second half (A minor pentatonic).
    const float melody[][3] = {
        {16, 76, 1.5f},    {17.5f, 74, 0.5f}, {18, 72, 1}, {19, 69, 1}, {20, 72, 1.5f},
        {21.5f, 74, 0.5f}, {22, 76, 2},       {24, 79, 1}, {25, 76, 1}, {26, 74, 1},
        {27, 72, 1},       {28, 71, 2},       {30, 74, 1}, {31, 76, 1},
    };
    for (const auto& m : melody) sc.Note(Keys, m[0], m[1], m[2], 0.17f);
    Synth& s = sc.Mix();
    s.Echo(kPlayBeat * 0.75f, 0.3f, 0.18f);
    s.Highpass(30);
    s.Normalize(1);
    s.Saturate(1.4f);  // rounds the drum peaks off so the tune sits fuller at the same peak
    s.Normalize(0.6f);
}

// --- Ambient bubbles: an 8 s loop ---

constexpr float kBubblesLength = 8;

void ComposeBubbles(Synth& s) {
    uint32_t r = 2024;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.f;
    };
    // The water: a low murmur whose tail wraps onto its own soft start.
    s.Add({.wave = Waveform::Noise,
           .hold = kBubblesLength,
           .envelope = {.attack = 0.6f, .decay = 0.1f, .sustain = 1, .release = 0.6f},
           .gain = 0.12f,
           .filter = FilterMode::Lowpass,
           .cutoff = 320,
           .resonance = 0.6f,
           .seed = 77});
    // Bubbles, sometimes in little strings of three.
    float t = 0.1f;
    while (t < kBubblesLength) {
        const int count = next() < 0.3f ? 3 : 1;
        for (int i = 0; i < count; ++i) {
            const float f = 300 + 800 * next();
            const float len = 0.025f + 0.06f * next();
            s.Add({.wave = Waveform::Sine,
                   .start = t + 0.07f * static_cast<float>(i),
                   .hold = len * 0.3f,
                   .envelope = {.attack = 0.002f,
                                .decay = len * 0.5f,
                                .sustain = 0.3f,
                                .release = len * 0.7f},
                   .gain = 0.12f + 0.2f * next(),
                   .frequency = f,
                   .frequencyEnd = f * (1.5f + 0.7f * next())});
        }
        t += 0.15f + 0.45f * next();
    }
    s.Normalize(0.5f);
}

// A deferred clip whose tune is composed straight into the clip's buffer (sized and zeroed
// by the clip), so no second copy of a whole tune is ever held.
template <class Compose>
GameMusic::Clip Deferred(const char* name, int rate, float seconds, Compose compose) {
    const int count = static_cast<int>(std::llround(static_cast<double>(seconds) * rate));
    return engine::AudioClip::Deferred(
        name, rate, count, [rate, compose](std::vector<float>& out) { compose(rate, out); });
}

}  // namespace

GameMusic::Clip GameMusic::Menu(int sampleRate) {
    return Deferred("menuMusic", sampleRate, kMenuBeat * kMenuBeats,
                    [](int rate, std::vector<float>& out) {
                        Score sc(rate, kMenuBeat, out);
                        ComposeMenu(sc);
                        out = std::move(sc.Samples());
                    });
}

GameMusic::Clip GameMusic::Gameplay(int sampleRate) {
    return Deferred("gameplayMusic", sampleRate, kPlayBeat * kPlayBeats,
                    [](int rate, std::vector<float>& out) {
                        Score sc(rate, kPlayBeat, out);
                        ComposeGameplay(sc);
                        out = std::move(sc.Samples());
                    });
}

GameMusic::Clip GameMusic::Bubbles(int sampleRate) {
    return Deferred("bubbles", sampleRate, kBubblesLength, [](int rate, std::vector<float>& out) {
        Synth s(rate, std::move(out), true);
        ComposeBubbles(s);
        out = std::move(s.Samples());
    });
}
