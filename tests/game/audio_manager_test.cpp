// AudioManager: the bounce rate limit, the turtle bump, the gate explosion's pitch steps, the
// restarts, and the music fades on game time.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string_view>
#include <thread>
#include <vector>

#include "core/GameManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Random.h"
#include "engine/scene/Scene.h"
#include "engine/scene/WiringFault.h"
#include "services/AudioManager.h"
#include "services/GameAudio.h"
#include "services/SoundBank.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// The game's audio objects alone in a scene, mixed by the loopback output.
class AudioManagerTest : public ::testing::Test {
protected:
    // The sounds and the GameManager they read the dash from (registered, never started, so
    // no file is read and no other manager is needed).
    AudioManagerTest() : am(GameAudio::Build(scene, nullptr)) {
        gm = &scene.CreateObject("GameManager").AddComponent<GameManager>();
        gm->SetEnabled(false);
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) scene.Frame(kFrame);
    }
    // Runs frames until game time has reached t.
    void RunTo(double t) {
        while (scene.clock().Time() + 1e-9 < t) scene.Frame(kFrame);
    }
    void RunFor(double seconds) { RunTo(scene.clock().Time() + seconds); }

    engine::Scene scene;
    AudioManager& am;
    GameManager* gm = nullptr;
};

TEST_F(AudioManagerTest, TheSceneHoldsOneSourceWithAClipPerSound) {
    EXPECT_EQ(AudioManager::Instance(), &am);
    EXPECT_EQ(engine::AudioListener::Find(scene)->OutputKind(), engine::AudioOutputKind::Loopback);
    engine::AudioSource* all[] = {am._gameplayAudio,
                                  am._bubblesAudio,
                                  am._menuAudio,
                                  am._bumpAudio,
                                  am._extraLifeAudio,
                                  am._startGameButtonAudio,
                                  am._uiButtonAudio,
                                  am._uiCancelButtonAudio,
                                  am._deathAudio,
                                  am._dashAudio,
                                  am._predatorAudio,
                                  am._badgeNotificationAudio,
                                  am._rockBreakAudio,
                                  am._gateExplosionAudio,
                                  am._chargingAudio,
                                  am._levelUpAudio,
                                  am._challengeNotificationAudio,
                                  am._uiSelectAudio};
    for (engine::AudioSource* s : all) {
        ASSERT_NE(s, nullptr);
        ASSERT_NE(s->Clip(), nullptr) << s->gameObject().Name();
        EXPECT_GT(s->Clip()->Length(), 0.05f) << s->gameObject().Name();
        // The music, the bubbles and the charging hum loop; every effect plays once.
        const bool loops = s == am._gameplayAudio || s == am._menuAudio || s == am._bubblesAudio ||
                           s == am._chargingAudio;
        EXPECT_EQ(s->Loop(), loops) << s->gameObject().Name();
    }
}

// --- Bounces and turtle bumps ---

enum class Bump { Bounce, Turtle };
struct BumpStep {
    double time;
    Bump what;
};
struct BumpCase {
    const char* name;
    std::vector<BumpStep> steps;
    int sounding;  // bump one-shots sounding after the last step
    float pitch;   // the bump source's pitch after the last step
};

TEST_F(AudioManagerTest, BouncesAreLimitedToOneSoundPerFifteenHundredthsOfASecond) {
    const BumpCase cases[] = {
        {"three bounces in 0.1 s play one sound",
         {{1.0, Bump::Bounce}, {1.05, Bump::Bounce}, {1.1, Bump::Bounce}},
         1,
         1.f},
        {"bounces 0.2 s apart both play", {{1.0, Bump::Bounce}, {1.2, Bump::Bounce}}, 2, 1.f},
        {"a turtle right after a bounce plays regardless",
         {{1.0, Bump::Bounce}, {1.02, Bump::Turtle}},
         2,
         1.1f},
        {"turtles have no limit",
         {{1.0, Bump::Turtle}, {1.0, Bump::Turtle}, {1.02, Bump::Turtle}},
         3,
         1.1f},
        {"a limited bounce still sets the pitch back to 1",
         {{1.0, Bump::Bounce}, {1.02, Bump::Turtle}, {1.05, Bump::Bounce}},
         2,
         1.f},
        {"a turtle does not move the bounce time",
         {{1.0, Bump::Bounce}, {1.1, Bump::Turtle}, {1.2, Bump::Bounce}},
         3,
         1.f},
        {"within 0.15 s of the start a bounce is silent", {{0.1, Bump::Bounce}}, 0, 1.f},
    };
    for (const BumpCase& c : cases) {
        engine::Scene s;
        AudioManager& m = GameAudio::Build(s, nullptr);
        for (const BumpStep& step : c.steps) {
            while (s.clock().Time() + 1e-9 < step.time) s.Frame(kFrame);
            if (step.what == Bump::Bounce)
                m.PlayBumpAudio();
            else
                m.PlayTurtleBump();
        }
        EXPECT_EQ(m._bumpAudio->OneShotsPlaying(), c.sounding) << c.name;
        EXPECT_FLOAT_EQ(m._bumpAudio->Pitch(), c.pitch) << c.name;
        EXPECT_FALSE(m._bumpAudio->IsPlaying()) << c.name;  // bumps are one-shots only
    }
}

