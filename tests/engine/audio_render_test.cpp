// What the loopback output actually mixes: sounds start at the frame that plays them, at the
// pitch and loudness asked, and the same frames always give the same samples.
#include <gtest/gtest.h>

#include "tests/engine/audio_test_util.h"

using namespace audiotest;

namespace {

TEST(AudioRender, ASoundStartsInTheFrameThatPlaysIt) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 0.2f, 0.5f));
    s.Frames(30);
    src.Play();
    s.Frames(30);
    std::vector<float> m = s.Mono();
    ASSERT_EQ(m.size(), ListenedScene::SampleAtFrame(60));
    const size_t at = ListenedScene::SampleAtFrame(30);
    EXPECT_EQ(Peak(m, 0, at), 0.f);        // exact silence before
    EXPECT_GT(Rms(m, at, at + 735), 0.2);  // the frame of the play already sounds
    const size_t end = at + static_cast<size_t>(0.2 * kRate);
    EXPECT_GT(Rms(m, end - 2000, end - 100), 0.2);
    EXPECT_LT(Peak(m, end + 200, m.size()), 1e-4f);  // and it ends with the clip
}

TEST(AudioRender, PitchScalesTheFrequency) {
    struct Case {
        float pitch;
    } cases[] = {{1.f}, {1.1f}, {1.5f}, {0.5f}, {2.f}};
    for (const Case& c : cases) {
        ListenedScene s;
        auto& src = s.AddSource(SineClip(440, 2.f, 0.5f));
        src.SetPitch(c.pitch);
        src.Play();
        s.Frames(20);
        std::vector<float> m = s.Mono();
        EXPECT_NEAR(Pitch(m, 2000, 12000), 440.0 * c.pitch, 440.0 * c.pitch * 0.005) << c.pitch;
    }
}

TEST(AudioRender, VolumeAndTheGlobalVolumeScaleTheLevel) {
    auto level = [](float volume, float global) {
        engine::AudioListener::SetVolume(global);
        ListenedScene s;
        auto& src = s.AddSource(SineClip(440, 1.f, 0.5f));
        src.SetVolume(volume);
        src.Play();
        s.Frames(10);
        engine::AudioListener::SetVolume(1);
        std::vector<float> m = s.Mono();
        return Rms(m, 1000, m.size());
    };
    const double full = level(1, 1);
    EXPECT_NEAR(full, 0.5 / std::sqrt(2.0), 0.01);  // a mono sound reaches the mono mix whole
    EXPECT_NEAR(level(0.5f, 1), full * 0.5, full * 0.02);
    EXPECT_NEAR(level(1, 0.25f), full * 0.25, full * 0.02);
    EXPECT_EQ(level(0, 1), 0);
    EXPECT_EQ(level(1, 0), 0);
}

TEST(AudioRender, TheGlobalVolumeActsOnALiveListenerAtOnce) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 1.f, 0.5f));
    src.Play();
    s.Frames(10);
    engine::AudioListener::SetVolume(0);
    EXPECT_EQ(engine::AudioListener::Volume(), 0.f);
    s.Frames(10);
    engine::AudioListener::SetVolume(1);
    std::vector<float> m = s.Mono();
    // OpenAL ramps gain changes over a few milliseconds; past that the mix is silent.
    EXPECT_LT(Peak(m, ListenedScene::SampleAtFrame(11), m.size()), 1e-4f);
}

TEST(AudioRender, OneShotsOfOneSourceSoundTogether) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 1.f, 0.3f));
    src.PlayOneShot();
    src.PlayOneShot();
    s.Frames(10);
    std::vector<float> m = s.Mono();
    EXPECT_NEAR(Peak(m, 1000, m.size()), 0.6f, 0.01f);  // two in phase: twice the height
}

TEST(AudioRender, AVolumeChangeReachesTheSourcesOneShots) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 1.f, 0.5f));
    src.PlayOneShot();
    s.Frames(5);
    src.SetVolume(0);  // a fade-out must silence what the source plays, one-shots included
    s.Frames(10);
    std::vector<float> m = s.Mono();
    EXPECT_GT(Peak(m, 0, ListenedScene::SampleAtFrame(5)), 0.4f);
    EXPECT_LT(Peak(m, ListenedScene::SampleAtFrame(6), m.size()), 1e-4f);
}

TEST(AudioRender, AOneShotKeepsThePitchItStartedWith) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 1.f, 0.5f));
    src.PlayOneShot();
    src.SetPitch(1.5f);  // for the next sound, not this one
    s.Frames(20);
    std::vector<float> m = s.Mono();
    EXPECT_NEAR(Pitch(m, 2000, 12000), 440.0, 2.5);
}

TEST(AudioRender, SameFramesGiveTheSameSamples) {
    auto run = [] {
        ListenedScene s;
        auto& a = s.AddSource(SineClip(440, 0.5f, 0.4f), "A");
        auto& b = s.AddSource(SineClip(523, 0.5f, 0.4f), "B");
        a.SetPitch(1.3f);
        s.Frames(3);
        a.Play();
        s.Frames(7);
        b.PlayOneShot();
        b.PlayOneShot(0.5f);
        s.Frames(40);
        return s.Mono();
    };
    std::vector<float> first = run();
    EXPECT_EQ(first, run());
    EXPECT_GT(Rms(first, 0, first.size()), 0.05);
}

TEST(AudioRender, WhileTheAppIsPausedTheMixIsSilentAndResumesWhereItWas) {
    ListenedScene s;
    auto& src = s.AddSource(SineClip(440, 0.5f, 0.5f));
    src.Play();
    s.Frames(6);  // 0.1 s played
    s.scene.SetApplicationPaused(true);
    s.Frames(30);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 0.1f, 0.02f);
    s.scene.SetApplicationPaused(false);
    s.Frames(30);
    std::vector<float> m = s.Mono();
    // The recording keeps step with the frames: silence for the paused half second.
    ASSERT_EQ(m.size(), ListenedScene::SampleAtFrame(66));
    EXPECT_LT(Peak(m, ListenedScene::SampleAtFrame(7), ListenedScene::SampleAtFrame(36)), 1e-4f);
    EXPECT_GT(Rms(m, ListenedScene::SampleAtFrame(37), ListenedScene::SampleAtFrame(50)), 0.2);
    EXPECT_FALSE(src.IsPlaying());  // 0.1 + 0.5 s of playing: over
}

}  // namespace
