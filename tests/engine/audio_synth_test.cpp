// The synthesizer and clips: sounds begin and end in silence (no clicks), glides and plucks
// sound at the pitches asked, loops have no seam, the same recipe gives the same sound, and a
// clip that gave its samples up makes the same ones again.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;
using engine::AudioClip;
using engine::FilterMode;
using engine::Synth;
using engine::SynthVoice;
using engine::Waveform;

namespace {

SynthVoice Tone(Waveform wave, float hz) {
    return {.wave = wave,
            .hold = 0.3f,
            .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 0.6f, .release = 0.2f},
            .gain = 0.5f,
            .frequency = hz,
            .seed = 9};
}

TEST(Synth, EveryWaveBeginsAndEndsInSilenceAndStaysInRange) {
    for (Waveform w : {Waveform::Sine, Waveform::Triangle, Waveform::Saw, Waveform::Square,
                       Waveform::Noise, Waveform::Pluck}) {
        std::vector<float> v = Synth::Render(kRate, Tone(w, 330));
        ASSERT_EQ(v.size(), static_cast<size_t>(0.5 * kRate)) << static_cast<int>(w);
        EXPECT_LT(std::abs(v.front()), 0.01f) << static_cast<int>(w);
        EXPECT_LT(Peak(v, v.size() - 50, v.size()), 0.002f) << static_cast<int>(w);
        EXPECT_GT(Rms(v, 0, static_cast<size_t>(0.3 * kRate)), 0.03) << static_cast<int>(w);
        EXPECT_LE(Peak(v, 0, v.size()), 1.f) << static_cast<int>(w);
    }
}

TEST(Synth, TonesAndPlucksSoundAtTheirNote) {
    struct Case {
        Waveform wave;
        float midi;
    } cases[] = {{Waveform::Sine, 69},  {Waveform::Saw, 57},   {Waveform::Square, 64},
                 {Waveform::Pluck, 69}, {Waveform::Pluck, 81}, {Waveform::Pluck, 52}};
    for (const Case& c : cases) {
        const double hz = Synth::NoteFrequency(c.midi);
        std::vector<float> v = Synth::Render(kRate, Tone(c.wave, static_cast<float>(hz)));
        // Within 5 cents: an out-of-tune pluck would sour every chord of the tunes.
        EXPECT_NEAR(Pitch(v, 2000, 12000), hz, hz * 0.003)
            << static_cast<int>(c.wave) << " " << c.midi;
    }
    EXPECT_FLOAT_EQ(Synth::NoteFrequency(69), 440.f);
    EXPECT_NEAR(Synth::NoteFrequency(60), 261.63f, 0.01f);
}

TEST(Synth, AGlideMovesFromItsFirstToItsLastFrequency) {
    SynthVoice up{.hold = 1.f,
                  .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 1, .release = 0.f},
                  .frequency = 200,
                  .frequencyEnd = 800};
    std::vector<float> v = Synth::Render(kRate, up);
    EXPECT_NEAR(Pitch(v, 0, 4410), 200 * std::pow(4.0, 0.05), 8);
    EXPECT_NEAR(Pitch(v, v.size() - 4410, v.size()), 800 / std::pow(4.0, 0.05), 20);
}

TEST(Synth, SteadyFrequencyModulationFromItsTableMatchesTheDirectWay) {
    // A steady depth at a whole ratio is read from a one-period table; a depth that decays
    // (however slowly) is computed sample by sample. Both must give the same tone.
    for (float ratio : {1.f, 2.f, 3.f}) {
        SynthVoice table{.hold = 0.3f,
                         .frequency = 330,
                         .vibratoRate = 5,
                         .vibratoDepth = 0.01f,
                         .modRatio = ratio,
                         .modIndex = 1.5f};
        SynthVoice direct = table;
        direct.modDecay = 1e-6f;
        std::vector<float> a = Synth::Render(kRate, table), b = Synth::Render(kRate, direct);
        ASSERT_EQ(a.size(), b.size());
        float worst = 0;
        for (size_t i = 0; i < a.size(); ++i) worst = std::max(worst, std::abs(a[i] - b[i]));
        EXPECT_LT(worst, 2e-3f) << ratio;
        EXPECT_GT(Rms(a, 0, a.size()), 0.1) << ratio;
    }
}

TEST(Synth, TheEnvelopePeaksAfterTheAttackAndSettlesOnTheSustain) {
    SynthVoice v{.hold = 1.f,
                 .envelope = {.attack = 0.1f, .decay = 0.2f, .sustain = 0.5f, .release = 0.2f},
                 .gain = 1,
                 .frequency = 441};
    std::vector<float> s = Synth::Render(kRate, v);
    auto at = [&](double t) {
        return Peak(s, static_cast<size_t>(t * kRate), static_cast<size_t>(t * kRate) + 200);
    };
    EXPECT_LT(at(0.01), 0.3f);
    EXPECT_NEAR(at(0.1), 1.f, 0.02f);
    EXPECT_NEAR(at(0.6), 0.5f, 0.02f);
    EXPECT_NEAR(at(1.1), 0.5f * 0.25f, 0.03f);  // half way through the release
}