TEST_F(AudioManagerTest, ABounceRemembersWhenItPlayed) {
    RunTo(2.0);
    am.PlayBumpAudio();
    const float played = am._lastBumpPlayedTime;
    EXPECT_NEAR(played, 2.0f, kFrame);
    RunFor(0.1);
    am.PlayBumpAudio();  // limited: the time stays
    EXPECT_EQ(am._lastBumpPlayedTime, played);
    am.PlayTurtleBump();
    EXPECT_EQ(am._lastBumpPlayedTime, played);
}

// --- Gate explosions ---

TEST_F(AudioManagerTest, GatePitchClimbsWithinADashAndWrapsAfterOnePointSix) {
    struct Gate {
        int gatesOnOneDash;
        float sounds;
    } gates[] = {
        // One long dash: 1.0, 1.0, 1.1 ... 1.6, then 1.0 and the climb again.
        {1, 1.0f},
        {2, 1.0f},
        {3, 1.1f},
        {4, 1.2f},
        {5, 1.3f},
        {6, 1.4f},
        {7, 1.5f},
        {8, 1.6f},
        {9, 1.0f},
        {10, 1.1f},
        {11, 1.2f},
        // A new dash: its first gate sounds at whatever the last gate left (1.3), the second
        // at 1.0.
        {1, 1.3f},
        {2, 1.0f},
        {3, 1.1f},
        // Single gates per dash stay at 1.
        {1, 1.2f},
        {1, 1.0f},
        {1, 1.0f},
    };
    for (size_t i = 0; i < std::size(gates); ++i) {
        gm->gatesOnOneDash = gates[i].gatesOnOneDash;
        am.PlayGateExplosionAudio();
        EXPECT_NEAR(am._gateExplosionAudio->Pitch(), gates[i].sounds, 1e-4f) << "gate " << i;
        EXPECT_TRUE(am._gateExplosionAudio->IsPlaying());
        Frames(3);
    }
}

TEST_F(AudioManagerTest, WithoutAGameManagerEveryGateIsTheFirstOfItsDashAndTheGapIsSaid) {
    scene.Remove(gm->gameObject());
    Frames(1);
    ASSERT_EQ(GameManager::Find(), nullptr);
    engine::WiringFaultCapture faults;
    for (int i = 0; i < 4; ++i) {
        am.PlayGateExplosionAudio();
        EXPECT_FLOAT_EQ(am._gateExplosionAudio->Pitch(), 1.f);
    }
    ASSERT_EQ(faults.Lines().size(), 4u);
    EXPECT_NE(faults.Lines()[0].find("no GameManager is registered"), std::string::npos);
    EXPECT_NE(faults.Lines()[0].find("AudioManager::PlayGateExplosionAudio"), std::string::npos)
        << faults.Lines()[0];
}

// --- Restarted effects ---

