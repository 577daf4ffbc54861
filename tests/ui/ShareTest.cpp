// Sharing a result as drawn: nerivo-sim plays to the game-over overlay with OpenGL under Xvfb,
// taps the share button, and the picture lands in its data folder's cache: the full width,
// a third of the height, from three fifths of the height up, at two screen sizes.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../common/PngFile.h"

namespace {

namespace fs = std::filesystem;

struct ShareRun {
    int status = -1;
    std::string log;
    Png picture;
    bool pictureLoaded = false;
};

ShareRun RunShare(int width, int height) {
    ShareRun r;
    const fs::path dir = fs::temp_directory_path() / ("nerivo-share-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(width));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    // A screenshot request makes the simulator draw real frames.
    std::string cmd =
        std::string(NERIVO_SIM) + " --seconds 30 --ads none --log --screen " + size +
        " --data-dir " + (dir / "data").string() + " --script " +
        NERIVO_SOURCE_DIR "/tests/ui/share.txt --screenshot 1:" + (dir / "frame.png").string() +
        " > " + (dir / "sim.log").string() + " 2>&1";
    int rc = std::system(cmd.c_str());
    r.status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    if (FILE* f = std::fopen((dir / "sim.log").c_str(), "rb")) {
        r.log.resize(1 << 20);
        r.log.resize(std::fread(r.log.data(), 1, r.log.size(), f));
        std::fclose(f);
    }
    r.pictureLoaded = r.picture.Load((dir / "data" / "cache" / "shared img.png").string());
    fs::remove_all(dir);
    return r;
}

bool Bright(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}

TEST(SharePixels, TheResultsPictureIsTheScoresBandOfTheScreen) {
    struct Case {
        int width, height, pictureHeight;
    };
    for (Case c : {Case{540, 960, 320}, Case{1080, 1920, 640}}) {
        ShareRun r = RunShare(c.width, c.height);
        ASSERT_EQ(r.status, 0) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
        ASSERT_TRUE(r.pictureLoaded) << r.log.substr(r.log.size() > 3000 ? r.log.size() - 3000 : 0);
        EXPECT_EQ(r.picture.width, c.width);
        EXPECT_EQ(r.picture.height, c.pictureHeight);
        // The overlay's title and score are white letters inside the band.
        EXPECT_GT(r.picture.Share(0, 0, r.picture.width, r.picture.height, Bright), 0.005);
        EXPECT_NE(r.log.find("Share result: Saved, selected app: none"), std::string::npos);
    }
}

}  // namespace
