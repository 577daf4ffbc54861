// AudioSource and AudioListener behaviour, the same on every output: the null output must
// keep time exactly as the loopback mixer does, or the game would act differently without
// a sound device.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "../common/NonNull.h"
#include "engine/scene/Log.h"
#include "tests/engine/audio_test_util.h"

using namespace audiotest;
using engine::AudioOutputKind;

namespace {

class AudioSourceTest : public ::testing::TestWithParam<AudioOutputKind> {
protected:
    ListenedScene s{GetParam()};
};

TEST_P(AudioSourceTest, OpensTheOutputAskedFor) {
    EXPECT_EQ(s.listener->OutputKind(), GetParam());
}

TEST_P(AudioSourceTest, PlayLastsTheClipThenStops) {
    auto& src = s.AddSource(SineClip(440, 0.25f));
    EXPECT_FALSE(src.IsPlaying());
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    s.Frames(12);  // 0.2 s
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_NEAR(src.Time(), 0.2f, 0.03f);
    s.Frames(6);  // 0.3 s
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.Time(), 0.f);
}

TEST_P(AudioSourceTest, PitchChangesHowLongAClipLasts) {
    auto& src = s.AddSource(SineClip(440, 0.3f));
    src.SetPitch(2);
    src.Play();
    s.Frames(6);  // 0.1 s: 0.2 s of the clip
    EXPECT_TRUE(src.IsPlaying());
    s.Frames(6);  // 0.2 s: past the clip's 0.3 s
    EXPECT_FALSE(src.IsPlaying());
    // A pitch change applies to the clip that plays.
    src.SetPitch(0.5f);
    src.Play();
    s.Frames(30);  // 0.5 s: 0.25 s of the clip
    EXPECT_TRUE(src.IsPlaying());
}

TEST_P(AudioSourceTest, LoopPlaysUntilStopped) {
    auto& src = s.AddSource(SineClip(440, 0.1f));
    src.SetLoop(true);
    src.Play();
    s.Frames(60);
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_LT(src.Time(), 0.1f + 1e-3f);
    src.SetLoop(false);  // a running loop finishes its current pass
    s.Frames(12);
    EXPECT_FALSE(src.IsPlaying());
    src.SetLoop(true);
    src.Play();
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_P(AudioSourceTest, PlayRestartsFromTheBeginning) {
    auto& src = s.AddSource(SineClip(440, 1.f));
    src.Play();
    s.Frames(30);
    EXPECT_NEAR(src.Time(), 0.5f, 0.03f);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    EXPECT_LT(src.Time(), 0.02f);
}

TEST_P(AudioSourceTest, OneShotsOverlapWithoutCountingAsPlaying) {
    auto& src = s.AddSource(SineClip(440, 0.5f));
    src.PlayOneShot();
    s.Frames(6);  // 0.1 s
    src.PlayOneShot();
    src.PlayOneShot(0.5f);
    EXPECT_EQ(src.OneShotsPlaying(), 3);
    EXPECT_FALSE(src.IsPlaying());
    src.Play();  // the clip itself plays over them and leaves them alone
    EXPECT_EQ(src.OneShotsPlaying(), 3);
    s.Frames(27);  // 0.55 s: the first has ended, the later two (till 0.6 s) not yet
    EXPECT_EQ(src.OneShotsPlaying(), 2);
    src.Stop();  // stops everything the source plays
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    EXPECT_FALSE(src.IsPlaying());
}

TEST_P(AudioSourceTest, AFloodOfOneShotsReusesTheOldestVoices) {
    auto& a = s.AddSource(SineClip(440, 2.f), "A");
    auto& b = s.AddSource(SineClip(660, 2.f), "B");
    for (int i = 0; i < 10; ++i) a.PlayOneShot();
    for (int i = 0; i < 200; ++i) b.PlayOneShot();
    // Sixteen voices at most; the newest one-shots won them.
    EXPECT_EQ(a.OneShotsPlaying(), 0);
    EXPECT_EQ(b.OneShotsPlaying(), 16);
    s.Frames(2);
    a.Stop();  // stopping a source whose one-shots were taken over leaves the others alone
    EXPECT_EQ(b.OneShotsPlaying(), 16);
}

TEST_P(AudioSourceTest, InactiveSourcesStopAndStaySilent) {
    auto& src = s.AddSource(SineClip(440, 1.f));
    src.SetLoop(true);
    src.Play();
    src.PlayOneShot();
    src.gameObject().SetActive(false);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    src.Play();
    src.PlayOneShot();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    src.gameObject().SetActive(true);
    src.SetEnabled(false);
    src.Play();
    EXPECT_FALSE(src.IsPlaying());
    src.SetEnabled(true);
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
}

TEST_P(AudioSourceTest, SettingsStayInRange) {
    auto& src = s.AddSource(SineClip(440, 1.f));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        float set, volume, pitch;
    } cases[] = {
        {0.3f, 0.3f, 0.3f}, {-1, 0, 0.05f}, {20, 1, 8}, {nan, 1, 8}, {inf, 1, 8}, {0, 0, 0.05f},
    };
    for (const Case& c : cases) {
        src.SetVolume(c.set);
        src.SetPitch(c.set);
        EXPECT_EQ(src.Volume(), c.volume) << c.set;
        EXPECT_EQ(src.Pitch(), c.pitch) << c.set;
    }
}

