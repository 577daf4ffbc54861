// The clips and state machines the game's code needs are checked at load: a clip that still
// reads but lost the event the game goes on at, a state machine that is gone or lost a
// trigger, stop the game with the file's name instead of leaving it starting for good.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/ContentNeeds.h"
#include "core/GameContent.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationLibrary.h"
#include "engine/platform/Paths.h"
#include "sim/Simulator.h"

namespace {

namespace fs = std::filesystem;

// Reads in binary, so text a test writes back with one part changed keeps its line endings. A file
// that cannot be opened gives an empty string and no failure here.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A copy of the game's assets that a test may damage.
class DamagedClips : public ::testing::Test {
protected:
    // The whole asset tree is copied, not only the clips, because one test points the game's asset
    // path at this folder and loads everything from it. A failed copy throws, so no test body runs
    // on half a tree.
    DamagedClips() : root(engine::Paths::MakeTempDir("nerivo-clips-")) {
        fs::copy(NERIVO_ASSET_DIR, root, fs::copy_options::recursive);
    }
    // The asset path goes back to the real assets before the folder is deleted, so tests that run
    // later in the same process do not look for a folder that is gone. The error code overload
    // keeps a failed delete from throwing out of the destructor.
    ~DamagedClips() override {
        engine::Paths::SetAssetPath(NERIVO_ASSET_DIR);
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    std::string Clip(const std::string& file) { return root + "/clips/" + file; }
    void Write(const std::string& file, const std::string& text) {
        // The temporary stream is closed at the end of this statement, so the file is complete on
        // disk before Check reads it.
        std::ofstream(Clip(file), std::ios::binary | std::ios::trunc) << text;
    }
    // The text of a file with every line containing `line` dropped.
    std::string Without(const std::string& file, const std::string& line) {
        // Matching is by substring, so one word can drop several lines. When nothing matches, the
        // text comes back whole and the case fails later, because Check then finds no error.
        std::istringstream in(ReadAll(Clip(file)));
        std::string out;
        for (std::string l; std::getline(in, l);)
            if (l.find(line) == std::string::npos) out += l + "\n";
        return out;
    }
    std::string Replace(const std::string& file, const std::string& from, const std::string& to) {
        std::string text = ReadAll(Clip(file));
        const size_t at = text.find(from);
        // ASSERT cannot be used in a function that returns a value. The test goes on after this
        // failure, so the next line guards the replace, which would throw on npos. Only the first
        // occurrence is changed.
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }
    // The needs' errors for the damaged folder.
    std::vector<std::string> Check() {
        // A new library for each call, so a clip loaded for an earlier case cannot stand in for
        // one that the present case deleted.
        engine::AnimationLibrary library;
        std::vector<std::string> errors;
        library.LoadFolder(root + "/clips", errors);
        errors.clear();  // the readers' own errors are theirs to test
        // The real folder is in a temporary place, while the name used in messages is fixed. That
        // is why the expected errors can be written out as constants.
        ContentNeeds::Check(library, root + "/clips", "assets/clips", errors);
        return errors;
    }
    std::string root;
};

TEST(ContentNeeds, TheShippedClipsMeetThemAndEveryEventTheyRaiseIsOne) {
    engine::AnimationLibrary library;
    std::vector<std::string> errors;
    ASSERT_TRUE(library.LoadFolder(std::string(NERIVO_ASSET_DIR) + "/clips", errors));
    EXPECT_TRUE(ContentNeeds::Check(library, std::string(NERIVO_ASSET_DIR) + "/clips",
                                    "assets/clips", errors));
    for (const std::string& e : errors) ADD_FAILURE() << e;
    // An event the content raises that the table does not know would go unchecked: the code
    // that answers it would lose it silently when the clip is cut.
    for (const fs::directory_entry& f :
         fs::directory_iterator(std::string(NERIVO_ASSET_DIR) + "/clips")) {
        if (f.path().extension() != ".clip") continue;
        const std::string name = f.path().stem().string();
        auto clip = library.Clip(name);
        ASSERT_TRUE(clip) << name;
        // Stays null when the table has no entry for this clip. That is allowed for a clip without
        // events, so the null check comes after the skip for empty event lists.
        const ContentNeeds::Clip* need = nullptr;
        for (const auto& n : ContentNeeds::Clips())
            if (n.name == name) need = &n;
        if (clip->Events().empty()) continue;
        ASSERT_NE(need, nullptr) << name << ".clip raises events the needs do not list";
        for (const engine::AnimationEvent& e : clip->Events())
            EXPECT_NE(std::find(need->events.begin(), need->events.end(), e.function),
                      need->events.end())
                << name << ".clip: event " << e.function << " is not among its needs";
    }
}

TEST_F(DamagedClips, ContentThatLacksWhatTheScreensNeedIsRefusedWithTheFileNamed) {
    struct Case {
        const char* what;
        std::function<void()> damage;
        const char* error;  // the start of the one error line
    };
    const Case cases[] = {
        {"the title fade-in cut in half",
         [&] {
             Write("GameTitleFadeIn.clip",
                   ReadAll(NERIVO_SOURCE_DIR "/tests/game/data/GameTitleFadeIn-cut.clip"));
         },
         "assets/clips/GameTitleFadeIn.clip: event GameTitleFadeInCompleted: missing"},
        {"the first fade from black cut in half",
         [&] {
             const std::string text = ReadAll(Clip("OverlayBlackSplashFadeOut.clip"));
             // If the track line were not found, find would give npos and substr would keep the
             // whole text. The case would then fail for want of an error, not pass unnoticed.
             Write("OverlayBlackSplashFadeOut.clip",
                   text.substr(0, text.find("track BlackScreen alpha")));
         },
         "assets/clips/OverlayBlackSplashFadeOut.clip: event BlackScreenSplashFadeOutCompleted: "
         "missing"},
        {"the title fade-out without its event line",
         [&] { Write("GameTitleFadeOut.clip", Without("GameTitleFadeOut.clip", "event")); },
         "assets/clips/GameTitleFadeOut.clip: event GameTitleFadeOutCompleted: missing"},
        {"one of two events gone",
         [&] {
             // Every line with GameRestart in it goes. Exactly one error is expected, so the
             // clip's other needed event has to be on a line without that word.
             Write("OverlayGameRestart.clip", Without("OverlayGameRestart.clip", "GameRestart"));
         },
         "assets/clips/OverlayGameRestart.clip: event GameRestart: missing"},
        {"the overlay's state machine deleted", [&] { fs::remove(Clip("UIOverlay.animator")); },
         "assets/clips/UIOverlay.animator: missing"},
        {"a clip the screens play deleted", [&] { fs::remove(Clip("PanelPopIn.clip")); },
         "assets/clips/PanelPopIn.clip: missing"},
        {"the pause trigger leads nowhere",
         [&] { Write("UIOverlay.animator", Without("UIOverlay.animator", "any PauseGame on")); },
         "assets/clips/UIOverlay.animator: parameter PauseGame: no transition uses it"},
        {"the restart trigger leads to the revive's state",
         [&] {
             // The trigger is still used by a transition, so the check for unused parameters has
             // nothing to report. Only a check of the target state can catch this.
             Write("UIOverlay.animator",
                   Replace("UIOverlay.animator", "transition any GameRestart on GameRestart",
                           "transition any GameRevive on GameRestart"));
         },
         "assets/clips/UIOverlay.animator: transition: the trigger GameRestart must lead to "
         "state GameRestart"},
        {"a state playing another clip",
         [&] {
             Write("UIOverlay.animator",
                   Replace("UIOverlay.animator", "state GameRestart clip OverlayGameRestart",
                           "state GameRestart clip OverlayGameRevive"));
         },
         "assets/clips/UIOverlay.animator: state GameRestart: must play clip OverlayGameRestart"},
        {"the trigger the code sets on turtles gone",
         [&] { Write("Turtle.animator", Without("Turtle.animator", "FadeOut")); },
         "assets/clips/Turtle.animator: parameter FadeOut: the game sets it as a trigger"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from whole clips, so damage does not add up and one error stays the
        // right count. The folder must be removed first: fs::copy without an overwrite option
        // fails on files that already exist.
        fs::remove_all(root + "/clips");
        fs::copy(std::string(NERIVO_ASSET_DIR) + "/clips", root + "/clips");
        c.damage();
        const std::vector<std::string> errors = Check();
        // A count other than one ends the test, and the cases after it do not run. The message
        // handles an empty list, since errors[0] would then read past the end.
        ASSERT_EQ(errors.size(), 1u) << (errors.empty() ? "" : errors[0] + "\n" + errors.back());
        // Searching backwards from position 0 can match only at the start, so this tests for a
        // prefix and the rest of the error line is free.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
    }
}

TEST_F(DamagedClips, TheGameDoesNotStartWithThem) {
    Write("GameTitleFadeIn.clip",
          ReadAll(NERIVO_SOURCE_DIR "/tests/game/data/GameTitleFadeIn-cut.clip"));
    // Has to come before both loads below, which find their content through this path. The
    // fixture's destructor sets it back.
    engine::Paths::SetAssetPath(root);
    std::string error;
    EXPECT_FALSE(GameContent::Load(error));
    EXPECT_NE(error.find("assets/clips/GameTitleFadeIn.clip: event GameTitleFadeInCompleted"),
              std::string::npos)
        << error;
    // The simulator refuses to start with it (nerivo-sim then exits with code 2).
    nerivo::SimOptions o;
    o.seconds = 0;
    nerivo::Simulator sim(o);
    std::string simError;
    EXPECT_FALSE(sim.Init(simError));
    EXPECT_NE(simError.find("GameTitleFadeIn.clip"), std::string::npos) << simError;
}

}  // namespace