using Op = void (AudioManager::*)();
struct Restarted {
    const char* name;
    Op op;
    engine::AudioSource* AudioManager::*source;
};
const Restarted kRestarted[] = {
    {"StartGameButtonAudio", &AudioManager::StartGameButtonAudio,
     &AudioManager::_startGameButtonAudio},
    {"UIClickAudio", &AudioManager::UIClickAudio, &AudioManager::_uiButtonAudio},
    {"UICancelAudio", &AudioManager::UICancelAudio, &AudioManager::_uiCancelButtonAudio},
    {"PlayUISelectAudio", &AudioManager::PlayUISelectAudio, &AudioManager::_uiSelectAudio},
    {"PlayDeathAudio", &AudioManager::PlayDeathAudio, &AudioManager::_deathAudio},
    {"PlayDashAudio", &AudioManager::PlayDashAudio, &AudioManager::_dashAudio},
    {"PlayPredatorAudio", &AudioManager::PlayPredatorAudio, &AudioManager::_predatorAudio},
    {"PlayRockBreakAudio", &AudioManager::PlayRockBreakAudio, &AudioManager::_rockBreakAudio},
    {"PlayExtraLifeAudio", &AudioManager::PlayExtraLifeAudio, &AudioManager::_extraLifeAudio},
    {"PlayLevelUpAudio", &AudioManager::PlayLevelUpAudio, &AudioManager::_levelUpAudio},
    {"PlayBadgeNotificationAudio", &AudioManager::PlayBadgeNotificationAudio,
     &AudioManager::_badgeNotificationAudio},
    {"PlayChallengeNotificationAudio", &AudioManager::PlayChallengeNotificationAudio,
     &AudioManager::_challengeNotificationAudio},
    {"PlayGateExplosionAudio", &AudioManager::PlayGateExplosionAudio,
     &AudioManager::_gateExplosionAudio},
};

TEST_F(AudioManagerTest, ARestartedSoundBeginsAgainAndNeverOverlapsItself) {
    for (const Restarted& r : kRestarted) {
        engine::AudioSource& src = *(am.*r.source);
        std::invoke(r.op, am);
        EXPECT_TRUE(src.IsPlaying()) << r.name;
        Frames(6);
        EXPECT_GT(src.Time(), 0.05f) << r.name;
        std::invoke(r.op, am);
        EXPECT_TRUE(src.IsPlaying()) << r.name;
        EXPECT_LT(src.Time(), 0.01f) << r.name;
        EXPECT_EQ(src.OneShotsPlaying(), 0) << r.name;
        Frames(120);  // every effect is over within two seconds
        EXPECT_FALSE(src.IsPlaying()) << r.name;
    }
}

TEST_F(AudioManagerTest, EachDashSoundsAtItsOwnPitchAndTimbreDrawnFromTheLooksStream) {
    engine::Random::Seed(3);
    engine::RandomStream before = engine::Random::Stream();  // a copy of its state
    const uint64_t gameplayNext = before.Next();
    std::vector<float> pitches;
    std::vector<const engine::AudioClip*> timbres;
    for (int i = 0; i < 40; ++i) {
        am.PlayDashAudio();
        pitches.push_back(am._dashAudio->Pitch());
        EXPECT_GE(pitches.back(), AudioManager::kDashPitchLow);
        EXPECT_LE(pitches.back(), AudioManager::kDashPitchHigh);
        EXPECT_TRUE(am._dashAudio->IsPlaying());
        // Never the same timbre twice in a row.
        timbres.push_back(am._dashAudio->Clip().get());
        if (i > 0) {
            EXPECT_NE(timbres[timbres.size() - 1], timbres[timbres.size() - 2]) << i;
        }
        Frames(3);
    }
    // Every timbre comes round.
    for (const auto& clip : am._dashTimbres)
        EXPECT_NE(std::find(timbres.begin(), timbres.end(), clip.get()), timbres.end());
    EXPECT_GT(*std::max_element(pitches.begin(), pitches.end()) -
                  *std::min_element(pitches.begin(), pitches.end()),
              0.03f);
    // The run's own stream moved not a step.
    EXPECT_EQ(engine::Random::Stream().Next(), gameplayNext);
}

TEST_F(AudioManagerTest, TheChargingHumPlaysUntilStopped) {
    am.PlayChargingAudio();
    Frames(300);  // it loops for as long as the bar fills
    EXPECT_TRUE(am._chargingAudio->IsPlaying());
    am.StopChargingAudio();
    EXPECT_FALSE(am._chargingAudio->IsPlaying());
    am.StopChargingAudio();  // stopping a silent hum is harmless
    EXPECT_FALSE(am._chargingAudio->IsPlaying());
}

// --- Music and fades ---

