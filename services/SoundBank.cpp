#include "services/SoundBank.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/platform/ParallelFor.h"
#include "services/GameMusic.h"

using engine::Adsr;
using engine::FilterMode;
using engine::Synth;
using engine::SynthVoice;
using engine::Waveform;

namespace {

// What a recipe makes: the float samples of one effect.
using Samples = std::vector<float>;

float Note(float midi) {
    return Synth::NoteFrequency(midi);
}

// A soft bell: sine carrier with a decaying sine modulator an octave up.
SynthVoice Bell(float start, float midi, float gain, float ring = 0.6f, float brightness = 2.f) {
    return {.wave = Waveform::Sine,
            .start = start,
            .hold = ring,
            .envelope = {.attack = 0.003f, .decay = ring, .sustain = 0, .release = ring * 0.6f},
            .gain = gain,
            .frequency = Note(midi),
            .modRatio = 2,
            .modIndex = brightness,
            .modDecay = 5};
}

// A quick rising or falling sine chirp: a bubble, a UI blip.
SynthVoice Chirp(float start, float from, float to, float length, float gain) {
    return {.wave = Waveform::Sine,
            .start = start,
            .hold = length * 0.4f,
            .envelope = {.attack = 0.002f,
                         .decay = length * 0.4f,
                         .sustain = 0.5f,
                         .release = length * 0.6f},
            .gain = gain,
            .frequency = from,
            .frequencyEnd = to};
}

// Filtered noise with a sweeping cutoff: whooshes, rushes, crunches.
SynthVoice Rush(float start, float hold, Adsr env, float gain, FilterMode mode, float cutoff,
                float cutoffEnd, float q, uint32_t seed) {
    return {.wave = Waveform::Noise,
            .start = start,
            .hold = hold,
            .envelope = env,
            .gain = gain,
            .filter = mode,
            .cutoff = cutoff,
            .cutoffEnd = cutoffEnd,
            .resonance = q,
            .seed = seed};
}

// What sets one dash timbre apart from another: how fast the whoosh opens, how high its band
// sweeps and how sharp it rings, the top of the zip, the air on top and the noise itself.
struct DashTimbre {
    float attack, sweepTop, resonance, zipTop, air;
    uint32_t seed;
};
// A dash about every second: a few close timbres, one picked at each dash, keep the most
// frequent sound of the game from repeating itself exactly. The first is the plain one. The
// noise seeds are picked so that, brought to one peak, all sound equally loud (within half a
// decibel): the mix stays as balanced whichever one plays.
constexpr DashTimbre kDashTimbreRecipes[SoundBank::kDashTimbres] = {
    {0.025f, 2600, 1.2f, 1500, 0.1f, 11},    // plain
    {0.019f, 3100, 1.15f, 1750, 0.14f, 31},  // brighter and snappier
    {0.032f, 2250, 1.f, 1320, 0.08f, 151},   // softer and darker
    {0.022f, 2450, 1.3f, 1600, 0.1f, 91},    // a touch more ringing
};

// The bright whoosh of a dash: a band of noise swept up, air on top and a rising zip.
Samples Dash(int rate, const DashTimbre& t) {
    Synth s(rate, 0.45f);
    s.Add(Rush(0, 0.1f, {.attack = t.attack, .decay = 0.2f, .sustain = 0.25f, .release = 0.3f},
               1.0f, FilterMode::Bandpass, 450, t.sweepTop, t.resonance, t.seed));
    s.Add(Rush(0.01f, 0.04f, {.attack = 0.01f, .decay = 0.05f, .sustain = 0.3f, .release = 0.12f},
               t.air, FilterMode::Highpass, 3000, 4500, 0.7f, t.seed + 1));
    s.Add({.wave = Waveform::Triangle,
           .start = 0,
           .hold = 0.05f,
           .envelope = {.attack = 0.004f, .decay = 0.05f, .sustain = 0.4f, .release = 0.13f},
           .gain = 0.18f,
           .frequency = 420,
           .frequencyEnd = t.zipTop,
           .filter = FilterMode::Lowpass,
           .cutoff = 3000});
    s.Lowpass(5000);  // twice: a steeper slope keeps the hiss off the top of the whoosh
    s.Lowpass(5000);
    s.Normalize(0.85f);
    s.FadeOut(0.05f);
    return std::move(s.Samples());
}

// A soft rubbery bounce: a low sine that drops, its octave, and a touch of contact noise.
Samples Bump(int rate) {
    Synth s(rate, 0.3f);
    s.Add({.wave = Waveform::Sine,
           .hold = 0.1f,
           .envelope = {.attack = 0.003f, .decay = 0.12f, .sustain = 0.2f, .release = 0.16f},
           .gain = 0.8f,
           .frequency = 240,
           .frequencyEnd = 130});
    s.Add({.wave = Waveform::Sine,
           .hold = 0.04f,
           .envelope = {.attack = 0.002f, .decay = 0.05f, .sustain = 0.1f, .release = 0.08f},
           .gain = 0.22f,
           .frequency = 520,
           .frequencyEnd = 330});
    s.Add(Rush(0, 0.01f, {.attack = 0.001f, .decay = 0.01f, .sustain = 0.3f, .release = 0.03f},
               0.18f, FilterMode::Lowpass, 1800, 600, 0.7f, 21));
    s.Normalize(0.8f);
    s.FadeOut(0.03f);
    return std::move(s.Samples());
}

// The extra life: a rising major arpeggio of bells over a warm tone, with an echo.
Samples ExtraLife(int rate) {
    Synth s(rate, 1.6f);
    const float notes[] = {72, 76, 79, 84, 88};
    for (int i = 0; i < 5; ++i) s.Add(Bell(0.07f * static_cast<float>(i), notes[i], 0.3f, 0.55f));
    s.Add({.wave = Waveform::Sine,
           .hold = 0.5f,
           .envelope = {.attack = 0.05f, .decay = 0.4f, .sustain = 0.5f, .release = 0.5f},
           .gain = 0.18f,
           .frequency = Note(60),
           .vibratoRate = 5,
           .vibratoDepth = 0.003f});
    s.Echo(0.13f, 0.35f, 0.3f);
    s.Normalize(0.8f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// Starting a run: a rising swell of water into a two-note chime.
Samples StartGame(int rate) {
    Synth s(rate, 1.3f);
    s.Add(Rush(0, 0.3f, {.attack = 0.25f, .decay = 0.1f, .sustain = 0.8f, .release = 0.25f}, 0.5f,
               FilterMode::Bandpass, 300, 2600, 1.1f, 31));
    s.Add(Bell(0.3f, 79, 0.35f, 0.5f));
    s.Add(Bell(0.42f, 86, 0.35f, 0.6f));
    s.Echo(0.15f, 0.3f, 0.25f);
    s.Normalize(0.8f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A menu button: a short bubble blip upward.
Samples UiButton(int rate) {
    Synth s(rate, 0.12f);
    s.Add(Chirp(0, 700, 1500, 0.06f, 0.7f));
    s.Add(Chirp(0, 1400, 2600, 0.03f, 0.15f));
    s.Normalize(0.7f);
    s.FadeOut(0.02f);
    return std::move(s.Samples());
}

// Cancel / collapse: two blips falling.
Samples UiCancel(int rate) {
    Synth s(rate, 0.18f);
    s.Add(Chirp(0, 1200, 800, 0.06f, 0.6f));
    s.Add(Chirp(0.055f, 900, 520, 0.08f, 0.55f));
    s.Normalize(0.7f);
    s.FadeOut(0.02f);
    return std::move(s.Samples());
}

// Choosing an option or a look: a soft pluck with a round tone under it.
Samples UiSelect(int rate) {
    Synth s(rate, 0.4f);
    s.Add({.wave = Waveform::Pluck,
           .hold = 0.2f,
           .envelope = {.attack = 0.001f, .decay = 0.3f, .sustain = 0.6f, .release = 0.15f},
           .gain = 0.6f,
           .frequency = Note(88),
           .pluckDamping = 0.993f,
           .filter = FilterMode::Lowpass,
           .cutoff = 5000,
           .seed = 41});
    s.Add({.wave = Waveform::Sine,
           .hold = 0.05f,
           .envelope = {.attack = 0.003f, .decay = 0.1f, .sustain = 0.2f, .release = 0.15f},
           .gain = 0.3f,
           .frequency = Note(76)});
    s.Normalize(0.7f);
    s.FadeOut(0.05f);
    return std::move(s.Samples());
}

// The plankton's death: a wobbling tone sliding down, a soft splat and a low thud.
Samples Death(int rate) {
    Synth s(rate, 1.1f);
    s.Add({.wave = Waveform::Triangle,
           .hold = 0.6f,
           .envelope = {.attack = 0.01f, .decay = 0.3f, .sustain = 0.7f, .release = 0.4f},
           .gain = 0.6f,
           .frequency = 700,
           .frequencyEnd = 120,
           .vibratoRate = 9,
           .vibratoDepth = 0.05f,
           .filter = FilterMode::Lowpass,
           .cutoff = 2500,
           .cutoffEnd = 500});
    s.Add(Rush(0, 0.04f, {.attack = 0.002f, .decay = 0.08f, .sustain = 0.3f, .release = 0.15f},
               0.45f, FilterMode::Lowpass, 1500, 300, 0.8f, 51));
    s.Add({.wave = Waveform::Sine,
           .hold = 0.1f,
           .envelope = {.attack = 0.002f, .decay = 0.15f, .sustain = 0.3f, .release = 0.25f},
           .gain = 0.6f,
           .frequency = 110,
           .frequencyEnd = 45});
    s.Normalize(0.85f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A predator charging: a growl rising under a rush of water.
Samples Predator(int rate) {
    Synth s(rate, 1.0f);
    s.Add({.wave = Waveform::Saw,
           .hold = 0.6f,
           .envelope = {.attack = 0.08f, .decay = 0.3f, .sustain = 0.8f, .release = 0.3f},
           .gain = 0.5f,
           .frequency = 55,
           .frequencyEnd = 95,
           .vibratoRate = 11,
           .vibratoDepth = 0.04f,
           .filter = FilterMode::Lowpass,
           .cutoff = 300,
           .cutoffEnd = 1400,
           .resonance = 2});
    s.Add(Rush(0, 0.55f, {.attack = 0.2f, .decay = 0.2f, .sustain = 0.8f, .release = 0.35f}, 0.4f,
               FilterMode::Bandpass, 250, 1600, 1.4f, 61));
    s.Saturate(1.5f);
    s.Normalize(0.8f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A new badge: three quick bright bells and a shimmer.
Samples BadgeNotification(int rate) {
    Synth s(rate, 1.3f);
    const float notes[] = {79, 84, 88};
    for (int i = 0; i < 3; ++i)
        s.Add(Bell(0.08f * static_cast<float>(i), notes[i], 0.35f, 0.5f, 1.6f));
    s.Add(Rush(0.16f, 0.2f, {.attack = 0.05f, .decay = 0.2f, .sustain = 0.4f, .release = 0.3f},
               0.025f, FilterMode::Highpass, 5000, 7000, 0.7f, 71));
    s.Echo(0.12f, 0.3f, 0.28f);
    s.Lowpass(7000);
    s.Normalize(0.75f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A challenge done: a plucked "ding-ding" a fourth apart.
Samples ChallengeNotification(int rate) {
    Synth s(rate, 1.1f);
    const float notes[] = {81, 86};
    for (int i = 0; i < 2; ++i) {
        float at = 0.11f * static_cast<float>(i);
        s.Add({.wave = Waveform::Pluck,
               .start = at,
               .hold = 0.4f,
               .envelope = {.attack = 0.001f, .decay = 0.5f, .sustain = 0.5f, .release = 0.3f},
               .gain = 0.55f,
               .frequency = Note(notes[i]),
               .pluckDamping = 0.997f,
               .seed = 81u + static_cast<uint32_t>(i)});
        s.Add(Bell(at, notes[i] - 12, 0.2f, 0.5f, 1.2f));
    }
    s.Echo(0.14f, 0.3f, 0.25f);
    s.Lowpass(7000);
    s.Normalize(0.75f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A rock breaking loose: grains of crunch over a falling rumble.
Samples RockBreak(int rate) {
    Synth s(rate, 0.9f);
    uint32_t r = 91;
    auto next = [&r] {
        r = r * 1664525u + 1013904223u;
        return static_cast<float>(r >> 8) / 16777216.f;
    };
    for (int i = 0; i < 9; ++i) {
        float at = 0.3f * next() * next();
        float cut = 600 + 1400 * next();
        s.Add(Rush(at, 0.01f + 0.03f * next(),
                   {.attack = 0.001f, .decay = 0.03f, .sustain = 0.4f, .release = 0.05f},
                   0.5f + 0.4f * next(), FilterMode::Lowpass, cut, cut * 0.5f, 1.2f,
                   92u + static_cast<uint32_t>(i)));
    }
    s.Add({.wave = Waveform::Sine,
           .hold = 0.15f,
           .envelope = {.attack = 0.005f, .decay = 0.3f, .sustain = 0.4f, .release = 0.45f},
           .gain = 0.6f,
           .frequency = 75,
           .frequencyEnd = 35});
    s.Add(Rush(0, 0.2f, {.attack = 0.01f, .decay = 0.3f, .sustain = 0.4f, .release = 0.45f}, 0.5f,
               FilterMode::Lowpass, 400, 120, 0.7f, 99));
    s.Normalize(0.85f);
    s.FadeOut(0.1f);
    return std::move(s.Samples());
}

// A gate passed: a soft boom with a tonal sparkle on top, so the climbing pitch is heard.
Samples GateExplosion(int rate) {
    Synth s(rate, 0.8f);
    s.Add({.wave = Waveform::Sine,
           .hold = 0.08f,
           .envelope = {.attack = 0.002f, .decay = 0.2f, .sustain = 0.3f, .release = 0.35f},
           .gain = 0.75f,
           .frequency = 160,
           .frequencyEnd = 45});
    s.Add(Rush(0, 0.05f, {.attack = 0.002f, .decay = 0.15f, .sustain = 0.3f, .release = 0.35f},
               0.55f, FilterMode::Lowpass, 3500, 250, 0.8f, 101));
    s.Add(Bell(0.005f, 81, 0.3f, 0.35f, 2.5f));
    s.Add(Bell(0.005f, 88, 0.15f, 0.3f, 1.5f));
    s.Normalize(0.85f);
    s.FadeOut(0.08f);
    return std::move(s.Samples());
}

// Challenge progress filling: an endlessly rising tone (octave partials that glide up one
// octave per loop under a fixed bell-shaped loudness), so the loop seems to climb for ever.
Samples Charging(int rate) {
    constexpr double kBase = 55, kSigma = 1.0, kCentre = 3.5;  // loudest near 600 Hz
    constexpr int kLow = -1, kHigh = 7;  // the partials at the ends are silent: no seam
    // A loop length over which every partial comes back to a whole cycle.
    const double period = 143 * std::numbers::ln2 / kBase;  // about 1.8 s
    Synth s(rate, static_cast<float>(period), true);
    std::vector<float>& out = s.Samples();
    const double n = static_cast<double>(out.size());
    double loud[kHigh - kLow + 1] = {}, octave[kHigh - kLow + 1] = {};
    for (int k = kLow; k <= kHigh; ++k) octave[k - kLow] = std::exp2(k);
    const double nyquist = 0.45 * rate, step = std::exp2(1 / n);
    double rise = 1;  // 2^x, kept up by multiplication
    for (size_t i = 0; i < out.size(); ++i, rise *= step) {
        const double x = static_cast<double>(i) / n;  // 0..1 through the loop
        if (i % 64 == 0)  // loudness moves slowly: once per 64 samples is plenty
            for (int k = kLow; k <= kHigh; ++k) {
                const double d = k + x - kCentre;
                // Partials fade out before they reach the top of the band (no aliasing).
                const double f = kBase * octave[k - kLow] * rise;
                const double top = std::clamp((nyquist - f) / (0.1 * rate), 0.0, 1.0);
                loud[k - kLow] = top * std::exp(-d * d / (2 * kSigma * kSigma));
            }
        // Phase of a glide from f to 2f over the period: f T (2^x - 1) / ln 2.
        const double base = kBase * period * (rise - 1) / std::numbers::ln2;
        double sum = 0;
        for (int k = kLow; k <= kHigh; ++k)
            sum += loud[k - kLow] * Synth::Sine(base * octave[k - kLow]);
        // A gentle pulse, a whole number of times per loop.
        const double pulse = 0.8 + 0.2 * Synth::Sine(12 * x + 0.25);
        out[i] = static_cast<float>(sum * pulse);
    }
    s.Normalize(0.6f);
    return std::move(s.Samples());
}

// The challenge level up: a fast rising arpeggio of plucks into a ringing chord.
Samples LevelUp(int rate) {
    Synth s(rate, 1.8f);
    const float notes[] = {72, 76, 79, 84, 88, 91, 96};
    for (int i = 0; i < 7; ++i)
        s.Add({.wave = Waveform::Pluck,
               .start = 0.055f * static_cast<float>(i),
               .hold = 0.3f,
               .envelope = {.attack = 0.001f, .decay = 0.3f, .sustain = 0.5f, .release = 0.25f},
               .gain = 0.4f,
               .frequency = Note(notes[i]),
               .pluckDamping = 0.996f,
               .seed = 111u + static_cast<uint32_t>(i)});
    for (float n : {84.f, 88.f, 91.f}) s.Add(Bell(0.38f, n, 0.22f, 0.8f, 1.4f));
    s.Add(Rush(0.38f, 0.3f, {.attack = 0.05f, .decay = 0.3f, .sustain = 0.4f, .release = 0.5f},
               0.02f, FilterMode::Highpass, 5000, 7000, 0.7f, 121));
    s.Echo(0.11f, 0.35f, 0.3f);
    s.Lowpass(6500);
    s.Normalize(0.8f);
    s.FadeOut(0.15f);
    return std::move(s.Samples());
}

// An effect made now by `make`, which the clip keeps: once an output holds the effect's samples
// the clip lets its own copy go, and makes the same samples again should they be asked for.
template <class Make>
SoundBank::Clip Effect(const char* name, int rate, Make make) {
    return engine::AudioClip::Remakeable(name, rate, make(),
                                         [make](std::vector<float>& out) { out = make(); });
}

}  // namespace

SoundBank SoundBank::Make(int sampleRate) {
    SoundBank b;
    const int musicRate = sampleRate / 2;
    b.gameplayMusic = GameMusic::Gameplay(musicRate);
    b.menuMusic = GameMusic::Menu(musicRate);
    b.bubbles = GameMusic::Bubbles(musicRate);
    // The effects are independent recipes: they are made side by side on the machine's cores
    // (each into its own slot, so the bank is the same on any machine).
    struct Recipe {
        Clip SoundBank::*slot;
        const char* name;
        Samples (*make)(int rate);
        bool halfRate;  // soft sines: half the rate is plenty
    };
    static constexpr Recipe kEffects[] = {
        {&SoundBank::bump, "bump", Bump, false},
        {&SoundBank::extraLife, "extraLife", ExtraLife, false},
        {&SoundBank::startGame, "startGame", StartGame, false},
        {&SoundBank::uiButton, "uiButton", UiButton, false},
        {&SoundBank::uiCancel, "uiCancel", UiCancel, false},
        {&SoundBank::death, "death", Death, false},
        {&SoundBank::predator, "predator", Predator, false},
        {&SoundBank::badgeNotification, "badgeNotification", BadgeNotification, false},
        {&SoundBank::rockBreak, "rockBreak", RockBreak, false},
        {&SoundBank::gateExplosion, "gateExplosion", GateExplosion, false},
        {&SoundBank::charging, "charging", Charging, true},
        {&SoundBank::levelUp, "levelUp", LevelUp, false},
        {&SoundBank::challengeNotification, "challengeNotification", ChallengeNotification, false},
        {&SoundBank::uiSelect, "uiSelect", UiSelect, false},
    };
    // The dash's timbres come after the table, in the same run over the cores.
    engine::ParallelFor(std::size(kEffects) + kDashTimbres, [&](size_t i) {
        if (i >= std::size(kEffects)) {
            const DashTimbre& t = kDashTimbreRecipes[i - std::size(kEffects)];
            b.dashTimbres[i - std::size(kEffects)] =
                Effect("dash", sampleRate, [sampleRate, &t] { return Dash(sampleRate, t); });
            return;
        }
        const Recipe& r = kEffects[i];
        const int rate = r.halfRate ? musicRate : sampleRate;
        b.*(r.slot) = Effect(r.name, rate, [rate, make = r.make] { return make(rate); });
    });
    b.dash = b.dashTimbres[0];
    // The tunes are made on the audio's background thread, the menu's first (it is heard a
    // few seconds after start-up); a frame never waits for them.
    for (const Clip& tune : {b.menuMusic, b.gameplayMusic, b.bubbles}) tune->PrepareInBackground();
    return b;
}

const SoundBank& SoundBank::Shared() {
    static const SoundBank bank = Make();
    return bank;
}
