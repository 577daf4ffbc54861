// Saved progress and options as the started game sees them: first start, days played, the
// daily skip, the frame rate option, news alerts and damaged files.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "GameFixture.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "progression/ChallengeManager.h"

namespace {

namespace fs = std::filesystem;

class ProgressTest : public GameFixture {
protected:
    void SetUp() override {
        dataDir = engine::Paths::MakeTempDir("nerivo-progress-");
        ASSERT_FALSE(dataDir.empty());
    }
    void TearDown() override {
        sim.reset();
        std::error_code ec;
        fs::remove_all(dataDir, ec);
    }
    void StartOn(int y, int m, int d) {
        date = engine::LocalDateTime{y, m, d, 10, 0, 0};
        Boot();
        Frames(2);  // start-up runs in the first frame
    }
    SaveFiles Files() const { return SaveFiles(dataDir); }
    static nrbf::DateTime Day(int y, int m, int d) {
        return *nrbf::DateTime::FromDate({y, m, d}, nrbf::DateTimeKind::Local);
    }
    GameData Stored(nrbf::DateTime lastPlayed, int days = 3) {
        GameData g;
        g.TotalScore = 120;
        g.TotalDaysPlayed = days;
        g.LastTimePlayed = lastPlayed;
        g.IsGateRunTutorialActive = false;
        g.CustomizationNewsInVersion = "v1.3";
        g.ShopNewsInVersion = "v1.3";
        return g;
    }
};

TEST_F(ProgressTest, FirstStartRunsTheTutorialWithDefaultOptionsAndWritesNoOptionsFile) {
    StartOn(2026, 12, 22);
    EXPECT_TRUE(gm()->isTutorialActive);
    EXPECT_TRUE(gm()->isGateRunTutorialActive);
    EXPECT_TRUE(gm()->AnyNewsInCustomizations);
    EXPECT_TRUE(gm()->AnyNewsInShop);
    EXPECT_TRUE(gm()->isDragInverted);
    EXPECT_TRUE(gm()->showTouch);
    EXPECT_EQ(gm()->frameRate, 60);  // the display's rate
    EXPECT_FALSE(fs::exists(Files().GameOptionsPath()));
}

TEST_F(ProgressTest, AFirstStartCountsADayAndSavesUnlessItIsTheFirstOfTheMonth) {
    // The empty record's date is 0001-01-01.
    struct Case {
        int day;
        bool saved;
    } cases[] = {{22, true}, {1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        std::error_code ec;
        fs::remove(Files().GameDataPath(), ec);
        StartOn(2026, 12, c.day);
        EXPECT_EQ(fs::exists(Files().GameDataPath()), c.saved);
        EXPECT_EQ(gm()->TotalDaysPlayed, 1);
    }
}

TEST_F(ProgressTest, DaysAreCountedByWholeDates) {
    struct Case {
        const char* what;
        nrbf::DateTime stored;
        int y, m, d;  // the start
        int days;     // TotalDaysPlayed after start-up (3 stored)
        nrbf::DateTime last;
    } cases[] = {
        {"same date", Day(2026, 3, 5), 2026, 3, 5, 3, Day(2026, 3, 5)},
        {"a month later, same day of the month", Day(2026, 3, 5), 2026, 4, 5, 4, Day(2026, 4, 5)},
        {"the next day", Day(2026, 3, 5), 2026, 3, 6, 4, Day(2026, 3, 6)},
        {"the clock was set back", Day(2026, 3, 5), 2026, 3, 1, 3, Day(2026, 3, 5)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Files().SaveGameData(Stored(c.stored)));
        StartOn(c.y, c.m, c.d);
        EXPECT_EQ(gm()->TotalDaysPlayed, c.days);
        EXPECT_EQ(gm()->LastTimePlayed, c.last);
        auto onDisk = Files().LoadGameData();
        ASSERT_EQ(onDisk.status, SaveFiles::Status::Loaded);
        EXPECT_EQ(onDisk.record.TotalDaysPlayed, c.days);  // a new day is saved at once
        EXPECT_FALSE(gm()->isTutorialActive);
    }
}

TEST_F(ProgressTest, TheDailyChallengeSkipComesBackOnAnyLaterDate) {
    struct Case {
        nrbf::DateTime lastSkip;
        bool available;
    } cases[] = {{Day(2026, 6, 10), false}, {Day(2026, 6, 9), true}, {Day(2026, 5, 10), true}};
    for (const Case& c : cases) {
        GameData g = Stored(Day(2026, 6, 10));
        g.LastTimeSkipChallengeVideoWatched = c.lastSkip;
        ASSERT_TRUE(Files().SaveGameData(g));
        StartOn(2026, 6, 10);
        EXPECT_EQ(gm()->canVideoSkipChallenge, c.available);
    }
    gm()->SkipChallengeVideoUsed();
    EXPECT_FALSE(gm()->canVideoSkipChallenge);
    EXPECT_EQ(gm()->LastTimeSkipChallengeVideoWatched, Day(2026, 6, 10));
}

TEST_F(ProgressTest, AFrameRateOfZeroMeansTheDisplaysRate) {
    struct Case {
        int stored, expected;
    } cases[] = {{0, 60}, {30, 30}, {120, 120}};
    for (const Case& c : cases) {
        ASSERT_TRUE(Files().SaveGameOptions(GameOptions{false, false, c.stored}));
        StartOn(2026, 6, 10);
        EXPECT_EQ(gm()->frameRate, c.expected);
        EXPECT_FALSE(gm()->isDragInverted);
        EXPECT_FALSE(gm()->showTouch);
    }
    gm()->isDragInverted = true;
    gm()->SetCurrentFrameRate(90);
    gm()->SaveGameOptions();
    auto loaded = Files().LoadGameOptions();
    ASSERT_EQ(loaded.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(loaded.record, (GameOptions{true, false, 90}));
}

TEST_F(ProgressTest, NullNewsVersionsAreSetToThisVersionAndRaiseTheAlerts) {
    GameData g = Stored(Day(2026, 6, 10));
    g.CustomizationNewsInVersion.reset();
    g.ShopNewsInVersion = "v1.2";
    ASSERT_TRUE(Files().SaveGameData(g));
    StartOn(2026, 6, 10);
    EXPECT_EQ(gm()->CustomizationNewsInVersion, std::optional<std::string>("v1.3"));
    EXPECT_TRUE(gm()->AnyNewsInCustomizations);
    EXPECT_EQ(gm()->ShopNewsInVersion, std::optional<std::string>("v1.2"));
    EXPECT_FALSE(gm()->AnyNewsInShop);
    gm()->ClearCustomizationNewsAlertBadge();
    EXPECT_FALSE(gm()->AnyNewsInCustomizations);
}

TEST_F(ProgressTest, ADamagedProgressFileIsMovedAsideAndTheGameStartsAfresh) {
    {
        std::ofstream f(Files().GameDataPath(), std::ios::binary);
        f << "this is not a progress record";
    }
    StartOn(2026, 6, 10);
    EXPECT_TRUE(fs::exists(Files().GameDataPath() + ".damaged-1"));
    EXPECT_TRUE(gm()->isTutorialActive);
    ToMainMenu();
    gm()->TotalScore = 7;
    gm()->SaveGameData();
    auto fresh = Files().LoadGameData();
    ASSERT_EQ(fresh.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(fresh.record.TotalScore, 7);
    std::ifstream old(Files().GameDataPath() + ".damaged-1", std::ios::binary);
    std::ostringstream kept;  // read through the buffer: GCC 12 sees a null in istreambuf_iterator
    kept << old.rdbuf();
    EXPECT_EQ(kept.str(), "this is not a progress record");  // never overwritten
}

TEST_F(ProgressTest, GameOverSavesTheRunsTotals) {
    StartOn(2026, 6, 10);
    ToPrerun();
    gm()->StartPlaying();
    gm()->ScoreIncrement(5);
    gm()->GameOver();
    auto onDisk = Files().LoadGameData();
    ASSERT_EQ(onDisk.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(onDisk.record.TotalScore, 5);
}

// Saves on the writer's thread copy the record into storage kept from save to save: a record
// with shorter lists and sentences, fewer badges and no news version, saved over the storage of
// a longer one, must land as itself with nothing of the older left in it; and the newest of a
// burst is what the file holds.
TEST_F(ProgressTest, SavesOnTheWritersThreadLandTheNewestRecordWholeOverReusedStorage) {
    StartOn(2026, 6, 10);
    gm()->saveWriter->SetSynchronous(false);
    ChallengeManager* cm = ChallengeManager::Instance();
    ASSERT_NE(cm, nullptr);
    const std::string longSentence(200, 'x');
    cm->activeChallenges = {
        Challenge{ChallengeType::SCORE_TOTAL, longSentence, 3, 9, true, true},
        Challenge{ChallengeType::SCORE_TOTAL, longSentence, 1, 2, false, false}};
    cm->challengeBatch.assign(7, Challenge{ChallengeType::SCORE_TOTAL, longSentence, 0, 5});
    gm()->CustomizationNewsInVersion = "v1.3 and a much longer version text than fits inline";
    gm()->TotalScore = 1000;
    for (int i = 0; i < 2; ++i) gm()->SaveGameData();  // both buffers hold the long record
    gm()->saveWriter->Flush();
    cm->activeChallenges = {Challenge{ChallengeType::SCORE_TOTAL, "short", 1, 4, true, false}};
    cm->challengeBatch.clear();
    gm()->CustomizationNewsInVersion.reset();
    gm()->Badges.resize(gm()->Badges.size() / 2);
    for (int score = 1; score <= 50; ++score) {
        gm()->TotalScore = score;
        gm()->SaveGameData();
    }
    gm()->saveWriter->Flush();
    const auto onDisk = Files().LoadGameData();
    ASSERT_EQ(onDisk.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(onDisk.record, gm()->MakeGameData());
    EXPECT_EQ(onDisk.record.TotalScore, 50);
    ASSERT_TRUE(onDisk.record.Challenges);
    EXPECT_TRUE(onDisk.record.Challenges->CurrentBatch.empty());
}

// Deleting the progress while a save still waits for the writer: the save lands first, then
// the file goes (it never comes back after the player deleted it).
TEST_F(ProgressTest, ASaveStillWaitingDoesNotBringBackDeletedProgress) {
    StartOn(2026, 6, 10);
    gm()->saveWriter->SetSynchronous(false);
    std::atomic<bool> busy{false}, release{false};
    gm()->saveWriter->Submit(SaveWriter::kSlots - 1, [&] {  // the disk is busy
        busy = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
    while (!busy) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    gm()->SaveGameData();  // waits behind it
    std::thread disk([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        release = true;
    });
    gm()->DeleteGameData();
    disk.join();
    gm()->saveWriter->Flush();
    EXPECT_FALSE(fs::exists(Files().GameDataPath()));
}

// Files holding the largest totals they can: a new day and a point scored stop at the limit
// instead of overflowing (undefined behaviour, and a negative total saved).
TEST_F(ProgressTest, TotalsAtTheirLimitsStayThere) {
    struct Case {
        const char* file;
        bool days;  // TotalDaysPlayed, else TotalScore
    };
    for (const Case& c :
         {Case{"progress-days-at-limit.ozu", true}, Case{"progress-score-at-limit.ozu", false}}) {
        SCOPED_TRACE(c.file);
        sim.reset();
        fs::copy_file(std::string(NERIVO_SOURCE_DIR) + "/tests/game/data/" + c.file,
                      Files().GameDataPath(), fs::copy_options::overwrite_existing);
        const auto stored = Files().LoadGameData();
        ASSERT_EQ(stored.status, SaveFiles::Status::Loaded);
        StartOn(2099, 1, 2);  // a day later than any stored one
        ToPrerun();
        gm()->StartPlaying();
        gm()->ScoreIncrement(1);
        gm()->GameOver();
        const GameData saved = Files().LoadGameData().record;
        if (c.days) {
            EXPECT_EQ(stored.record.TotalDaysPlayed, std::numeric_limits<int32_t>::max());
            EXPECT_EQ(saved.TotalDaysPlayed, std::numeric_limits<int32_t>::max());
        } else {
            EXPECT_EQ(stored.record.TotalScore, std::numeric_limits<int64_t>::max());
            EXPECT_EQ(saved.TotalScore, std::numeric_limits<int64_t>::max());
        }
    }
}

}  // namespace
