// Long clips (the tunes) are streamed to OpenAL from the clip's own samples through a few
// small buffers instead of a whole second copy: what is heard must be exactly the clip, with
// no seam where a buffer ends or a loop wraps, and the source must keep time as before.
#include <gtest/gtest.h>

#include <cstdint>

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
