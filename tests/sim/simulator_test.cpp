// The headless simulator: frames and times, scripted input reaching the game frame by frame,
// the same summary for the same options, and clear errors for what cannot be run.
#include "sim/Simulator.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "core/GameManager.h"
#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace {

using nerivo::SimOptions;
using nerivo::Simulator;

// A temporary path of this process only (tests run in parallel processes).
std::filesystem::path TempPath(const std::string& name) {
    // The name is the only thing that tells two files of one process apart, so two that exist at
    // the same time need different names.
    return std::filesystem::temp_directory_path() /
           ("nerivo-sim-test-" + std::to_string(getpid()) + "-" + name);
}

// Writes a script into a temporary file that is removed with the object.
struct ScriptFile {
    // Removed by the destructor, so a copy of this object would delete the file while the original
    // still needs it. Keep one object per file, and let it live as long as the simulator's run.
    std::string path;
    explicit ScriptFile(const std::string& text, const char* name = "script.txt") {
        path = TempPath(name).string();
        // The unnamed stream is closed at the end of this statement, so the text is complete
        // before a simulator reads it.
        std::ofstream(path) << text;
    }
    ~ScriptFile() { std::filesystem::remove(path); }
};

// What the game saw of the pointer in one frame.
struct Seen {
    long frame;
    // These can be true together. When one tap lifts and the next goes down in the same frame,
    // `up`, `down` and `held` are all set.
    bool down, held, up;
    engine::Vec2 at;
};

// Records the pointer once a frame from inside the scene, as a game component would see it. Frames
// without pointer activity leave no entry, so the length of the log is the number of frames with a
// finger down or lifting. `log` has to be set before the first such frame and its vector must
// outlive the run.
class Spy : public engine::Component {
public:
    NERIVO_COMPONENT(Spy)
    std::vector<Seen>* log = nullptr;
    void Update() override {
        engine::Input& in = scene().input();
        // In the frame of a release GetPointer is already false, so without the check for
        // GetPointerUp the last entry of every gesture would be lost.
        if (in.GetPointerDown() || in.GetPointerUp() || in.GetPointer())
            log->push_back({clock().FrameCount(), in.GetPointerDown(), in.GetPointer(),
                            in.GetPointerUp(), in.PointerPosition()});
    }
};

// Everything not set here keeps its default, notably 60 frames a second, which the frame numbers
// in these tests are worked out from.
SimOptions Options(double seconds, const std::string& script = "") {
    SimOptions o;
    o.seconds = seconds;
    o.script = script;
    return o;
}

