// The seeded monkey: it plays any number of events in chunks and replays a seed exactly, and
// its save check tells a good data folder from one a save left broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"
#include "sim/Monkey.h"
#include "sim/Simulator.h"

namespace {

namespace fs = std::filesystem;

struct MonkeyRun {
    bool ok = false;
    std::string error, summary;
};

MonkeyRun Play(unsigned long long seed, long long events, const std::string& dataDir = "") {
    nerivo::SimOptions o;
    o.seed = seed;
    o.monkeyEvents = events;
    o.dataDir = dataDir;
    nerivo::Simulator sim(o);
    MonkeyRun r;
    r.ok = sim.Init(r.error) && sim.Run(r.error);
    r.summary = sim.Summary();
    return r;
}

TEST(Monkey, PlaysItsEventsInCheckedChunksAndASeedReplays) {
    // A last chunk shorter than the others is checked too.
    const MonkeyRun a = Play(11, 1100);
    ASSERT_TRUE(a.ok) << a.error;
    EXPECT_NE(a.summary.find("\"monkeyEvents\":1100,\"monkeyChunks\":2"), std::string::npos)
        << a.summary;
    const MonkeyRun b = Play(11, 1100);
    EXPECT_EQ(a.summary, b.summary);
}

TEST(Monkey, ADamagedSaveInTheDataFolderIsAFinding) {
    // The game moves a progress file that is not its record aside at start: the monkey's
    // first check finds the moved file and stops with its name.
    const std::string dir = engine::Paths::MakeTempDir("nerivo-monkey-");
    std::ofstream(dir + "/" + SaveFiles::kGameDataFile) << "not a save";
    const MonkeyRun r = Play(2, 50, dir);
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("gameData.ozu.damaged-1"), std::string::npos) << r.error;
    fs::remove_all(dir);
}

TEST(Monkey, SavesReadBackOnlyWhenEveryFileIsWholeAndItsRecord) {
    struct Case {
        const char* name;
        const char* file;      // written beside two good records ("" for none)
        const char* content;   // its bytes
        const char* mentions;  // in the problem; nullptr when the folder is good
    };
    const Case cases[] = {
        {"two good records", "", "", nullptr},
        {"progress not a record", SaveFiles::kGameDataFile, "garbage", "gameData.ozu"},
        {"options not a record", SaveFiles::kGameOptionsFile, "", "gameOptions.ozu"},
        {"a save cut short", "gameData.ozu.tmp", "half", "gameData.ozu.tmp"},
        {"a file moved aside", "gameOptions.ozu.damaged-1", "old", "damaged-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string dir = engine::Paths::MakeTempDir("nerivo-monkey-");
        const SaveFiles files(dir);
        ASSERT_TRUE(files.SaveGameData(GameData{}));
        ASSERT_TRUE(files.SaveGameOptions(GameOptions{}));
        if (*c.file) {
            std::ofstream(dir + "/" + c.file, std::ios::binary | std::ios::trunc) << c.content;
        }
        std::string problem;
        EXPECT_EQ(nerivo::Monkey::SavesReadBack(dir, problem), c.mentions == nullptr) << problem;
        if (c.mentions) {
            EXPECT_NE(problem.find(c.mentions), std::string::npos) << problem;
        }
        fs::remove_all(dir);
    }
    // A folder where nothing was saved yet is good.
    const std::string empty = engine::Paths::MakeTempDir("nerivo-monkey-");
    std::string problem;
    EXPECT_TRUE(nerivo::Monkey::SavesReadBack(empty, problem)) << problem;
    fs::remove_all(empty);
}

}  // namespace