TEST(Synth, ALoopWrapsWhatRingsPastItsEnd) {
    Synth loop(kRate, 1.f, true);
    loop.Add({.start = 0.9f,
              .hold = 0.2f,
              .envelope = {.attack = 0.01f, .decay = 0.1f, .sustain = 1, .release = 0.05f},
              .frequency = 441});
    std::vector<float>& s = loop.Samples();
    EXPECT_GT(Rms(s, 0, 4410), 0.2);  // the 0.15 s that did not fit sound at the start
    EXPECT_EQ(Peak(s, 8000, 39000), 0.f);
    // A buffer that does not loop cuts the tail instead.
    Synth once(kRate, 1.f);
    once.Add({.start = 0.9f, .hold = 0.2f, .frequency = 441});
    EXPECT_EQ(Peak(once.Samples(), 0, 39000), 0.f);
}

TEST(Synth, EchoesAndFiltersOfALoopHaveNoSeam) {
    Synth loop(kRate, 0.5f, true);
    loop.Add({.wave = Waveform::Noise,
              .hold = 0.5f,
              .envelope = {.attack = 0.05f, .decay = 0.1f, .sustain = 1, .release = 0.05f},
              .seed = 4});
    loop.Echo(0.2f, 0.5f, 0.5f);
    loop.Lowpass(300);
    std::vector<float>& s = loop.Samples();
    // A lowpassed signal moves little from one sample to the next, across the seam too.
    float worst = 0;
    for (size_t i = 1; i < s.size(); ++i) worst = std::max(worst, std::abs(s[i] - s[i - 1]));
    EXPECT_LT(std::abs(s.front() - s.back()), worst * 1.5f);
}

// Echoes are made in place; they must sum exactly as a pass of the whole dry sound per echo
// does, around the seam of a loop too, also when an echo comes round the loop more than once.
TEST(Synth, EchoesAreTheDrySoundMovedAndSummedTapByTap) {
    struct Case {
        float seconds, delay, feedback, mix;
        bool loop;
    };
    const Case cases[] = {
        {0.5f, 0.1f, 0.5f, 0.4f, false},    // echoes past the end are cut
        {0.5f, 0.1f, 0.5f, 0.4f, true},     // they come round from the end
        {0.05f, 0.02f, 0.9f, 0.9f, true},   // several times round, some taps on the seam
        {0.05f, 0.05f, 0.8f, 0.7f, true},   // every tap a whole loop: the sound onto itself
        {0.05f, 0.08f, 0.5f, 0.5f, false},  // the first echo already past the end
    };
    const int rate = 1000;
    for (const Case& c : cases) {
        Synth synth(rate, c.seconds, c.loop);
        std::vector<float>& s = synth.Samples();
        for (size_t i = 0; i < s.size(); ++i)
            s[i] =
                std::sin(static_cast<float>(i) * 0.37f) * (0.2f + 0.001f * static_cast<float>(i));
        // The sum, one pass of the dry sound per echo.
        const std::vector<float> dry = s;
        std::vector<float> want = dry;
        const long size = static_cast<long>(dry.size());
        const long d = std::lround(static_cast<double>(c.delay) * rate);
        float g = c.mix;
        for (long tap = d; g > 0.01f && tap < 60L * rate;
             tap += d, g *= std::min(c.feedback, 0.95f)) {
            if (!c.loop && tap >= size) break;
            for (long i = 0; i < size; ++i) {
                long to = i + tap % size;
                if (to >= size) {
                    if (!c.loop) continue;
                    to -= size;
                }
                want[static_cast<size_t>(to)] += dry[static_cast<size_t>(i)] * g;
            }
        }
        synth.Echo(c.delay, c.feedback, c.mix);
        EXPECT_EQ(s, want) << "seconds " << c.seconds << " delay " << c.delay << " loop " << c.loop;
    }
}

TEST(Synth, TheSameRecipeGivesTheSameSound) {
    auto make = [] {
        Synth s(kRate, 0.5f);
        s.Add(Tone(Waveform::Noise, 0));
        s.Add({.wave = Waveform::Pluck,
               .hold = 0.2f,
               .frequency = 500,
               .filter = FilterMode::Bandpass,
               .cutoff = 400,
               .cutoffEnd = 3000,
               .seed = 3});
        s.Echo(0.1f, 0.4f, 0.3f);
        s.Normalize(0.8f);
        return s.Samples();
    };
    std::vector<float> a = make();
    EXPECT_EQ(a, make());
    EXPECT_NEAR(Peak(a, 0, a.size()), 0.8f, 1e-6f);
}

