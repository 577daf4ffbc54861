// Long clips (the tunes) are streamed to OpenAL from the clip's own samples through a few
// small buffers instead of a whole second copy: what is heard must be exactly the clip, with
// no seam where a buffer ends or a loop wraps, and the source must keep time as before.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/OpenAlOutput.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;

namespace {

constexpr float kLong = engine::OpenAlOutput::kStreamFromSeconds + 1;

// Noise from a fixed seed: any sample out of place shows.
std::shared_ptr<const engine::AudioClip> NoiseClip(float seconds, int rate = kRate) {
    std::vector<float> s(static_cast<size_t>(std::lround(seconds * static_cast<float>(rate))));
    uint32_t r = 12345;
    for (float& x : s) {
        r = r * 1664525u + 1013904223u;
        x = (static_cast<float>(r >> 8) / 16777216.f - 0.5f) * 0.8f;
    }
    return std::make_shared<engine::AudioClip>("noise", rate, std::move(s));
}

// The largest difference between the mix from `at` on and the clip played over and over.
float WorstDifference(const std::vector<float>& mix, size_t at, const engine::AudioClip& clip) {
    float worst = 0;
    const size_t n = static_cast<size_t>(clip.SampleCount());
    for (size_t i = at; i < mix.size(); ++i)
        worst = std::max(worst, std::abs(mix[i] - clip.SampleAt((i - at) % n)));
    return worst;
}

TEST(AudioStream, ALoopedLongClipIsHeardSampleForSampleAcrossRefillsAndWraps) {
    ListenedScene s;
    auto clip = NoiseClip(kLong);
    auto& src = s.AddSource(clip);
    src.SetLoop(true);
    s.Frames(3);
    src.Play();
    s.Frames(static_cast<int>(2.5f * kLong * 60));  // two and a half times round
    const std::vector<float> m = s.Mono();
    const size_t at = ListenedScene::SampleAtFrame(3);
    EXPECT_EQ(Peak(m, 0, at), 0.f);
    EXPECT_LT(WorstDifference(m, at, *clip), 1e-4f);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 0.5f * kLong, 0.05f);  // where it is within the clip
}

TEST(AudioStream, ATuneAtHalfTheOutputRateHasNoSeams) {
    // A sine with a whole number of cycles in the clip: a seamless loop, resampled.
    ListenedScene s;
    const float hz = 500;
    auto& src = s.AddSource(SineClip(hz, kLong, 0.5f, kRate / 2));
    src.SetLoop(true);
    src.Play();
    s.Frames(static_cast<int>(2.2f * kLong * 60));
    const std::vector<float> m = s.Mono();
    // Every 5 ms of the mix stays a full sine: no gap, click or drop where buffers meet.
    for (size_t from = 441; from + 441 < m.size(); from += 220)
        ASSERT_NEAR(Rms(m, from, from + 441), 0.5 / std::sqrt(2.0), 0.02) << "at sample " << from;
    EXPECT_NEAR(Pitch(m, m.size() - 20000, m.size()), hz, hz * 0.005);
}

TEST(AudioStream, WithoutLoopItEndsWithTheClipAndStopsKeepingTime) {
    ListenedScene s;
    auto clip = NoiseClip(kLong);
    auto& src = s.AddSource(clip);
    src.Play();
    s.Frames(60);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 1.f, 0.03f);
    s.Frames(static_cast<int>(kLong * 60));
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.Time(), 0.f);
    const std::vector<float> m = s.Mono();
    const size_t end = static_cast<size_t>(clip->SampleCount());
    EXPECT_LT(WorstDifference(std::vector<float>(m.begin(), m.begin() + end), 0, *clip), 1e-4f);
    EXPECT_EQ(Peak(m, end, m.size()), 0.f);
}

