// The way in: from launch through the fade from black, the splash, the cameras' slide and the
// title to the main menu; the tap that speeds it up; the clips' timing guards and paths.
#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "core/GameContent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "player/CameraHandler.h"
#include "services/AudioManager.h"
#include "ui/SplashScreen.h"
#include "ui_fixture.h"

namespace {

// When each step of the intro was first seen, in frames (-1: never).
struct IntroTimes {
    int blackCleared = -1, splash = -1, slide = -1, glow = -1, title = -1, start = -1, menu = -1;
    bool leftStartingEarly = false;
};

class IntroFixture : public UiFixture {
protected:
    void SetUp() override {}  // each test boots itself

    IntroTimes Watch(const std::function<void(int)>& onFrame = {}) {
        IntroTimes t;
        engine::ClipPlayer* splash = ui()->_splashScreen->_splashScreenAnimator;
        engine::ClipPlayer* slide = ui()->_ortographicCam->_cameraAnimator;
        auto seen = [](int& at, bool now, int frame) {
            if (at < 0 && now) at = frame;
        };
        for (int f = 0; f < 900 && t.menu < 0; ++f) {
            if (onFrame) onFrame(f);
            Frames(1);
            seen(t.blackCleared, f > 0 && !Overlay().IsInState("BlackScreenSplashFadeOut"), f);
            seen(t.splash, splash->IsPlaying(SplashScreen::kClip), f);
            seen(t.slide, slide->IsPlaying("OrtographicCameraSlideDown"), f);
            seen(t.glow, player().CurrentPlayerState() == PlayerState::IDLE, f);
            seen(t.title, ui()->_mainMenu->_mainMenuAnimator->IsPlaying(MainMenu::kTitleFadeInClip),
                 f);
            seen(
                t.start,
                ui()->_startGameBtn->gameObject().ActiveSelf() && ui()->_startGameBtn->interactable,
                f);
            const bool menu = gm()->CurrentGameState() == GameState::MAINMENU;
            seen(t.menu, menu, f);
            if (!menu && gm()->CurrentGameState() != GameState::STARTING)
                t.leftStartingEarly = true;
        }
        return t;
    }
};

TEST_F(IntroFixture, LaunchReachesTheMainMenuThroughEveryStepInOrder) {
    Boot();
    // Black at launch, the skip area up, nothing of the menu yet.
    Frames(1);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::STARTING);
    EXPECT_TRUE(Overlay().IsInState("BlackScreenSplashFadeOut"));
    EXPECT_TRUE(Shown("Overlay/BlackScreen"));
    EXPECT_TRUE(Shown("SkipIntro"));
    EXPECT_FALSE(Shown("MainMenu"));
    EXPECT_EQ(player().CurrentPlayerState(), PlayerState::INVISIBLE);

    IntroTimes t = Watch();
    ASSERT_GE(t.menu, 0) << "never reached the main menu";
    EXPECT_FALSE(t.leftStartingEarly);
    EXPECT_GT(t.blackCleared, 0);
    EXPECT_LE(t.blackCleared, t.splash);
    EXPECT_LT(t.splash, t.slide);
    EXPECT_LE(t.slide, t.glow);
    EXPECT_EQ(t.glow, t.title);  // the plankton glows as the title starts to fade in
    EXPECT_LT(t.title, t.start);
    EXPECT_EQ(t.start, t.menu);  // the start button and MAINMENU come with the same event
    // The intro music came in with the splash; the black and the skip area are gone.
    EXPECT_TRUE(AudioManager::Instance()->_menuAudio->IsPlaying());
    EXPECT_FALSE(Shown("Overlay/BlackScreen"));
    EXPECT_FALSE(Shown("SkipIntro"));
    EXPECT_TRUE(Shown("MainMenu/Title"));
    EXPECT_FALSE(Shown("MainMenu/ExpandMenu/Group"));
    // The version label is written once the managers are up, not while the scene is built.
    EXPECT_EQ(TextOf("MainMenu/Version"), "v1.3");
}

TEST_F(IntroFixture, TapsDuringTheIntroSpeedItUp) {
    Boot();
    const int plain = Watch().menu;
    Boot();
    // A tap during the splash and one during the cameras' slide.
    const int skipped = Watch([&](int f) {
                            if (f == 90 || f == 240) {
                                EXPECT_TRUE(Click("SkipIntro")) << f;
                            }
                        }).menu;
    ASSERT_GT(plain, 0);
    ASSERT_GT(skipped, 0);
    EXPECT_LT(skipped, plain - 60)
        << "the intro took " << skipped << " frames, " << plain << " without skipping";
    EXPECT_FLOAT_EQ(ui()->_splashScreen->_splashScreenAnimator->Speed(SplashScreen::kClip), 2.f);
    EXPECT_FLOAT_EQ(ui()->_mainMenu->_mainMenuAnimator->Speed(MainMenu::kTitleFadeInClip), 2.f);
}

TEST_F(IntroFixture, SkipIntroOutsideStartingChangesNothing) {
    Boot();
    ToMainMenu();
    EXPECT_FALSE(Click("SkipIntro"));  // the tap area has gone with the intro
    ui()->SkipIntro();
    EXPECT_FLOAT_EQ(ui()->_splashScreen->_splashScreenAnimator->Speed(SplashScreen::kClip), 1.f);
    EXPECT_FLOAT_EQ(ui()->_mainMenu->_mainMenuAnimator->Speed(MainMenu::kTitleFadeInClip), 1.f);
    EXPECT_EQ(gm()->CurrentGameState(), GameState::MAINMENU);
    // Nor in a run.
    ASSERT_TRUE(Click("StartButton"));
    ASSERT_TRUE(RunUntilState(GameState::PRERUN, 2));
    ui()->SkipIntro();
    EXPECT_FLOAT_EQ(ui()->_mainMenu->_mainMenuAnimator->Speed(MainMenu::kTitleFadeInClip), 1.f);
}