TEST(Synth, StrangeSettingsGiveSilenceOrSoundButNeverGarbage) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    SynthVoice cases[] = {
        {.hold = -1},
        {.hold = 0.1f, .gain = nan},
        {.hold = 0.1f, .frequency = 0},
        {.hold = 0.1f, .frequency = 1e9f},
        {.hold = 0.1f, .envelope = {.attack = -1, .decay = -1, .sustain = 7, .release = -1}},
        {.wave = Waveform::Pluck, .hold = 0.1f, .frequency = 1e6f, .pluckDamping = 3},
        {.hold = 0.1f, .filter = FilterMode::Lowpass, .cutoff = -5, .resonance = 0},
    };
    for (const SynthVoice& v : cases) {
        Synth s(kRate, 0.3f);
        s.Add(v);
        s.Stamp(std::vector<float>(100, 0.1f), -1.f);
        s.Stamp(std::vector<float>(100, 0.1f), nan);
        for (float x : s.Samples()) ASSERT_TRUE(std::isfinite(x));
    }
    EXPECT_EQ(Synth(kRate, nan).SampleCount(), 0);
    EXPECT_EQ(Synth(kRate, -3).SampleCount(), 0);
}

TEST(AudioClip, ADeferredClipIsMadeOnFirstUseAtTheLengthItAnnounced) {
    int calls = 0;
    auto clip = AudioClip::Deferred("tune", 22050, 22050, [&calls](std::vector<float>& out) {
        ++calls;
        out.assign(100, 2.f);  // wrong length and out of range: the clip mends both
    });
    EXPECT_FALSE(clip->Ready());
    EXPECT_EQ(clip->SampleCount(), 22050);
    EXPECT_FLOAT_EQ(clip->Length(), 1.f);
    EXPECT_EQ(calls, 0);
    clip->Prepare();
    EXPECT_TRUE(clip->Ready());
    ASSERT_EQ(clip->Pcm()->size(), 22050u);
    EXPECT_EQ(clip->SampleAt(0), 1.f);
    EXPECT_EQ(clip->SampleAt(200), 0.f);
    (void)clip->Pcm();
    EXPECT_EQ(calls, 1);
}

TEST(AudioClip, ALongClipKeepsEverySampleAcrossTheChunksItIsConvertedIn) {
    // Converted a chunk at a time, the float pages read handed back as it goes: every sample
    // must come out as converting it alone would, bad ones mended, chunk seams included.
    constexpr int kCount = 100'003;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    auto value = [nan](int i) {
        if (i == 16'383 || i == 65'536) return nan;
        if (i == 16'384 || i == 99'999) return 1.5f;
        return static_cast<float>((i * 7919) % 2001 - 1000) / 1000.f;
    };
    auto clip = AudioClip::Deferred("long", 22050, kCount, [&](std::vector<float>& out) {
        for (int i = 0; i < kCount; ++i) out[static_cast<size_t>(i)] = value(i);
    });
    const AudioClip::Samples samples = clip->Pcm();
    const std::vector<int16_t>& pcm = *samples;
    ASSERT_EQ(pcm.size(), static_cast<size_t>(kCount));
    for (int i = 0; i < kCount; ++i) {
        const float x = value(i);
        const float kept = std::isfinite(x) ? std::clamp(x, -1.f, 1.f) : 0.f;
        ASSERT_EQ(pcm[static_cast<size_t>(i)], static_cast<int16_t>(std::lround(kept * 32767.f)))
            << "sample " << i;
    }
}

TEST(AudioClip, SamplesAreKeptFiniteAndInRange) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    AudioClip c("bad", kRate, {0.5f, nan, 3.f, -7.f, std::numeric_limits<float>::infinity()});
    EXPECT_EQ(*c.Pcm(), (std::vector<int16_t>{16384, 0, 32767, -32767, 0}));
    EXPECT_NE(c.Id(), AudioClip("other", kRate, {}).Id());
    EXPECT_EQ(AudioClip("rate", -5, {}).SampleRate(), 1000);
}

}  // namespace

// A clip that keeps its recipe lets its own copy go when an output holds one (OpenAL's
// buffer), and whoever reads it later gets the very same samples made again.
namespace {

// A recipe of noise from a fixed seed that counts how often it ran (any sample made
// differently shows).
struct CountedNoise {
    std::shared_ptr<std::atomic<int>> runs = std::make_shared<std::atomic<int>>(0);
    std::vector<float> operator()(size_t n) const {
        ++*runs;
        return SeededNoise(n, 777, 1.6f);
    }
};

std::shared_ptr<const AudioClip> Remakeable(const CountedNoise& noise, size_t n = 5000) {
    return AudioClip::Remakeable("noise", kRate, noise(n),
                                 [noise, n](std::vector<float>& out) { out = noise(n); });
}

}  // namespace