TEST(Simulator, RunsTheFramesOfTheGivenSecondsAndReportsThem) {
    struct Case {
        double seconds;
        int fps;
        long frames;
        const char* times;
    };
    // Frames are seconds times fps: 5 x 60 = 300, 1 x 30 = 30, 0.5 x 60 = 30. With zero seconds no
    // frame runs, yet Run succeeds and there is still a summary.
    const Case cases[] = {
        {5, 60, 300, "\"gameTime\":5.0000,\"realTime\":5.0000"},
        {1, 30, 30, "\"gameTime\":1.0000,\"realTime\":1.0000"},
        {0, 60, 0, "\"gameTime\":0.0000,\"realTime\":0.0000"},
        {0.5, 60, 30, "\"realTime\":0.5000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.seconds << " s at " << c.fps << " fps");
        SimOptions o = Options(c.seconds);
        o.fps = c.fps;
        Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        ASSERT_TRUE(sim.Run(error)) << error;
        const std::string summary = sim.Summary();
        // The comma after the number matters: without it, 30 would also match a run of 300 frames.
        EXPECT_EQ(summary.rfind("{\"frames\":" + std::to_string(c.frames) + ",", 0), 0u) << summary;
        EXPECT_NE(summary.find(c.times), std::string::npos) << summary;
        EXPECT_EQ(summary.back(), '}');
        EXPECT_EQ(summary.find('\n'), std::string::npos);
        // The game's own clock must agree with the summary, which also means that Init has not
        // already advanced it by a frame.
        EXPECT_EQ(sim.scene().clock().FrameCount(), c.frames);
    }
}

TEST(Simulator, SameOptionsGiveTheSameSummary) {
    ScriptFile script(
        "wait 0.5\npress 0.5 0.3\nwait 0.2\nmove 0.4 0.2\nrelease\n"
        "drag 0.5 0.4 0.6 0.1 0.3\nwait 1\n");
    // Each call builds a new simulator and destroys it before returning, so the runs share only
    // what the process itself keeps between them.
    auto run = [&](unsigned long long seed) {
        SimOptions o = Options(4, script.path);
        o.seed = seed;
        // A fixed date keeps the machine's clock out of the run.
        o.date = engine::LocalDateTime{2024, 3, 15, 18, 0, 0};
        Simulator sim(o);
        std::string error;
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_TRUE(sim.Init(error)) << error;
        EXPECT_TRUE(sim.Run(error)) << error;
        return sim.Summary();
    };
    const std::string first = run(7);
    EXPECT_EQ(run(7), first);
    // A third run also catches state that only builds up after the second.
    EXPECT_EQ(run(7), first);
}

TEST(Simulator, ScriptedPointerReachesTheGameFrameByFrame) {
    // 540 x 960 pixels; viewport units with the origin bottom-left.
    ScriptFile script("wait 0.5\npress 0.5 0.25\nwait 0.1\nmove 0.2 0.75\nrelease\n");
    Simulator sim(Options(1, script.path));
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    std::vector<Seen> seen;
    // Added after Init and before Run, so the spy is in place from frame 1.
    sim.scene().CreateObject("Spy").AddComponent<Spy>().log = &seen;
    ASSERT_TRUE(sim.Run(error)) << error;
    // The 0.5 s wait takes 30 frames, so the press falls in frame 31. The 0.1 s wait takes 6 more,
    // which puts both the move and the release in frame 37.
    ASSERT_EQ(seen.size(), 7u);  // frames 31 to 37 (frame counts start at 1)
    EXPECT_EQ(seen.front().frame, 31);
    EXPECT_TRUE(seen.front().down);
    // 0.5 x 540 = 270 and 0.25 x 960 = 240.
    EXPECT_FLOAT_EQ(seen.front().at.x, 270);
    EXPECT_FLOAT_EQ(seen.front().at.y, 240);
    for (size_t i = 1; i + 1 < seen.size(); ++i) {
        EXPECT_TRUE(seen[i].held);
        EXPECT_FALSE(seen[i].down || seen[i].up);
    }
    EXPECT_EQ(seen.back().frame, 37);
    EXPECT_TRUE(seen.back().up);
    EXPECT_FALSE(seen.back().held);
    // The move in the same frame counts before the release: the finger lifts at 0.2 x 540 = 108
    // and 0.75 x 960 = 720, not where it was pressed.
    EXPECT_FLOAT_EQ(seen.back().at.x, 108);
    EXPECT_FLOAT_EQ(seen.back().at.y, 720);
}

TEST(Simulator, DragPressesMovesOverItsSecondsAndReleases) {
    ScriptFile script("drag 0.1 0.1 0.9 0.9 0.5\n");
    Simulator sim(Options(1, script.path));
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    std::vector<Seen> seen;
    sim.scene().CreateObject("Spy").AddComponent<Spy>().log = &seen;
    ASSERT_TRUE(sim.Run(error)) << error;
    ASSERT_EQ(seen.size(), 31u);  // 0.5 s at 60 fps, and the frame of the release
    EXPECT_TRUE(seen.front().down);
    EXPECT_FLOAT_EQ(seen.front().at.x, 54);
    // Entry 15 of 0 to 30 is the middle of the drag. One frame moves x by 0.8 x 540 / 30 = 14.4
    // pixels, so a tolerance of 1 pixel still catches a drag that is one frame off.
    EXPECT_NEAR(seen[15].at.x, 270, 1);  // half way
    EXPECT_NEAR(seen[15].at.y, 480, 1);
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i].at.x, seen[i - 1].at.x);
    EXPECT_TRUE(seen.back().up);
    EXPECT_FLOAT_EQ(seen.back().at.x, 486);
    EXPECT_FLOAT_EQ(seen.back().at.y, 864);
}

