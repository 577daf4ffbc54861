// Every screen's texts drawn whole at the design size (1080 x 1920), where the glyphs of all
// the faces no longer fit the atlas's glyph band: nerivo-sim plays from the main menu to the
// game-over overlay and shoots each screen (see tests/ui/screens.txt). Lines of spaced
// capitals are counted letter by letter, so one dropped glyph fails the test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../common/PngFile.h"

namespace {

namespace fs = std::filesystem;

using Ink = std::function<bool(int, int, int)>;
bool Light(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool Navy(int r, int g, int b) {
    return r < 90 && g < 100 && b < 130;
}  // on the amber pills
bool Cyan(int r, int g, int b) {
    return r < 170 && g > 170 && b > 180;
}

// A box read off the picture: pixels from its top-left corner, as an image viewer shows them.
struct Box {
    int x0, top, x1, bottom;
};

// Letters of a line of spaced capitals (or digits) inside a box: runs of columns with ink,
// split by columns without any.
int Letters(const Png& png, Box b, const Ink& ink) {
    int letters = 0, width = 0;
    for (int x = b.x0; x <= b.x1; ++x) {
        int lit = 0;
        for (int y = png.height - 1 - b.bottom; x < b.x1 && y <= png.height - 1 - b.top; ++y) {
            const unsigned char* p = png.At(x, y);
            lit += ink(p[0], p[1], p[2]);
        }
        if (lit >= 2) {
            ++width;
        } else {
            letters += width >= 3;  // a sliver of a glow is no letter
            width = 0;
        }
    }
    return letters;
}

struct Line {
    const char* text;
    Box box;
    Ink ink;
    int letters;
};

struct Screen {
    const char* name;
    double time;  // simulated seconds into tests/ui/screens.txt
    std::vector<Line> lines;
};

const std::vector<Screen>& Screens() {
    static const std::vector<Screen> screens = {
        {"menu",
         6.9,
         {{"NERIVO", {72, 349, 1009, 527}, Light, 6},
          {"ENDLESS", {205, 897, 505, 939}, Light, 7},
          {"GATE RUN", {676, 905, 952, 935}, Light, 7},
          {"PLAY", {455, 1088, 750, 1154}, Navy, 4}}},
        {"run", 9.5, {{"turtles 0", {136, 79, 195, 138}, Light, 1}}},
        {"pause",
         10.25,
         {{"PAUSED", {326, 448, 762, 512}, Light, 6},
          {"CHALLENGES", {326, 570, 758, 609}, Cyan, 10},
          {"CONTINUE", {362, 1183, 830, 1240}, Navy, 8},
          {"MAIN MENU", {378, 1385, 795, 1433}, Light, 8}}},
        {"confirmation",
         10.55,
         {{"YES", {265, 1101, 427, 1147}, Light, 3}, {"NO", {678, 1101, 796, 1147}, Navy, 2}}},
        {"revive",
         16.6,
         {{"CONTINUE?", {240, 666, 848, 723}, Light, 9},
          {"WATCH VIDEO", {345, 1058, 848, 1101}, Navy, 10}}},
        {"dialog", 17.2, {{"OK", {484, 1101, 600, 1147}, Navy, 2}}},
        {"game-over",
         23.2,
         {{"GAME OVER", {233, 477, 859, 541}, Light, 8},
          {"SCORE", {424, 620, 664, 660}, Cyan, 5},
          {"score 0", {477, 692, 604, 831}, Light, 1},
          {"PLAY AGAIN", {341, 1084, 855, 1134}, Navy, 9},
          {"MENU", {319, 1332, 495, 1369}, Light, 4},
          {"SHARE", {679, 1332, 855, 1367}, Light, 5}}},
    };
    return screens;
}

class DesignSizeText : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("nerivo-design-size-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // 20 frames a second draw every screen at a third of the cost (software rendering at
        // this size is slow); the script's taps and drags take the same road at that rate.
        std::string cmd = std::string(NERIVO_SIM) +
                          " --seconds 24 --fps 20 --screen 1080x1920 --ads none --log --script " +
                          NERIVO_SOURCE_DIR "/tests/ui/screens.txt";
        for (const Screen& s : Screens())
            cmd += " --screenshot " + std::to_string(s.time) + ":" + Shot(s).string();
        cmd += " > " + (dir_ / "sim.log").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        status_ = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static fs::path Shot(const Screen& s) { return dir_ / (std::string(s.name) + ".png"); }
    static std::string Log() {
        std::string s;
        if (FILE* f = std::fopen((dir_ / "sim.log").c_str(), "rb")) {
            char buf[4096];
            for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) s.append(buf, n);
            std::fclose(f);
        }
        return s;
    }
    static fs::path dir_;
    static int status_;
};
fs::path DesignSizeText::dir_;
int DesignSizeText::status_ = -1;

TEST_F(DesignSizeText, EveryScreenShowsItsTextsWhole) {
    ASSERT_EQ(status_, 0) << Log().substr(0, 4000);
    for (const Screen& s : Screens()) {
        SCOPED_TRACE(s.name);
        Png png;
        ASSERT_TRUE(png.Load(Shot(s).string()));
        ASSERT_EQ(png.width, 1080);
        ASSERT_EQ(png.height, 1920);
        for (const Line& l : s.lines)
            EXPECT_EQ(Letters(png, l.box, l.ink), l.letters) << "\"" << l.text << "\"";
    }
}

TEST_F(DesignSizeText, NoGlyphIsRefusedRoom) {
    ASSERT_EQ(status_, 0);
    const std::string log = Log();
    EXPECT_EQ(log.find("[Font]"), std::string::npos) << log.substr(0, 4000);
}

}  // namespace
