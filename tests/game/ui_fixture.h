#pragma once
// The real game scene driven through its screens: controls tapped by name (as nerivo-sim's
// `click`), taps in the water, deaths below the screen, frames run until something shows.
#include <functional>
#include <string>

#include "GameFixture.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "progression/ChallengeManager.h"
#include "ui/ComboText.h"
#include "ui/ConfirmationDialog.h"
#include "ui/ExpandMenu.h"
#include "ui/GameMenu.h"
#include "ui/MainMenu.h"
#include "ui/PauseMenu.h"
#include "ui/ReviveMenu.h"
#include "ui/SimpleTextAnimator.h"
#include "ui/SplashScreen.h"
#include "ui/TopNotification.h"
#include "ui/TutorialUI.h"

class UiFixture : public GameFixture {
protected:
    // A finger's tap at the centre of the control of that name, as the screen shows it now:
    // down in one frame, up in the next (both frames run). False, with nothing pressed, when
    // no tap could reach it (none there that takes input, covered, off the screen).
    bool Click(const char* name) {
        const auto target = engine::ui::UISystem::Locate(scene(), name);
        if (!target.Reachable()) return false;
        scene().input().FeedDown(target.point);
        Frames(1);
        scene().input().FeedUp(target.point);
        Frames(1);
        return true;
    }

    // Runs frames until the condition holds (checked before each frame); false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    bool RunUntilState(GameState s, double seconds) {
        return RunUntil([&] { return gm()->CurrentGameState() == s; }, seconds);
    }

    // From launch, through the intro and the start button, to PRERUN in Endless.
    void StartEndless() {
        ToMainMenu();
        ASSERT_TRUE(Click("EndlessButton"));
        ASSERT_TRUE(Click("StartButton"));
        ASSERT_TRUE(RunUntilState(GameState::PRERUN, 2));
    }
    // A short tap in the water: the first cast of a run (then a cancelled cast).
    void TapWater(float vx = 0.5f, float vy = 0.4f) {
        scene().input().FeedDown(Screen(vx, vy));
        Frames(1);
        scene().input().FeedUp(Screen(vx, vy));
        Frames(1);
    }
    void StartRunning() {
        StartEndless();
        TapWater();
        ASSERT_EQ(gm()->CurrentGameState(), GameState::RUNNING);
    }
    // Drops the plankton below the view: it dies at the next physics step. A revived
    // plankton hangs idle at its revive point until it is cast again.
    void Die() {
        if (player().CurrentPlayerState() == PlayerState::IDLE) TapWater();
        float y = camera().transform().Position().y - 9.6f;
        player().transform().SetPosition({0, y, 0});
        ASSERT_TRUE(RunUntilState(GameState::GAMEOVER, 0.5));
    }

    // Scene objects and screens.
    engine::GameObject* UI(const char* path) { return scene().Find("UI")->Find(path); }
    bool Shown(const char* path) {
        engine::GameObject* o = UI(path);
        return o && o->ActiveInHierarchy();
    }
    engine::Animator& Overlay() { return *ui()->_pauseMenuAnimator; }
    engine::ui::Slider& Countdown() { return *ui()->_reviveMenu->countDownSlider; }
    std::string TextOf(const char* path) {
        engine::GameObject* o = UI(path);
        auto* t = o ? o->GetComponent<engine::ui::Text>() : nullptr;
        return t ? t->text : "<no text>";
    }
    ChallengeManager& challenges() { return *ChallengeManager::Instance(); }
};