TEST(AudioStream, StopRestartLoopOffAndAShortClipOnTheSameSource) {
    ListenedScene s;
    auto clip = NoiseClip(kLong);
    auto& src = s.AddSource(clip);
    src.SetLoop(true);
    src.Play();
    s.Frames(30);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
    s.Frames(10);
    size_t quiet = s.Mono().size();
    s.Frames(10);
    EXPECT_EQ(Peak(s.Mono(), quiet - 735 * 9, s.Mono().size()), 0.f);  // silent once stopped

    // Played again it starts from its beginning.
    quiet = s.Mono().size();
    src.Play();
    s.Frames(30);
    std::vector<float> m = s.Mono();
    EXPECT_LT(WorstDifference(m, quiet, *clip), 1e-4f);

    // Loop turned off: the pass under way plays out, then it stops.
    src.SetLoop(false);
    s.Frames(static_cast<int>(kLong * 60) + 30);
    EXPECT_FALSE(src.IsPlaying());

    // A short clip on the same voice plays from one whole buffer as before.
    auto& shortOne = src;
    shortOne.SetClip(SineClip(440, 0.3f, 0.5f));
    shortOne.Play();
    s.Frames(6);
    EXPECT_TRUE(shortOne.IsPlaying());
    m = s.Mono();
    EXPECT_GT(Rms(m, m.size() - 2000, m.size()), 0.3);
    s.Frames(20);
    EXPECT_FALSE(shortOne.IsPlaying());
}

}  // namespace

TEST(AudioVoice, AVoiceGoingFromClipToClipPlaysEachAsItIsAndOneAtATime) {
    // More clips than a voice keeps sources for, then the first again, and a stream between:
    // each play is its own clip alone, at its own pitch and loudness.
    ListenedScene s;
    auto& src = s.AddSource(nullptr);
    const float tones[] = {300, 450, 600, 750, 900, 1050};
    std::vector<std::shared_ptr<const engine::AudioClip>> clips;
    for (float hz : tones) clips.push_back(SineClip(hz, 0.5f, 0.5f));
    auto stream = NoiseClip(kLong);
    const int order[] = {0, 1, 2, 3, 4, 5, 0, 3, -1, 1, -1, 5};
    for (int k : order) {
        src.SetClip(k < 0 ? stream : clips[static_cast<size_t>(k)]);
        src.Play();
        const size_t from = s.Mono().size();
        s.Frames(12);
        const std::vector<float> m = s.Mono();
        if (k < 0) {
            EXPECT_LT(WorstDifference(m, from, *stream), 1e-4f);
        } else {
            const double hz = tones[k];
            EXPECT_NEAR(Pitch(m, from + 1000, m.size()), hz, hz * 0.01) << "clip " << k;
            EXPECT_NEAR(Rms(m, from + 1000, m.size()), 0.5 / std::sqrt(2.0), 0.01) << "clip " << k;
        }
    }
}