TEST_F(AudioManagerTest, TheGameplayMusicFadesInToThreeQuartersOverGameTime) {
    Frames(1);
    am.FadeInGameplayMusic();
    // The first step is taken at once, with the time of the frame it is started in.
    EXPECT_TRUE(am._gameplayAudio->IsPlaying());
    EXPECT_NEAR(am._gameplayAudio->Volume(), kFrame, 1e-5f);
    Frames(29);
    EXPECT_NEAR(am._gameplayAudio->Volume(), 30 * kFrame, 1e-3f);
    Frames(30);
    // Raised by 1/60 a frame until at 0.75; the last step overshoots by less than a step.
    EXPECT_GE(am._gameplayAudio->Volume(), 0.75f);
    EXPECT_LT(am._gameplayAudio->Volume(), 0.75f + kFrame);
    const float settled = am._gameplayAudio->Volume();
    Frames(60);
    EXPECT_EQ(am._gameplayAudio->Volume(), settled);
}

TEST_F(AudioManagerTest, AFadeOutFromThreeQuartersLosesThreeQuartersASecondThenStops) {
    am._gameplayAudio->SetVolume(0.75f);
    am._gameplayAudio->Play();
    Frames(1);
    am.FadeOutGameplayMusic();
    Frames(29);  // 30 steps of 0.75 / 60
    EXPECT_NEAR(am._gameplayAudio->Volume(), 0.375f, 1e-3f);
    EXPECT_TRUE(am._gameplayAudio->IsPlaying());
    Frames(30);  // reaches 0 (give or take the rounding of 60 steps) ...
    EXPECT_NEAR(am._gameplayAudio->Volume(), 0.f, 1e-3f);
    Frames(2);  // ... and stops at the next step that finds it there
    EXPECT_FALSE(am._gameplayAudio->IsPlaying());
    EXPECT_EQ(am._gameplayAudio->Volume(), 0.f);
}

struct Fade {
    const char* name;
    Op op;
    engine::AudioSource* AudioManager::*source;
    bool in;
};

TEST_F(AudioManagerTest, FadesStandStillWhileTheGameIsPaused) {
    const Fade fades[] = {
        {"FadeInGameplayMusic", &AudioManager::FadeInGameplayMusic, &AudioManager::_gameplayAudio,
         true},
        {"FadeOutGameplayMusic", &AudioManager::FadeOutGameplayMusic, &AudioManager::_gameplayAudio,
         false},
        {"FadeInMenuMusic", &AudioManager::FadeInMenuMusic, &AudioManager::_menuAudio, true},
        {"FadeOutMenuMusic", &AudioManager::FadeOutMenuMusic, &AudioManager::_menuAudio, false},
        {"FadeInIntroMusic (menu)", &AudioManager::FadeInIntroMusic, &AudioManager::_menuAudio,
         true},
        {"FadeInIntroMusic (bubbles)", &AudioManager::FadeInIntroMusic,
         &AudioManager::_bubblesAudio, true},
    };
    for (const Fade& f : fades) {
        engine::Scene s;
        AudioManager& m = GameAudio::Build(s, nullptr);
        engine::AudioSource& src = *(m.*f.source);
        if (!f.in) {
            src.SetVolume(1);
            src.Play();
        }
        (m.*f.op)();
        for (int i = 0; i < 10; ++i) s.Frame(kFrame);
        const float before = src.Volume();
        EXPECT_NE(before, f.in ? 0.f : 1.f) << f.name;  // it was moving
        s.clock().timeScale = 0;
        for (int i = 0; i < 600; ++i) s.Frame(kFrame);  // ten seconds paused
        EXPECT_EQ(src.Volume(), before) << f.name;
        EXPECT_TRUE(src.IsPlaying()) << f.name;
        s.clock().timeScale = 1;
        s.Frame(kFrame);
        EXPECT_NE(src.Volume(), before) << f.name;  // and moves on
    }
}

TEST_F(AudioManagerTest, AtATenthOfTheSpeedAFadeTakesTenTimesAsLong) {
    scene.clock().timeScale = 0.1f;
    am.FadeOutMenuMusic();  // from the menu tune's volume of 1
    am._menuAudio->Play();
    Frames(300);  // 5 s of real time, half a second of game time
    EXPECT_NEAR(am._menuAudio->Volume(), 0.5f, 0.01f);
    EXPECT_TRUE(am._menuAudio->IsPlaying());
    Frames(302);
    EXPECT_FALSE(am._menuAudio->IsPlaying());
}

