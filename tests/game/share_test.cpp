// Sharing without a display: the score picture's area by whole-number divisions, the texts,
// the desktop share sheet answering later, and a share that has no pixels to read writing
// nothing and showing nothing.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/platform/Paths.h"
#include "engine/scene/Log.h"
#include "services/DesktopShareSheet.h"
#include "ui_fixture.h"

namespace {

TEST(ShareArea, TheScoreBandIsAThirdOfTheHeightFromThreeFifthsUp) {
    struct Case {
        int w, h, y, height;
    };
    for (Case c : {Case{540, 960, 576, 320}, Case{1080, 1920, 1152, 640}, Case{541, 961, 576, 320},
                   Case{720, 1604, 960, 534}, Case{16, 16, 9, 5}}) {
        GameManager::ScreenArea a = GameManager::ScoreShareArea(c.w, c.h);
        EXPECT_EQ(a.x, 0);
        EXPECT_EQ(a.width, c.w);
        EXPECT_EQ(a.y, c.y) << c.w << "x" << c.h;
        EXPECT_EQ(a.height, c.height) << c.w << "x" << c.h;
        EXPECT_LE(a.y + a.height, c.h);
    }
    EXPECT_EQ(GameManager::ScoreShareText(87),
              "I just scored 87 points in Nerivo! Can you beat me? #nerivo");
}

TEST(DesktopShareSheet, AnswersLaterWithWhatItDid) {
    DesktopShareSheet sheet(false);
    std::string result, app;
    engine::LogCapture log;
    sheet.Show({{"/tmp/x.png"}, "s", "t"}, [&](const std::string& r, const std::string& a) {
        result = r;
        app = a;
    });
    EXPECT_TRUE(result.empty());
    sheet.DeliverAnswers();
    EXPECT_EQ(result, "Saved");
    EXPECT_EQ(app, "none");
    ASSERT_EQ(sheet.shown.size(), 1u);
    EXPECT_EQ(sheet.shown[0].text, "t");
    // No video system here: the clipboard is not there, and the log says so.
    EXPECT_EQ(log.Count("[Share] The text is not on the clipboard: no clipboard (no video system)"),
              1);
}

class ShareGame : public UiFixture {};

TEST_F(ShareGame, WithNoPixelsToReadNothingIsWrittenOrShown) {
    engine::LogCapture log;
    auto sheet = std::make_shared<DesktopShareSheet>(false);
    gm()->shareSheet = sheet;
    ToMainMenu();
    ui()->ShareScore();
    ui()->ShareBadges();
    Frames(2);
    EXPECT_EQ(log.Count("[GameManager]: Nothing to share: the screen could not be read."), 2);
    EXPECT_TRUE(sheet->shown.empty());
    EXPECT_FALSE(
        std::filesystem::exists(engine::Paths::CachePath() + "/" + GameManager::kShareFileName));
}

}  // namespace
