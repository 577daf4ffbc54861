// The game cannot lock: whatever a finger does, fast taps on fading screens and taps on
// questions included, the game reaches a state from which it goes on. Scripted taps go where
// a finger would: a control under a question's shade cannot be clicked by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/UISystem.h"
#include "sim/Monkey.h"
#include "ui/ConfirmationDialog.h"
#include "ui_fixture.h"

namespace {

using engine::ui::UISystem;

std::string StuckScript(const char* name) {
    return std::string(NERIVO_SOURCE_DIR) + "/tests/sim/stuck/" + name;
}

class StuckStates : public UiFixture {
protected:
    void SetUp() override {}  // each test boots the simulator it needs

    // Runs a script from launch for its seconds; the error of a refused line, or "".
    std::string RunScript(const char* name, double seconds) {
        nerivo::SimOptions o;
        o.seconds = seconds;
        o.script = StuckScript(name);
        o.date = date;
        sim = std::make_unique<nerivo::Simulator>(o);
        std::string error;
        if (!sim->Init(error)) return error;
        sim->Run(error);
        return error;
    }

    bool DialogShown() {
        return (ui()->_confirmDialog && ui()->_confirmDialog->gameObject().ActiveInHierarchy()) ||
               (ui()->_notificationDialog && ui()->_notificationDialog->ActiveInHierarchy());
    }
    // A main menu from which a run can start, or a run that can be paused.
    bool Playable() { return nerivo::Monkey::Playable(scene()); }
    bool Reachable(const char* name) { return UISystem::Locate(scene(), name).Reachable(); }

    // What a player does to go on: answers what is asked (OK, NO), continues, plays again,
    // starts, closes a menu, casts in the water before a run. True once the game is in the
    // main menu or a run with no dialog up, within the simulated seconds.
    bool GoesOn(double seconds, std::string& trail) {
        const int frames = static_cast<int>(seconds * 60);
        for (int f = 0; f < frames;) {
            if (scene().input().GetPointer())
                scene().input().FeedUp(scene().input().PointerPosition());
            if (Playable()) return true;
            bool acted = false;
            // A player closes the panels in the way first, as a finger would.
            for (const char* name : nerivo::Monkey::GoOnControls())
                if (Reachable(name)) {
                    trail += std::string(" ") + name;
                    Click(name);
                    acted = true;
                    break;
                }
            if (!acted && gm()->CurrentGameState() == GameState::PRERUN &&
                !scene().input().IsOverControlAt(Screen(0.5f, 0.4f))) {
                trail += " cast";
                TapWater();
            }
            Frames(15);
            f += 17;
        }
        trail += std::string(" -> ") + GameStateName(gm()->CurrentGameState()) +
                 (DialogShown() ? " with a dialog up" : "");
        return Playable();
    }
};

TEST_F(StuckStates, AControlUnderAQuestionCannotBeClickedByName) {
    const std::string error = RunScript("continue-under-question-by-name.txt", 20);
    EXPECT_EQ(error, StuckScript("continue-under-question-by-name.txt") +
                         ":12: ContinueButton is covered by ConfirmDialog/Panel");
    // The question is still open and takes its answer.
    EXPECT_TRUE(Click("NoButton"));
    EXPECT_FALSE(DialogShown());
    EXPECT_EQ(gm()->CurrentGameState(), GameState::PAUSED);
}

TEST_F(StuckStates, FastTapsOnFadingScreensLeaveAGameThatGoesOn) {
    struct Case {
        const char* script;
        double seconds;
        GameState end;  // where the script itself leaves the game
    };
    const Case cases[] = {
        // A tap where CONTINUE shows under the question is held back; NO, then CONTINUE.
        {"continue-under-question.txt", 16, GameState::RUNNING},
        // YES, then a tap on CONTINUE in the frame YES is taken: back in the menu, START
        // and a drag begin a run.
        {"yes-then-continue.txt", 25, GameState::RUNNING},
        // YES, then a tap on MAIN MENU of the fading overlay: no question in the menu.
        {"yes-then-press.txt", 24, GameState::MAINMENU},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(RunScript(c.script, c.seconds), "");
        EXPECT_EQ(GameStateName(gm()->CurrentGameState()), std::string(GameStateName(c.end)));
        EXPECT_FALSE(DialogShown());
        std::string trail;
        EXPECT_TRUE(GoesOn(30, trail)) << trail;
    }
}

TEST_F(StuckStates, ASeededMonkeyNeverLocksTheGame) {
    // Random presses, drags, moves, releases, waits, focus changes, back presses and taps on
    // live controls, in chunks; after each chunk a player must be able to go on, and the save
    // files read back. Seeded, so a failure replays.
    constexpr int kChunks = 6;
    Boot();
    // NERIVO_MONKEY_SEED plays another seed (to search for new faults by hand).
    const char* seedText = std::getenv("NERIVO_MONKEY_SEED");
    nerivo::Monkey monkey(seedText ? std::strtoull(seedText, nullptr, 10) : 20261224u,
                          kChunks * nerivo::Monkey::kEventsPerChunk);
    std::string error;
    while (!monkey.Done()) {
        ASSERT_TRUE(monkey.Drive(scene(), error)) << error;
        Frames(1);
        if (HasFatalFailure()) return;
    }
    EXPECT_EQ(monkey.ChunksChecked(), kChunks);
}

}  // namespace