TEST_F(AudioManagerTest, FadeInGameplayMusicDoesNothingWhileTheMusicPlays) {
    am.FadeInGameplayMusic();
    RunFor(1.0);
    const float full = am._gameplayAudio->Volume();
    am._gameplayAudio->SetVolume(0.3f);
    am.FadeInGameplayMusic();  // playing: no restart, no new fade
    Frames(30);
    EXPECT_EQ(am._gameplayAudio->Volume(), 0.3f);
    EXPECT_GT(am._gameplayAudio->Time(), 1.0f);
    // Even while a fade-out runs: it carries on and stops the music.
    am._gameplayAudio->SetVolume(full);
    am.FadeOutGameplayMusic();
    Frames(30);
    const float fading = am._gameplayAudio->Volume();
    am.FadeInGameplayMusic();
    Frames(1);
    EXPECT_LT(am._gameplayAudio->Volume(), fading);
    RunFor(1.0);
    EXPECT_FALSE(am._gameplayAudio->IsPlaying());
    // Once it has stopped, the next call fades it in again from the start.
    am.FadeInGameplayMusic();
    EXPECT_TRUE(am._gameplayAudio->IsPlaying());
    EXPECT_LT(am._gameplayAudio->Volume(), 0.05f);
}

TEST_F(AudioManagerTest, TheIntroFadesTheMenuTuneOverFiveSecondsAndTheBubblesOverTwo) {
    am.FadeInIntroMusic();
    RunFor(1.0);
    EXPECT_NEAR(am._menuAudio->Volume(), 0.2f, 0.02f);
    EXPECT_NEAR(am._bubblesAudio->Volume(), 0.5f, 0.02f);
    RunFor(1.5);
    EXPECT_EQ(am._bubblesAudio->Volume(), 1.f);
    EXPECT_NEAR(am._menuAudio->Volume(), 0.5f, 0.02f);
    RunFor(2.6);
    EXPECT_EQ(am._menuAudio->Volume(), 1.f);
    EXPECT_TRUE(am._menuAudio->IsPlaying());
    EXPECT_TRUE(am._bubblesAudio->IsPlaying());
}

TEST_F(AudioManagerTest, MenuMusicOperations) {
    // PlayMenuMusic: from the beginning at full volume, at once.
    am._menuAudio->SetVolume(0.2f);
    am._menuAudio->Play();
    RunFor(1.0);
    am.PlayMenuMusic();
    EXPECT_EQ(am._menuAudio->Volume(), 1.f);
    EXPECT_LT(am._menuAudio->Time(), 0.01f);
    // FadeOutMenuMusic: one second, then silence.
    am.FadeOutMenuMusic();
    RunFor(0.5);
    EXPECT_NEAR(am._menuAudio->Volume(), 0.5f, 0.02f);
    RunFor(0.55);
    EXPECT_FALSE(am._menuAudio->IsPlaying());
    // FadeInMenuMusicWithDelay: nothing for two seconds, then a one-second fade.
    am.FadeInMenuMusicWithDelay();
    RunFor(1.9);
    EXPECT_FALSE(am._menuAudio->IsPlaying());
    RunFor(0.6);
    EXPECT_TRUE(am._menuAudio->IsPlaying());
    EXPECT_NEAR(am._menuAudio->Volume(), 0.5f, 0.1f);
    RunFor(1.0);
    EXPECT_EQ(am._menuAudio->Volume(), 1.f);
}

TEST_F(AudioManagerTest, TwoFadesOfOneSourceBothActOnItsVolume) {
    am.PlayMenuMusic();
    am.FadeOutMenuMusic();
    am.FadeOutMenuMusic();
    RunFor(0.25);
    EXPECT_NEAR(am._menuAudio->Volume(), 0.5f, 0.04f);
    RunFor(0.3);
    EXPECT_FALSE(am._menuAudio->IsPlaying());
}

TEST_F(AudioManagerTest, SetBackMusicVolumeActsAtOnce) {
    am.FadeInGameplayMusic();
    RunFor(1.0);
    am.SetBackMusicVolume(0.2f);
    EXPECT_EQ(am._gameplayAudio->Volume(), 0.2f);
    am.SetBackMusicVolume(5);
    EXPECT_EQ(am._gameplayAudio->Volume(), 1.f);
    EXPECT_TRUE(am._gameplayAudio->IsPlaying());
}