TEST(AudioClip, AClipThatGaveItsSamplesUpMakesTheSameOnesForTheNextReader) {
    CountedNoise noise;
    auto clip = Remakeable(noise);
    const AudioClip::Samples first = clip->Pcm();
    const std::vector<int16_t> made = *first;
    ASSERT_TRUE(clip->Ready());
    EXPECT_TRUE(clip->GiveUpSamples());
    EXPECT_FALSE(clip->Ready());
    EXPECT_TRUE(clip->Made());
    EXPECT_FALSE(clip->GiveUpSamples()) << "there is nothing left to give up";
    EXPECT_EQ(*first, made) << "a reader that held them keeps them";
    EXPECT_EQ(noise.runs->load(), 1);
    // Every way of reading gets them back, made once more, and the clip holds them again.
    EXPECT_EQ(clip->SampleAt(123), static_cast<float>(made[123]) / AudioClip::kFullScale);
    EXPECT_EQ(noise.runs->load(), 2);
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(*clip->Pcm(), made);
    clip->GiveUpSamples();
    const std::vector<float> floats = clip->FloatSamples();
    ASSERT_EQ(floats.size(), made.size());
    for (size_t i = 0; i < made.size(); ++i)
        ASSERT_EQ(floats[i], static_cast<float>(made[i]) / AudioClip::kFullScale) << i;
    clip->GiveUpSamples();
    clip->PrepareInBackground();  // made again on the background thread, the same
    EXPECT_EQ(*clip->Pcm(), made);
    EXPECT_EQ(noise.runs->load(), 4);
}

TEST(AudioClip, OnlyAClipThatCanMakeItsSamplesAgainGivesThemUp) {
    struct Case {
        const char* what;
        std::shared_ptr<const AudioClip> clip;
        bool givesUp;
    };
    auto deferred = [] {
        return AudioClip::Deferred("tune", kRate, 100,
                                   [](std::vector<float>& out) { out.assign(100, 0.25f); });
    };
    auto made = deferred();
    made->Prepare();
    const Case cases[] = {
        {"made from its samples alone", SineClip(440, 0.1f), false},
        {"deferred, not made yet", deferred(), false},
        {"deferred and made", made, true},
        {"remakeable", Remakeable(CountedNoise{}), true},
    };
    for (const Case& c : cases) {
        const bool wasReady = c.clip->Ready();
        const std::vector<float> before = wasReady ? c.clip->FloatSamples() : std::vector<float>{};
        EXPECT_EQ(c.clip->GiveUpSamples(), c.givesUp) << c.what;
        EXPECT_EQ(c.clip->Ready(), wasReady && !c.givesUp) << c.what;
        if (wasReady) {
            EXPECT_EQ(c.clip->FloatSamples(), before) << c.what;
        }
    }
}

TEST(AudioClip, ReadersOnManyThreadsAlwaysGetWholeSamplesWhileTheClipGivesThemUp) {
    // The output's thread gives the samples up while others read and make them: every read
    // is the whole clip, none waits for ever, none sees freed memory.
    CountedNoise noise;
    auto clip = Remakeable(noise, 2000);
    const std::vector<int16_t> made = *clip->Pcm();
    std::atomic<bool> wrong{false};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t)
        readers.emplace_back([&] {
            for (int i = 0; i < 300; ++i)
                if (*clip->Pcm() != made) wrong = true;
        });
    for (int i = 0; i < 2000; ++i) {
        clip->GiveUpSamples();
        if (i % 3 == 0) clip->PrepareInBackground();
    }
    for (std::thread& r : readers) r.join();
    EXPECT_FALSE(wrong.load());
    EXPECT_EQ(*clip->Pcm(), made);
}

TEST(AudioClip, AClipTakesItsSamplesBackOnlyWhenItGaveThemUpAndAtItsOwnLength) {
    CountedNoise noise;
    auto clip = Remakeable(noise);
    const std::vector<int16_t> made = *clip->Pcm();
    EXPECT_FALSE(clip->TakeBack(made)) << "it holds them already";
    clip->GiveUpSamples();
    EXPECT_FALSE(clip->TakeBack(std::vector<int16_t>(made.size() - 1)));
    EXPECT_FALSE(clip->Ready());
    EXPECT_TRUE(clip->TakeBack(made));
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(*clip->Pcm(), made);
    EXPECT_EQ(noise.runs->load(), 1) << "taken back, not made again";
}