TEST(Simulator, QuitEndsTheRunEarly) {
    ScriptFile script("wait 0.25\nquit\nwait 10\npress 0.5 0.5\n");
    Simulator sim(Options(60, script.path));
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    ASSERT_TRUE(sim.Run(error)) << error;
    // The wait of 0.25 s is 15 frames, and the quit comes before a sixteenth is run. Ending this
    // way is a success, and the commands after it are not played.
    EXPECT_EQ(sim.Summary().rfind("{\"frames\":15,", 0), 0u) << sim.Summary();
}

TEST(Simulator, ClickIsAFingersTapAtTheControlsCentre) {
    // Down in the frame of the click, up at the start of the next frame, where the script goes
    // on (here with a second click, whose press shares the frame with the first release). A
    // finger still held elsewhere lifts first.
    using Target = engine::ui::UISystem::TapTarget;
    ScriptFile script("wait 0.1\npress 0.1 0.1\nclick Play\nclick Menu\nwait 0.1\nclick Nowhere\n");
    Simulator sim(Options(1, script.path));
    std::string error;
    ASSERT_TRUE(sim.Init(error)) << error;
    std::vector<std::string> asked;
    // Stands in for the search of the scene's controls, so the test decides where Play and Menu
    // are and needs no real buttons.
    sim.locateControl = [&](std::string_view name) {
        asked.emplace_back(name);
        // Returned unchanged for any other name. The run below reports it as a missing control.
        Target t;
        if (name == "Play") t = {Target::Status::kReachable, {100, 200}, ""};
        if (name == "Menu") t = {Target::Status::kReachable, {300, 400}, ""};
        return t;
    };
    std::vector<Seen> seen;
    sim.scene().CreateObject("Spy").AddComponent<Spy>().log = &seen;
    // Run fails only at the script's last line, so the taps before it have been played and
    // recorded.
    EXPECT_FALSE(sim.Run(error));
    EXPECT_EQ(error, script.path + ":6: no control named Nowhere");
    // Each click asks for its control once, in the script's order. A missing one is not looked for
    // again in later frames.
    EXPECT_EQ(asked, (std::vector<std::string>{"Play", "Menu", "Nowhere"}));
    ASSERT_EQ(seen.size(), 3u);
    // Frame 7: the held finger lifts and the tap on Play goes down.
    EXPECT_TRUE(seen[0].up && seen[0].down && seen[0].held);
    // The position is that of the new tap. The finger that lifts in this frame was at 0.1 x 540 =
    // 54.
    EXPECT_FLOAT_EQ(seen[0].at.x, 100);
    EXPECT_FLOAT_EQ(seen[0].at.y, 200);
    // Frame 8: Play's tap lifts, Menu's goes down; frame 9: Menu's lifts.
    EXPECT_EQ(seen[1].frame, seen[0].frame + 1);
    EXPECT_TRUE(seen[1].up && seen[1].down);
    EXPECT_FLOAT_EQ(seen[1].at.x, 300);
    EXPECT_EQ(seen[2].frame, seen[1].frame + 1);
    EXPECT_TRUE(seen[2].up && !seen[2].down && !seen[2].held);
    EXPECT_FLOAT_EQ(seen[2].at.y, 400);
}

TEST(Simulator, ClickIsRefusedWhereAFingerCouldNotTap) {
    using Target = engine::ui::UISystem::TapTarget;
    struct Case {
        Target target;
        const char* error;
    };
    // For a covered control the third value names what lies on top, and the message repeats it.
    // The click is on the script's second line, hence ":2:".
    const Case cases[] = {
        {{Target::Status::kMissing, {}, ""}, ":2: no control named Go"},
        {{Target::Status::kCovered, {5, 5}, "Dim"}, ":2: Go is covered by Dim"},
        {{Target::Status::kOffScreen, {-50, 5}, ""}, ":2: Go is off the screen"},
    };
    for (const Case& c : cases) {
        ScriptFile script("wait 0.1\nclick Go\n");
        Simulator sim(Options(1, script.path));
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        // The answer is the case's own whatever the name, so the "Go" in the messages can only
        // come from the script.
        sim.locateControl = [&](std::string_view) { return c.target; };
        std::vector<Seen> seen;
        sim.scene().CreateObject("Spy").AddComponent<Spy>().log = &seen;
        EXPECT_FALSE(sim.Run(error));
        EXPECT_EQ(error, script.path + c.error);
        EXPECT_TRUE(seen.empty()) << "a refused click presses nothing";
    }
}