TEST_P(AudioSourceTest, ChangingTheClipStopsIt) {
    auto& src = s.AddSource(SineClip(440, 1.f));
    src.Play();
    src.SetClip(SineClip(220, 1.f));
    EXPECT_FALSE(src.IsPlaying());
    src.SetClip(nullptr);
    src.Play();
    src.PlayOneShot();
    EXPECT_FALSE(src.IsPlaying());
    // An empty clip plays nothing either.
    src.SetClip(std::make_shared<engine::AudioClip>("empty", kRate, std::vector<float>{}));
    src.Play();
    src.PlayOneShot();
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.OneShotsPlaying(), 0);
}

TEST_P(AudioSourceTest, ListenerRemovedUnderPlayingSources) {
    auto& src = s.AddSource(SineClip(440, 1.f));
    src.Play();
    src.PlayOneShot();
    s.scene.Remove(s.listener->gameObject());
    s.Frames(1);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    src.Play();  // no listener left: silent, harmless
    src.SetVolume(0.5f);
    src.Stop();
    EXPECT_FALSE(src.IsPlaying());
}

TEST_P(AudioSourceTest, SourceRemovedWhileItsOneShotsRing) {
    auto& gone = s.AddSource(SineClip(440, 1.f), "Gone");
    gone.PlayOneShot();
    gone.PlayOneShot();
    s.scene.Remove(gone.gameObject());
    s.Frames(1);
    // Their voices serve others now.
    auto& next = s.AddSource(SineClip(440, 1.f), "Next");
    for (int i = 0; i < 16; ++i) next.PlayOneShot();
    EXPECT_EQ(next.OneShotsPlaying(), 16);
    s.Frames(1);
}

TEST_P(AudioSourceTest, ClonesCopyTheSettingsNotThePlayback) {
    auto& tmpl = s.scene.CreateTemplate("Template");
    auto& src = tmpl.AddComponent<engine::AudioSource>();
    src.SetClip(SineClip(440, 1.f));
    src.SetLoop(true);
    src.SetVolume(0.4f);
    src.SetPitch(1.2f);
    src.Play();  // a template never plays
    EXPECT_FALSE(src.IsPlaying());
    auto& copy = NonNull(s.scene.Spawn(tmpl).GetComponent<engine::AudioSource>());
    EXPECT_EQ(copy.Clip(), src.Clip());
    EXPECT_TRUE(copy.Loop());
    EXPECT_EQ(copy.Volume(), 0.4f);
    EXPECT_EQ(copy.Pitch(), 1.2f);
    EXPECT_FALSE(copy.IsPlaying());
    copy.Play();
    EXPECT_TRUE(copy.IsPlaying());
}

INSTANTIATE_TEST_SUITE_P(Outputs, AudioSourceTest,
                         ::testing::Values(AudioOutputKind::Null, AudioOutputKind::Loopback),
                         [](const auto& p) {
                             return std::string(engine::AudioOutputKindName(p.param));
                         });

TEST(AudioSourceWithoutListener, IsSilentAndHarmless) {
    engine::Scene scene;
    auto& src = scene.CreateObject("Source").AddComponent<engine::AudioSource>();
    src.SetClip(SineClip(440, 1.f));
    src.Play();
    src.PlayOneShot();
    src.SetVolume(0.2f);
    src.SetPitch(1.5f);
    EXPECT_FALSE(src.IsPlaying());
    EXPECT_EQ(src.OneShotsPlaying(), 0);
    EXPECT_EQ(src.Volume(), 0.2f);
    scene.Frame(kFrame);
}

TEST(AudioListenerOutput, ADeviceThatCannotOpenFallsBackAndSaysSo) {
    // Whatever this machine has, the listener ends with some output and the game goes on.
    engine::LogCapture log;
    ListenedScene s(AudioOutputKind::Device);
    auto& src = s.AddSource(SineClip(440, 0.1f));
    src.SetVolume(0);  // a real device stays quiet
    src.Play();
    EXPECT_TRUE(src.IsPlaying());
    s.Frames(2);
    if (s.listener->OutputKind() != AudioOutputKind::Device) {
        EXPECT_TRUE(log.Contains("[Audio] The game runs silent: no sound device."));
    }
}

}  // namespace
