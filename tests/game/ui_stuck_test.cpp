// The game cannot lock: whatever a finger does, fast taps on fading screens and taps on
// questions included, the game reaches a state from which it goes on. Scripted taps go where
// a finger would: a control under a question's shade cannot be clicked by name.
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UISystem.h"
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
    bool Playable() {
        const GameState s = gm()->CurrentGameState();
        if (DialogShown()) return false;
        return (s == GameState::RUNNING && Reachable("PauseButton")) ||
               (s == GameState::MAINMENU && Reachable("StartButton"));
    }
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
            for (const char* name :
                 {"OkButton", "NoButton", "LeaderboardsCloseButton", "GateRunInfoCloseButton",
                  "GateRunScoresCloseButton", "ContinueButton", "PlayAgainButton", "StartButton",
                  "ChallengesCollectButton", "BadgesBackButton", "OptionsBackButton",
                  "ShopBackButton"})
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

// Every control of the screens that a tap could reach now, by name.
void LiveControls(engine::GameObject& o, std::vector<std::string>& out) {
    if (!o.ActiveInHierarchy()) return;
    for (int i = 0; i < o.ComponentCount(); ++i)
        if (auto* p = dynamic_cast<const engine::ui::Pressable*>(&o.ComponentAt(i));
            p && p->TakesInput()) {
            out.push_back(o.Name());
            break;
        }
    for (int i = 0; i < o.ChildCount(); ++i) LiveControls(*o.Child(i), out);
}

// The controls that lead into a run, pause it, leave it and end it.
constexpr const char* kWayThrough[] = {"StartButton",     "PauseButton",  "ContinueButton",
                                       "PauseMenuButton", "YesButton",    "NoButton",
                                       "PlayAgainButton", "MenuButton",   "WatchVideoButton",
                                       "OkButton",        "EndlessButton"};

TEST_F(StuckStates, ASeededMonkeyNeverLocksTheGame) {
    // Random presses, moves, releases, waits and taps on live controls, in chunks; after each
    // chunk a player must be able to go on. Seeded, so a failure replays.
    constexpr int kChunks = 6;
    constexpr int kEventsPerChunk = 1000;
    Boot();
    // NERIVO_MONKEY_SEED plays another seed (to search for new faults by hand).
    const char* seedText = std::getenv("NERIVO_MONKEY_SEED");
    std::mt19937 rng(seedText ? static_cast<unsigned>(std::strtoul(seedText, nullptr, 10))
                              : 20261224u);
    auto uniform = [&](float lo, float hi) {
        return std::uniform_real_distribution<float>(lo, hi)(rng);
    };
    for (int chunk = 0; chunk < kChunks; ++chunk) {
        std::string log;
        for (int e = 0; e < kEventsPerChunk; ++e) {
            engine::Input& in = scene().input();
            // Taps on live controls most of the time, so that fast taps on screens that are
            // coming or going, the ones that used to lock the game, happen often.
            const int kind = static_cast<int>(rng() % 10);
            if (kind < 6) {
                std::vector<std::string> live;
                LiveControls(*scene().Find("UI"), live);
                // Half the time the monkey keeps to the controls that lead into and out of
                // runs, or the menus' many buttons would keep it in the main menu.
                if (rng() % 2 == 0)
                    std::erase_if(live, [](const std::string& n) {
                        for (const char* way : kWayThrough)
                            if (n == way) return false;
                        return true;
                    });
                if (!live.empty()) {
                    const std::string& name = live[rng() % live.size()];
                    const auto t = UISystem::Locate(scene(), name);
                    if (t.Reachable()) {
                        if (in.GetPointer()) in.FeedUp(in.PointerPosition());
                        in.FeedDown(t.point);
                        Frames(1);
                        in.FeedUp(t.point);
                        log += " " + name;
                    }
                }
            } else if (kind < 8) {
                in.FeedDown(Screen(uniform(0, 1), uniform(0, 1)));
            } else if (kind < 9) {
                in.FeedMove(Screen(uniform(0, 1), uniform(0, 1)));
            } else {
                in.FeedUp(in.PointerPosition());
            }
            // Often the next event in the same frame or the next, now and then a longer wait.
            const unsigned gap = rng() % 10;
            Frames(gap < 5   ? 0
                   : gap < 9 ? 1 + static_cast<int>(rng() % 3)
                             : static_cast<int>(rng() % 90));
            if (HasFatalFailure()) return;
        }
        std::string trail;
        ASSERT_TRUE(GoesOn(40, trail))
            << "chunk " << chunk << ":" << trail
            << "\nlast taps:" << log.substr(log.size() > 600 ? log.size() - 600 : 0);
    }
}

}  // namespace
