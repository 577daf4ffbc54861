// The water as drawn: the main menu is painted in the background scheme picked in the
// customizations menu (nerivo-sim renders both pictures with OpenGL under Xvfb; see
// tests/ui.cmake).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "../common/PngFile.h"

namespace {

namespace fs = std::filesystem;

struct Mean {
    double r = 0, g = 0, b = 0;
};

// The average colour of a region (screen pixels from the bottom left).
Mean Average(const Png& png, int x0, int y0, int x1, int y1) {
    Mean m;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const unsigned char* p = png.At(x, y);
            m.r += p[0];
            m.g += p[1];
            m.b += p[2];
        }
    if (n) m = {m.r / n, m.g / n, m.b / n};
    return m;
}

class WaterPixels : public testing::Test {
protected:
    // The main menu after a visit to the customizations menu, with or without a pick.
    static int Shoot(const fs::path& dir, const char* name, bool pick) {
        const fs::path script = dir / (std::string(name) + ".txt");
        std::ofstream(script)
            << "wait 7.0\nclick ExpandButton\nwait 0.6\nclick CustomizationsButton\nwait 0.8\n"
            << (pick ? "click SchemeItem1\n" : "") << "wait 0.3\nclick CustomizationsBackButton\n";
        const std::string cmd =
            std::string(NERIVO_SIM) + " --seconds 10.3 --screen 540x960 --script " +
            script.string() +
            " --screenshot 10.2:" + (dir / (std::string(name) + ".png")).string() + " > " +
            (dir / (std::string(name) + ".log")).string() + " 2>&1";
        const int rc = std::system(cmd.c_str());
        return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    }
    static void SetUpTestSuite() {
        dir_ = fs::temp_directory_path() / ("nerivo-water-pixels-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        plainStatus_ = Shoot(dir_, "plain", false);
        pickedStatus_ = Shoot(dir_, "picked", true);
        plain_.Load((dir_ / "plain.png").string());
        picked_.Load((dir_ / "picked.png").string());
    }
    static void TearDownTestSuite() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static fs::path dir_;
    static int plainStatus_, pickedStatus_;
    static Png plain_, picked_;
};
fs::path WaterPixels::dir_;
int WaterPixels::plainStatus_ = -1, WaterPixels::pickedStatus_ = -1;
Png WaterPixels::plain_, WaterPixels::picked_;

// Deep Blue (the first scheme) is a blue water; Teal Reef (the second) a green-blue one.
TEST_F(WaterPixels, TheMainMenuTakesTheColoursOfThePickedScheme) {
    ASSERT_EQ(plainStatus_, 0);
    ASSERT_EQ(pickedStatus_, 0);
    ASSERT_EQ(plain_.width, 540);
    ASSERT_EQ(picked_.width, 540);
    // The water left of the folded-out group, below the play button.
    const Mean before = Average(plain_, 10, 100, 170, 400);
    const Mean after = Average(picked_, 10, 100, 170, 400);
    EXPECT_GT(before.b - before.g, 25) << before.r << " " << before.g << " " << before.b;
    EXPECT_LT(after.b - after.g, (before.b - before.g) - 15)
        << after.r << " " << after.g << " " << after.b;
}

}  // namespace
