// The screens as drawn: nerivo-sim renders the main menu, a running Endless run and a gate run with
// OpenGL (Mesa's software renderer under Xvfb) and the test checks the pictures where the
// layout puts the title, the buttons and the HUD's score (see tests/ui.cmake).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "../common/FileHead.h"
#include "../common/PngFile.h"

namespace {

namespace fs = std::filesystem;

bool White(int r, int g, int b) {
    return r > 225 && g > 225 && b > 225;
}
bool Amber(int r, int g, int b) {
    return r > 220 && g > 110 && g < 225 && b < 140;
}
bool Teal(int r, int g, int b) {
    return r < 130 && g > 140 && b > 150;
}
bool Cyan(int r, int g, int b) {
    return r < 170 && g > 170 && b > 180;
}

class UiPixels : public testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("nerivo-ui-pixels-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        std::string cmd =
            std::string(NERIVO_SIM) + " --seconds 9.3 --screen 540x960 --script " +
            NERIVO_SOURCE_DIR "/tests/ui/run.txt --screenshot 6.9:" + (dir_ / "menu.png").string() +
            " --screenshot 9.2:" + (dir_ / "run.png").string() + " > " +
            (dir_ / "sim.log").string() + " 2>&1";
        int rc = std::system(cmd.c_str());
        status_ = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        menu_.Load((dir_ / "menu.png").string());
        run_.Load((dir_ / "run.png").string());
        cmd = std::string(NERIVO_SIM) + " --seconds 10.6 --screen 540x960 --script " +
              NERIVO_SOURCE_DIR "/tests/ui/gaterun.txt --screenshot 10.5:" +
              (dir_ / "gaterun.png").string() + " >> " + (dir_ / "sim.log").string() + " 2>&1";
        rc = std::system(cmd.c_str());
        gateStatus_ = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
        gateRun_.Load((dir_ / "gaterun.png").string());
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static std::string Log() { return FileHead((dir_ / "sim.log").string()); }
    static fs::path dir_;
    static int status_, gateStatus_;
    static Png menu_, run_, gateRun_;
};
fs::path UiPixels::dir_;
int UiPixels::status_ = -1, UiPixels::gateStatus_ = -1;
Png UiPixels::menu_, UiPixels::run_, UiPixels::gateRun_;

// A gate's squares and light: bright and warm against the water.
bool GateLight(int r, int g, int b) {
    return r > 200 && g > 150 && b < 140;
}

// The mean red of a rectangle: the background pieces take the scheme's main colour, which
// lifts the red of the deep blue water where they are drawn.
double MeanRed(const Png& png, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; y += 2)
        for (int x = x0; x < x1; x += 2) {
            sum += png.At(x, y)[0];
            ++n;
        }
    return n ? sum / n : 0;
}

// On a 540 x 960 screen the 1080 x 1920 layout is drawn at half size; positions below are
// screen pixels from the bottom left, taken from the layout in ui/MenuScreens.cpp and
// ui/RunScreens.cpp.
TEST_F(UiPixels, TheMainMenuShowsTheTitleTheModesAndThePlayButton) {
    ASSERT_EQ(status_, 0) << Log();
    ASSERT_EQ(menu_.width, 540);
    ASSERT_EQ(menu_.height, 960);
    // The title's white letters around 220 px below the top; plain water below the menu.
    EXPECT_GT(menu_.Share(40, 690, 500, 790, White), 0.12);
    EXPECT_LT(menu_.Share(40, 120, 400, 300, White), 0.01);
    // The play button: amber at both ends of its pill, centred 400 px up.
    EXPECT_GT(menu_.Share(120, 390, 145, 410, Amber), 0.9);
    EXPECT_GT(menu_.Share(395, 390, 420, 410, Amber), 0.9);
    EXPECT_LT(menu_.Share(120, 250, 420, 300, Amber), 0.01);
    // The chosen mode (Endless) lit teal near its top edge, left of the middle.
    EXPECT_GT(menu_.Share(80, 522, 200, 530, Teal), 0.6);
    EXPECT_LT(menu_.Share(340, 522, 460, 530, Teal), 0.2);  // Gate run is not chosen
    // The round expand button's cyan ring at the bottom right.
    EXPECT_GT(menu_.Share(430, 25, 510, 105, Cyan), 0.05);
}

TEST_F(UiPixels, ARunningEndlessRunShowsTheHudScoreAndNoMenu) {
    ASSERT_EQ(status_, 0) << Log();
    ASSERT_EQ(run_.width, 540);
    // The score "0" in white at the top centre.
    EXPECT_GT(run_.Share(230, 840, 310, 910, White), 0.1);
    // The pause button's ring at the top right.
    EXPECT_GT(run_.Share(448, 868, 522, 942, Cyan), 0.05);
    // The main menu has gone: no play button, no title.
    EXPECT_LT(run_.Share(120, 390, 420, 410, Amber), 0.01);
    EXPECT_LT(run_.Share(40, 690, 500, 790, White), 0.02);
}

TEST_F(UiPixels, AGateRunShowsAGateTheScoreAndABackgroundPiece) {
    ASSERT_EQ(gateStatus_, 0) << Log();
    ASSERT_EQ(gateRun_.width, 540);
    // The first gate, somewhere across the middle of the screen.
    EXPECT_GT(gateRun_.Share(0, 300, 540, 700, GateLight), 0.002);
    // The score "0" in white at the top centre.
    EXPECT_GT(gateRun_.Share(230, 840, 310, 910, White), 0.1);
    // A piece at one side of the top (they keep the middle clear for the gates).
    const double middle = MeanRed(gateRun_, 150, 780, 230, 940);
    const double side =
        std::max(MeanRed(gateRun_, 5, 780, 100, 940), MeanRed(gateRun_, 440, 780, 535, 940));
    EXPECT_GT(side, middle + 4) << side << " at the side, " << middle << " in the middle";
}

}  // namespace