// The return to the menu sets STARTING at full black and MAINMENU at the end of the title
// fade-in; the black screen's double-speed fade-out (whose end would replay the splash in
// STARTING) must end after that. Checked on the clips as shipped, at both title speeds.
TEST(IntroClips, TheReturnToTheMenuReachesFullBlackFirstAndEndsTheFadeInTheMenu) {
    std::string error;
    ASSERT_TRUE(GameContent::Load(error)) << error;
    const engine::AnimationLibrary& lib = GameContent::Clips();
    auto title = lib.Clip("GameTitleFadeIn");
    auto black = lib.Clip("OverlayBlackScreenFadeIn");
    auto fade = lib.Clip("BlackScreenFadeOut");
    ASSERT_TRUE(title && black && fade);
    auto eventTime = [&](const engine::AnimationClip& c, const char* name) {
        for (const auto& e : c.Events())
            if (e.function == name) return e.time;
        ADD_FAILURE() << c.Name() << " has no event " << name;
        return -1.f;
    };
    const float fullBlack = eventTime(*black, "BlackScreenFadeInCompleted");
    const float fadeStarts = eventTime(*black, "FadeOutToMenu");
    const float fadeEnds = fadeStarts + fade->Length() / 2;  // FadeOutToMenu plays at speed 2
    EXPECT_EQ(eventTime(*title, "GameTitleFadeInCompleted"), title->Length());
    for (float titleSpeed : {1.f, 2.f}) {  // 2 once the intro was skipped
        SCOPED_TRACE(titleSpeed);
        const float titleEnds = title->Length() / titleSpeed;
        EXPECT_LT(fullBlack + 0.1f, titleEnds);
        EXPECT_GT(fadeEnds, titleEnds + 0.1f);
    }
    // The fade of the start-up screen ends the only way the splash is started.
    auto splashFade = lib.Clip("OverlayBlackSplashFadeOut");
    ASSERT_TRUE(splashFade);
    EXPECT_EQ(eventTime(*splashFade, "BlackScreenSplashFadeOutCompleted"), splashFade->Length());
}

// Every clip the screens play drives objects that exist, on the object that plays it.
TEST_F(UiFixture, EveryClipOfTheScreensFindsItsObjects) {
    const engine::AnimationLibrary& lib = GameContent::Clips();
    const std::pair<const char*, std::vector<const char*>> players[] = {
        {"SplashScreen", {"SplashScreen"}},
        {"MainMenu",
         {"GameTitleFadeIn", "GameTitleFadeOut", "MainMenuSlideIn", "MainMenuSlideOut"}},
        {"MainMenu/StartButton", {"ButtonPopIn"}},
        {"MainMenu/ExpandMenu", {"ExpandMenuExpand", "ExpandMenuCollapse"}},
        {"Tutorial", {"TutorialFadeIn", "TutorialPlay", "TutorialPlayForward", "TutorialFadeOut"}},
        {"Overlay", {"BlackScreenFadeOut"}},
        {"Overlay/GameMenu", {"GameMenuFadeIn", "GameMenuFadeOut"}},
        {"Overlay/GameMenu/Score", {"ScoreIncrement"}},
        {"Overlay/ComboText", {"ComboText"}},
        {"Overlay/NoMovesText", {"NoMovesText"}},
        {"Overlay/ExtraLifeUsedText", {"ExtraLifeUsedText"}},
        {"Overlay/ReviveMenu", {"PanelPopIn"}},
        {"Overlay/PauseMenu", {"PauseMenuFadeIn", "PauseMenuFadeOut"}},
        {"ConfirmDialog", {"PanelPopIn"}},
        {"NotificationDialog", {"PanelPopIn"}},
    };
    for (const auto& [path, clips] : players) {
        engine::GameObject* o = UI(path);
        ASSERT_TRUE(o) << path;
        auto* player = o->GetComponent<engine::ClipPlayer>();
        ASSERT_TRUE(player) << path;
        for (const char* name : clips) {
            SCOPED_TRACE(std::string(path) + " " + name);
            EXPECT_TRUE(player->HasClip(name));
            auto clip = lib.Clip(name);
            ASSERT_TRUE(clip);
            const std::string* missing = clip->FirstMissingPath(*o);
            EXPECT_EQ(missing, nullptr) << *missing;
            EXPECT_TRUE(clip->realTime) << "the screens' clips run while the game is paused";
        }
    }
    // The two state machines.
    const std::pair<const char*, engine::Animator*> machines[] = {
        {"Overlay", ui()->_pauseMenuAnimator}, {"TopNotification", ui()->_topNotification->_anim}};
    for (const auto& [path, anim] : machines) {
        ASSERT_TRUE(anim && anim->Controller()) << path;
        for (const auto& state : anim->Controller()->States()) {
            if (!state.clip) continue;
            const std::string* missing = state.clip->FirstMissingPath(*UI(path));
            EXPECT_EQ(missing, nullptr) << path << " " << state.name << ": " << *missing;
            EXPECT_TRUE(state.clip->realTime) << state.name << " must run while the game is paused";
        }
    }
}

}  // namespace