// The same streaming straight on an output, through the ring and through the queued buffers
// it falls back to, so that each way is heard as it plays (and a refill can be held back).
namespace {

struct StreamWay {
    const char* name;
    bool rings;
};

class DirectStream : public ::testing::TestWithParam<StreamWay> {
protected:
    void SetUp() override {
        std::string error;
        out_ = engine::OpenAlOutput::Open(true, kRate, error, GetParam().rings);
        ASSERT_TRUE(out_) << error;
        ASSERT_EQ(out_->Channels(), 1);
        ASSERT_EQ(out_->StreamsFromRing(), GetParam().rings);
        voice_ = out_->CreateVoice();
        ASSERT_NE(voice_, 0);
    }
    // Renders in frames of 735 samples (60 a second), as the listener does.
    void Play(float seconds, bool fed = true) {
        const auto sink = [this](const float* s, int n) { heard_.insert(heard_.end(), s, s + n); };
        for (long left = std::lround(seconds * kRate); left > 0; left -= kFrameSamples) {
            const long n = std::min<long>(left, kFrameSamples);
            if (fed)
                out_->Render(n, sink);
            else
                out_->RenderUnfed(n, sink);
        }
    }
    static constexpr long kFrameSamples = kRate / 60;
    std::unique_ptr<engine::OpenAlOutput> out_;
    engine::AudioOutput::VoiceId voice_ = 0;
    std::vector<float> heard_;
};

TEST_P(DirectStream, ALoopIsTheClipSampleForSampleAcrossRingWrapsAndLoopEnds) {
    // Four seconds at the output rate go round a ring of 32768 samples five times a loop.
    auto clip = NoiseClip(kLong);
    out_->Start(voice_, *clip, true, 1, 1);
    Play(2.5f * kLong);
    EXPECT_LT(WorstDifference(heard_, 0, *clip), 1e-4f);
    EXPECT_TRUE(out_->IsPlaying(voice_));
    EXPECT_NEAR(out_->Position(voice_), 0.5f * kLong, 0.02f);
}

TEST_P(DirectStream, ARefillLateByMoreThanTheRingGivesSilenceThenTheTuneGoesOnCleanly) {
    auto clip = NoiseClip(kLong);
    out_->Start(voice_, *clip, true, 1, 1);
    Play(0.5f);
    const size_t stalledAt = heard_.size();
    Play(2.f, false);  // the game held up for two seconds: far longer than what is written
    const size_t fedAgain = heard_.size();
    Play(3.f);
    ASSERT_TRUE(out_->IsPlaying(voice_));
    // What was heard is the clip with a stretch of pure silence in it, nothing else: no old
    // samples played again, and the tune goes on from where the silence began.
    // (A noise sample can be zero now and then: silence is a run of a hundred zeros or more.)
    size_t quietFrom = stalledAt, quietTo = stalledAt;
    for (;; quietFrom = quietTo + 1) {
        while (quietFrom < heard_.size() && heard_[quietFrom] != 0.f) ++quietFrom;
        quietTo = quietFrom;
        while (quietTo < heard_.size() && heard_[quietTo] == 0.f) ++quietTo;
        if (quietTo - quietFrom >= 100 || quietTo >= heard_.size()) break;
    }
    ASSERT_LT(quietFrom, fedAgain) << "no silence while nothing was written";
    EXPECT_GE(quietTo, fedAgain) << "the silence ends only once the refills come again";
    std::vector<float> spliced(heard_.begin(), heard_.begin() + static_cast<long>(quietFrom));
    spliced.insert(spliced.end(), heard_.begin() + static_cast<long>(quietTo), heard_.end());
    EXPECT_LT(WorstDifference(spliced, 0, *clip), 1e-4f);
    EXPECT_GT(heard_.size() - quietTo, static_cast<size_t>(2.5f * kRate));
}

TEST(DirectRing, ARefillLateWhileTheRingLoopsRoundGoesOnCleanlyFromTheFirstRefill) {
    // Held up just before the ring's end, where its source loops round: from the first refill
    // on the tune goes on sample for sample from a point past where it was.
    std::string error;
    auto out = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(out && out->StreamsFromRing()) << error;
    const engine::AudioOutput::VoiceId voice = out->CreateVoice();
    auto clip = NoiseClip(kLong);
    std::vector<float> heard;
    const auto sink = [&](const float* s, int n) { heard.insert(heard.end(), s, s + n); };
    out->Start(voice, *clip, true, 1, 1);
    while (heard.size() < 30'000) out->Render(735, sink);  // the ring's end is at 32768
    for (int i = 0; i < 120; ++i) out->RenderUnfed(735, sink);
    const size_t fedAgain = heard.size();
    for (int i = 0; i < 60; ++i) out->Render(735, sink);
    // Where the clip picks up again: the one place its first samples match.
    const long long n = clip->SampleCount();
    long long from = -1;
    for (long long at = 0; at < n && from < 0; ++at) {
        bool same = true;
        for (size_t i = 0; i < 32 && same; ++i)
            same = std::abs(heard[fedAgain + i] -
                            clip->SampleAt(static_cast<size_t>((at + i) % n))) < 1e-4f;
        if (same) from = at;
    }
    ASSERT_GE(from, 30'000) << "the tune does not go on from where it was";
    float worst = 0;
    for (size_t i = fedAgain; i < heard.size(); ++i)
        worst = std::max(
            worst, std::abs(heard[i] - clip->SampleAt(static_cast<size_t>(
                                           (from + static_cast<long long>(i - fedAgain)) % n))));
    EXPECT_LT(worst, 1e-4f);
    EXPECT_TRUE(out->IsPlaying(voice));
}

TEST_P(DirectStream, AStreamEndsAtItsClipsEndAndStartsAgainFromItsBeginning) {
    auto clip = NoiseClip(kLong);
    out_->Start(voice_, *clip, false, 1, 1);
    Play(kLong + 0.5f);
    EXPECT_FALSE(out_->IsPlaying(voice_));
    const size_t end = static_cast<size_t>(clip->SampleCount());
    EXPECT_LT(WorstDifference(std::vector<float>(heard_.begin(), heard_.begin() + end), 0, *clip),
              1e-4f);
    EXPECT_EQ(Peak(heard_, end, heard_.size()), 0.f);

    const size_t again = heard_.size();
    out_->Start(voice_, *clip, false, 1, 1);
    Play(1.5f);
    EXPECT_LT(WorstDifference(heard_, again, *clip), 1e-4f);
    EXPECT_NEAR(out_->Position(voice_), 1.5f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Ways, DirectStream,
                         ::testing::Values(StreamWay{"Ring", true}, StreamWay{"Queue", false}),
                         [](const auto& way) { return std::string(way.param.name); });

}  // namespace

// An effect (a short clip) lives in one AL buffer, and a clip that can make its samples again
// gives its own copy up to it: what plays must still be the clip sample for sample, on that
// output, on a second one open beside it, and on a new one once both are gone (a device
// reopened), and a reader of the clip gets the same samples back.
namespace {

struct Remade {
    std::atomic<int> runs{0};
    std::atomic<bool> onCallersThread{false};
    std::thread::id caller = std::this_thread::get_id();
};

std::shared_ptr<const engine::AudioClip> RemakeableNoise(float seconds, Remade& remade) {
    const size_t n = static_cast<size_t>(std::lround(seconds * kRate));
    auto make = [n, &remade] {
        ++remade.runs;
        if (std::this_thread::get_id() == remade.caller) remade.onCallersThread = true;
        return SeededNoise(n, 4242, 0.8f);
    };
    return engine::AudioClip::Remakeable("effect", kRate, make(),
                                         [make](std::vector<float>& out) { out = make(); });
}

// Plays clip once on a new voice of out and returns what was heard (a little past its end).
std::vector<float> PlayOnce(engine::OpenAlOutput& out, const engine::AudioClip& clip,
                            bool prepared = false) {
    const engine::AudioOutput::VoiceId voice = out.CreateVoice();
    if (!prepared) out.Start(voice, clip, false, 1, 1);
    std::vector<float> heard;
    const auto sink = [&](const float* s, int n) { heard.insert(heard.end(), s, s + n); };
    if (prepared) {
        out.Prepare(voice, clip);
        out.Start(voice, clip, false, 1, 1);
    }
    while (heard.size() < static_cast<size_t>(clip.SampleCount()) + 2000) out.Render(735, sink);
    out.DestroyVoice(voice);
    return heard;
}

}  // namespace

TEST(AudioBuffer, AnEffectThatGaveItsCopyUpPlaysTheSameSamplesOnEveryOutput) {
    Remade remade;
    auto clip = RemakeableNoise(0.8f, remade);
    ASSERT_LT(clip->Length(), engine::OpenAlOutput::kStreamFromSeconds);
    const std::vector<float> made = clip->FloatSamples();
    const size_t n = made.size();
    // Compared with the samples as first made (reading the clip would make them again).
    const auto check = [&](const std::vector<float>& heard, const char* where) {
        float worst = 0;
        for (size_t i = 0; i < n; ++i) worst = std::max(worst, std::abs(heard[i] - made[i]));
        EXPECT_LT(worst, 1e-4f) << where;
        EXPECT_EQ(Peak(heard, n, heard.size()), 0.f) << where;
    };
    std::string error;
    auto first = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(first) << error;
    ASSERT_EQ(first->Channels(), 1);
    const std::vector<float> heard = PlayOnce(*first, *clip);
    EXPECT_FALSE(clip->Ready()) << "the buffer is the one copy";
    check(heard, "first play");
    check(PlayOnce(*first, *clip), "played again from the buffer");
    EXPECT_EQ(remade.runs.load(), 1) << "nothing was made again for the output that holds it";

    // A second output beside the first makes it again for its own buffer.
    auto second = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(second) << error;
    check(PlayOnce(*second, *clip), "second output");
    check(PlayOnce(*first, *clip), "first output after the second");
    EXPECT_EQ(remade.runs.load(), 2);
    EXPECT_FALSE(clip->Ready());

    // Both closed: the clip has its samples back, read from the buffer (nothing is made
    // again), and a new output (a device reopened) plays them.
    second.reset();
    first.reset();
    EXPECT_TRUE(clip->Ready());
    EXPECT_EQ(remade.runs.load(), 2);
    EXPECT_EQ(clip->FloatSamples(), made);
    auto reopened = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(reopened) << error;
    check(PlayOnce(*reopened, *clip, true), "reopened output");
    EXPECT_FALSE(clip->Ready());

    // An output whose buffers cannot be read back has the clip made again on the background
    // thread when it closes; so does preparing a clip that holds no samples: no synthesis on
    // the game's thread either way.
    const auto madeInTheBackground = [&](const char* what) {
        for (int i = 0; i < 2000 && !clip->Ready(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(clip->Ready()) << what;
        EXPECT_FALSE(remade.onCallersThread.load()) << what;
    };
    reopened.reset();
    auto unmapped = engine::OpenAlOutput::Open(true, kRate, error, false);
    ASSERT_TRUE(unmapped) << error;
    check(PlayOnce(*unmapped, *clip), "output without mapped buffers");
    EXPECT_FALSE(clip->Ready());
    remade.onCallersThread = false;
    const int before = remade.runs.load();
    unmapped.reset();
    madeInTheBackground("closing an output without mapped buffers");
    EXPECT_EQ(remade.runs.load(), before + 1);

    auto last = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(last) << error;
    ASSERT_TRUE(clip->GiveUpSamples());
    const engine::AudioOutput::VoiceId voice = last->CreateVoice();
    last->Prepare(voice, *clip);
    madeInTheBackground("preparing a clip that holds no samples");
    last->DestroyVoice(voice);
    check(PlayOnce(*last, *clip, true), "prepared after it was made in the background");
    EXPECT_EQ(clip->FloatSamples(), made) << "a reader gets the same samples back";
}

// The sound card's way: OpenAL Soft's wave-writing backend stands in for the card (it mixes on
// a thread of its own, in real time, into a file), so the test hears what a player would.
namespace {

// The first channel of a float WAV file as OpenAL Soft's wave backend writes it.
std::vector<float> FirstChannel(const std::string& path) {
    std::string bytes;
    if (std::FILE* f = std::fopen(path.c_str(), "rb")) {
        char block[4096];
        for (size_t n; (n = std::fread(block, 1, sizeof block, f)) > 0;) bytes.append(block, n);
        std::fclose(f);
    }
    if (bytes.size() < 12) return {};
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        std::memcpy(&v, bytes.data() + at, 4);
        return v;
    };
    int channels = 0, bits = 0;
    for (size_t at = 12; at + 8 <= bytes.size(); at += 8 + u32(at + 4)) {
        const std::string id = bytes.substr(at, 4);
        if (id == "fmt ") {
            channels = static_cast<unsigned char>(bytes[at + 10]);
            bits = static_cast<unsigned char>(bytes[at + 22]);
        } else if (id == "data" && channels > 0 && bits == 32) {
            const size_t frames = std::min<size_t>(u32(at + 4), bytes.size() - at - 8) / 4 /
                                  static_cast<size_t>(channels);
            std::vector<float> out(frames);
            for (size_t i = 0; i < frames; ++i)
                std::memcpy(&out[i], bytes.data() + at + 8 + i * 4 * static_cast<size_t>(channels),
                            4);
            return out;
        }
    }
    return {};
}

TEST(DeviceStream, AGameHeldUpLongerThanTheRingStillHearsTheTuneSampleForSample) {
    const std::string dir = ::testing::TempDir();
    const std::string conf = dir + "/nerivo_device_test.conf",
                      wav = dir + "/nerivo_device_test.wav";
    std::remove(wav.c_str());
    std::ofstream(conf) << "[general]\ndrivers=wave\n[wave]\nfile=" << wav << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);  // read when OpenAL first opens a device
    auto clip = NoiseClip(kLong, kRate / 2);
    std::string error;
    auto out = engine::OpenAlOutput::Open(false, kRate, error);
    if (!out || !std::ifstream(wav)) GTEST_SKIP() << "OpenAL was set up before this test ran";
    ASSERT_TRUE(out->StreamsFromRing());
    const engine::AudioOutput::VoiceId voice = out->CreateVoice();
    out->Start(voice, *clip, true, 1, 1);
    const auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            out->Render(735, nullptr);
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    };
    frames(30);
    std::this_thread::sleep_for(std::chrono::milliseconds(2500));  // the game held up
    frames(30);
    EXPECT_TRUE(out->IsPlaying(voice));
    out.reset();  // closes the file

    // The same mix rendered on the loopback device, in step, is what the card must have heard
    // (at the level the device gives a centred voice). Refilled once a frame, the held-up game
    // would have left a second of silence; the refiller leaves none, unless the machine starves
    // it of time (then a short silence and a clean restart, and never anything else).
    auto loop = engine::OpenAlOutput::Open(true, kRate, error);
    ASSERT_TRUE(loop) << error;
    const engine::AudioOutput::VoiceId again = loop->CreateVoice();
    loop->Start(again, *clip, true, 1, 1);
    std::vector<float> expected;
    for (int i = 0; i < 60 * 8; ++i)
        loop->Render(735,
                     [&](const float* s, int n) { expected.insert(expected.end(), s, s + n); });
    const std::vector<float> heard = FirstChannel(wav);
    size_t from = 0;
    while (from < heard.size() && heard[from] == 0.f) ++from;
    ASSERT_GT(heard.size(), from + static_cast<size_t>(3 * kRate)) << "the file is too short";
    // Silences (runs of a hundred zeros or more) taken out; the last sample before one is the
    // resampler's, reaching past a stopped source.
    std::vector<float> spliced;
    std::vector<bool> edge;
    size_t silence = 0;
    for (size_t i = from; i < heard.size();) {
        size_t j = i;
        while (j < heard.size() && heard[j] == 0.f) ++j;
        if (j - i >= 100) {
            silence += j - i;
            if (!edge.empty()) edge.back() = true;
        } else {
            for (size_t k = i; k < j; ++k) spliced.push_back(0.f), edge.push_back(false);
        }
        if (j < heard.size()) spliced.push_back(heard[j]), edge.push_back(false);
        i = j + 1;
    }
    EXPECT_LT(silence, static_cast<size_t>(kRate))
        << "the refills stopped while the game was held up";
    double dot = 0, power = 0;
    for (size_t i = 0; i < static_cast<size_t>(kRate); ++i) {
        dot += static_cast<double>(spliced[i]) * expected[i];
        power += static_cast<double>(expected[i]) * expected[i];
    }
    const float level = static_cast<float>(dot / power);
    EXPECT_GT(level, 0.3f);
    float worst = 0;
    const size_t n = std::min(spliced.size(), expected.size());
    for (size_t i = 0; i < n; ++i)
        if (!edge[i]) worst = std::max(worst, std::abs(spliced[i] - level * expected[i]));
    EXPECT_LT(worst, 1e-4f);
    std::remove(wav.c_str());
    std::remove(conf.c_str());
}

}  // namespace