TEST(Simulator, ScriptAndDataFolderProblemsAreOneLineErrors) {
    {
        ScriptFile script("wait 1\npress 2 2\n");
        Simulator sim(Options(1, script.path));
        std::string error;
        EXPECT_FALSE(sim.Init(error));
        EXPECT_EQ(error.rfind(script.path + ":2: ", 0), 0u) << error;
    }
    {
        Simulator sim(Options(1, "/nonexistent/dir/script.txt"));
        std::string error;
        EXPECT_FALSE(sim.Init(error));
        EXPECT_NE(error.find("/nonexistent/dir/script.txt"), std::string::npos);
    }
    {
        // Used here just as an ordinary file, put where a folder is expected. The message must
        // name the option that gave the path.
        ScriptFile notAFolder("x", "not-a-folder");
        SimOptions o = Options(1);
        o.dataDir = notAFolder.path;
        Simulator sim(o);
        std::string error;
        EXPECT_FALSE(sim.Init(error));
        EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(Simulator, GivenDataFolderIsUsedAndKept) {
    const auto dir = TempPath("data");
    // Clears what an earlier process with the same id may have left, so that the folder found
    // below was made by this run.
    std::filesystem::remove_all(dir);
    {
        SimOptions o = Options(1);
        // Neither this folder nor its parent exists yet, so Init has to create both levels.
        o.dataDir = (dir / "nested").string();
        Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        ASSERT_TRUE(sim.Run(error)) << error;
    }
    // Checked after the simulator is gone: a folder given by the caller must outlast it.
    EXPECT_TRUE(std::filesystem::is_directory(dir / "nested"));
    std::filesystem::remove_all(dir);
}

}  // namespace

namespace {

TEST(Simulator, ModeIsPickedWithTheMainMenusButtonBeforeTheScriptPlays) {
    // The script never touches the mode: --mode does, as soon as the button takes taps.
    ScriptFile script("wait 7.5\nclick StartButton\nwait 1.5\n");
    for (const char* mode : {"gaterun", "endless"}) {
        SCOPED_TRACE(mode);
        SimOptions o = Options(9.5, script.path);
        o.mode = mode;
        Simulator sim(o);
        std::string error;
        ASSERT_TRUE(sim.Init(error)) << error;
        bool tappedInMenu = false;
        // Steps the 570 frames by hand instead of calling Run, because the game has to be looked
        // at after each one.
        for (int i = 0; i < 9.5 * 60; ++i) {
            ASSERT_TRUE(sim.Step(error)) << error;
            GameManager* gm = GameManager::Instance();
            // Endless being off while the main menu is still up shows that the mode changed before
            // Start was clicked. The final summary alone could not tell when it happened.
            if (gm->CurrentGameState() == GameState::MAINMENU && !gm->isPlayingEndless)
                tappedInMenu = true;
        }
        const std::string summary = sim.Summary();
        // Made a string first, since comparing two char pointers would compare addresses and not
        // the text.
        const bool gateRun = std::string(mode) == "gaterun";
        EXPECT_NE(summary.find(gateRun ? "\"mode\":\"GateRun\"" : "\"mode\":\"Endless\""),
                  std::string::npos)
            << summary;
        // Holds both ways: in the endless run the mode must not have been switched off in the menu
        // even for one frame.
        EXPECT_EQ(tappedInMenu, gateRun);
        // Shows that the script's click on Start still took effect after the mode was picked, in
        // both modes.
        EXPECT_NE(summary.find("\"gameState\":\"PRERUN\""), std::string::npos) << summary;
    }
}

}  // namespace