// The tunes are made on the audio's background thread from the moment the bank exists: they
// come ready with no frame and no play asking for them, and a play that comes first gets the
// finished tune (the same samples either way).
TEST(AudioManagerLoops, TheTunesAreMadeInTheBackgroundFromStartUp) {
    const SoundBank bank = SoundBank::Make();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!(bank.menuMusic->Ready() && bank.gameplayMusic->Ready() && bank.bubbles->Ready()) &&
           std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(bank.menuMusic->Ready());
    EXPECT_TRUE(bank.gameplayMusic->Ready());
    EXPECT_TRUE(bank.bubbles->Ready());

    const SoundBank early = SoundBank::Make();
    engine::Scene scene;
    AudioManager& am = GameAudio::Build(scene, nullptr, early);
    am.FadeInIntroMusic();  // plays the menu tune and the bubbles, made or not
    EXPECT_TRUE(early.menuMusic->Ready());
    EXPECT_TRUE(early.bubbles->Ready());
    EXPECT_EQ(*early.menuMusic->Pcm(), *bank.menuMusic->Pcm());
}

// --- By name, and without sources ---

const char* const kByName[] = {
    "FadeInIntroMusic",
    "PlayMenuMusic",
    "FadeInMenuMusic",
    "FadeInMenuMusicWithDelay",
    "FadeOutMenuMusic",
    "FadeInGameplayMusic",
    "FadeOutGameplayMusic",
    "PlayBumpAudio",
    "PlayTurtleBump",
    "PlayGateExplosionAudio",
    "PlayChargingAudio",
    "StopChargingAudio",
    "StartGameButtonAudio",
    "UIClickAudio",
    "UICancelAudio",
    "PlayUISelectAudio",
    "PlayDeathAudio",
    "PlayDashAudio",
    "PlayPredatorAudio",
    "PlayRockBreakAudio",
    "PlayExtraLifeAudio",
    "PlayLevelUpAudio",
    "PlayBadgeNotificationAudio",
    "PlayChallengeNotificationAudio",
};

TEST_F(AudioManagerTest, AnimationsAndDelayedCallsReachEveryOperationByName) {
    for (const Restarted& r : kRestarted) {
        EXPECT_TRUE(am.OnMessage(r.name)) << r.name;
        EXPECT_TRUE((am.*r.source)->IsPlaying()) << r.name;
    }
    struct Music {
        const char* name;
        engine::AudioSource* AudioManager::*source;
        bool playing;
    } music[] = {
        {"FadeInGameplayMusic", &AudioManager::_gameplayAudio, true},
        {"FadeInIntroMusic", &AudioManager::_bubblesAudio, true},
        {"PlayChargingAudio", &AudioManager::_chargingAudio, true},
        {"StopChargingAudio", &AudioManager::_chargingAudio, false},
        {"PlayMenuMusic", &AudioManager::_menuAudio, true},
    };
    for (const Music& m : music) {
        EXPECT_TRUE(am.OnMessage(m.name)) << m.name;
        EXPECT_EQ((am.*m.source)->IsPlaying(), m.playing) << m.name;
    }
    RunTo(1.0);
    EXPECT_TRUE(am.OnMessage("PlayTurtleBump"));
    EXPECT_TRUE(am.OnMessage("PlayBumpAudio"));
    EXPECT_EQ(am._bumpAudio->OneShotsPlaying(), 2);
    for (const char* name : kByName) EXPECT_TRUE(am.OnMessage(name)) << name;
    EXPECT_FALSE(am.OnMessage("PlayNoSuchAudio"));
    EXPECT_FALSE(am.OnMessage("SetBackMusicVolume"));  // takes a value: not by name
}

TEST(AudioManagerAlone, AManagerWithoutSourcesIgnoresEveryOperation) {
    engine::Scene scene;
    auto& am = scene.CreateObject("AudioManager").AddComponent<AudioManager>();
    scene.CreateObject("GameManager").AddComponent<GameManager>().SetEnabled(false);
    for (int round = 0; round < 2; ++round) {
        for (const char* name : kByName) EXPECT_TRUE(am.OnMessage(name)) << name;
        am.SetBackMusicVolume(0.5f);
        for (int i = 0; i < 200; ++i) scene.Frame(kFrame);  // the delayed fade-in falls due
    }
    EXPECT_EQ(am.NextGateExplosionPitch(), 1.f);
}

}  // namespace
