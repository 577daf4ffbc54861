// The two save files on disk: first start, saving and loading, damaged files moved aside, and
// failed writes that leave the old file whole.
#include "core/SaveFiles.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <iterator>

#include "SaveTestRecords.h"
#include "core/SafeFile.h"
#include "core/SaveCodec.h"
#include "engine/scene/Log.h"

namespace {

namespace fs = std::filesystem;
using save_test::FullGameData;

std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

class SaveFilesTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_FALSE(folder_.Path().empty()); }

    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder_.Path()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    save_test::TempFolder folder_;
    SaveFiles files_{folder_.Path()};
    engine::LogCapture log_;
};

TEST_F(SaveFilesTest, FirstStartFindsNothingAndWritesNothing) {
    const auto data = files_.LoadGameData();
    EXPECT_EQ(data.status, SaveFiles::Status::Missing);
    EXPECT_EQ(data.record, GameData{});
    const auto options = files_.LoadGameOptions();
    EXPECT_EQ(options.status, SaveFiles::Status::Missing);
    EXPECT_TRUE(Entries().empty());
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SaveFilesTest, SavedRecordsLoadBack) {
    const GameData d = FullGameData();
    ASSERT_TRUE(files_.SaveGameData(d));
    ASSERT_TRUE(files_.SaveGameOptions({true, false, 30}));
    EXPECT_EQ(Entries(),
              (std::vector<std::string>{"gameData.ozu", "gameOptions.ozu"}));  // no temporary left
    const auto data = files_.LoadGameData();
    EXPECT_EQ(data.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(data.record, d);
    const auto options = files_.LoadGameOptions();
    EXPECT_EQ(options.status, SaveFiles::Status::Loaded);
    EXPECT_EQ(options.record, (GameOptions{true, false, 30}));

    // A later save replaces the file whole.
    GameData smaller;
    smaller.TotalScore = 3;
    ASSERT_TRUE(files_.SaveGameData(smaller));
    EXPECT_EQ(files_.LoadGameData().record, smaller);
    EXPECT_TRUE(log_.Lines().empty());
}

TEST_F(SaveFilesTest, CreatesAMissingFolderAtTheFirstSave) {
    SaveFiles nested(folder_.Path() + "/a/b");
    ASSERT_TRUE(nested.SaveGameOptions({}));
    EXPECT_EQ(nested.LoadGameOptions().status, SaveFiles::Status::Loaded);
}

// Files that exist but are not the record: each is moved aside under a new name, kept byte for
// byte, logged once, and the load reports a first start.
TEST_F(SaveFilesTest, DamagedFilesAreMovedAsideNeverOverwritten) {
    const auto options = SaveCodec::EncodeGameOptions({true, true, 60}).Get();
    const std::vector<std::vector<std::uint8_t>> damaged = {
        {'n', 'o', 't', ' ', 'n', 'r', 'b', 'f'},
        {},                                                             // empty
        std::vector<std::uint8_t>(options.begin(), options.end() - 1),  // truncated
        options,                                                        // the other record
    };
    const std::string path = files_.GameDataPath();
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        WriteBytes(path, damaged[i]);
        log_.Clear();
        const auto loaded = files_.LoadGameData();
        EXPECT_EQ(loaded.status, SaveFiles::Status::Damaged) << i;
        EXPECT_EQ(loaded.record, GameData{}) << i;
        const std::string moved = path + ".damaged-" + std::to_string(i + 1);
        EXPECT_EQ(loaded.movedTo, moved);
        EXPECT_FALSE(fs::exists(path));
        ASSERT_EQ(log_.Lines().size(), 1u);
        EXPECT_EQ(log_.Lines()[0].rfind("[SaveFiles] " + path + " could not be read (", 0), 0u)
            << log_.Lines()[0];
        EXPECT_NE(log_.Lines()[0].find("); moved aside to " + moved), std::string::npos)
            << log_.Lines()[0];
    }
    // Every damaged file is still there, unchanged.
    for (std::size_t i = 0; i < damaged.size(); ++i) {
        EXPECT_EQ(ReadBytes(path + ".damaged-" + std::to_string(i + 1)), damaged[i]) << i;
    }
    // The next save writes a fresh file, which loads.
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    EXPECT_EQ(files_.LoadGameData().status, SaveFiles::Status::Loaded);
}

TEST_F(SaveFilesTest, DamagedOptionsFileIsMovedAsideToo) {
    WriteBytes(files_.GameOptionsPath(), SaveCodec::EncodeGameData(FullGameData()).Get());
    const auto loaded = files_.LoadGameOptions();
    EXPECT_EQ(loaded.status, SaveFiles::Status::Damaged);
    EXPECT_EQ(loaded.movedTo, files_.GameOptionsPath() + ".damaged-1");
    EXPECT_EQ(files_.LoadGameOptions().status, SaveFiles::Status::Missing);
}

TEST_F(SaveFilesTest, SomethingElseAtThePathIsMovedAside) {
    fs::create_directory(files_.GameDataPath());
    std::ofstream(files_.GameDataPath() + "/inside") << "kept";
    const auto loaded = files_.LoadGameData();
    EXPECT_EQ(loaded.status, SaveFiles::Status::Damaged);
    EXPECT_TRUE(fs::exists(files_.GameDataPath() + ".damaged-1/inside"));
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    EXPECT_EQ(files_.LoadGameData().status, SaveFiles::Status::Loaded);
}

// The temporary file cannot be created (something is in its place): the save fails, logs one
// line, and the old file is untouched.
TEST_F(SaveFilesTest, FailedSaveKeepsTheOldFile) {
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    const auto before = ReadBytes(files_.GameDataPath());
    fs::create_directory(files_.GameDataPath() + ".tmp");
    std::ofstream(files_.GameDataPath() + ".tmp/blocker") << "x";
    log_.Clear();
    EXPECT_FALSE(files_.SaveGameData(GameData{}));
    EXPECT_EQ(ReadBytes(files_.GameDataPath()), before);
    ASSERT_EQ(log_.Lines().size(), 1u);
    EXPECT_EQ(log_.Lines()[0].rfind(
                  "[SaveFiles] Could not save " + files_.GameDataPath() + ": cannot create", 0),
              0u)
        << log_.Lines()[0];
    EXPECT_EQ(files_.LoadGameData().record, FullGameData());
}

// The disk fills up in the middle of the write (a file-size limit stands in for a full disk, in a
// child process): the save fails, and the old file and nothing else is left.
TEST_F(SaveFilesTest, DiskFullDuringTheWriteKeepsTheOldFile) {
    GameData small;
    small.TotalScore = 1;
    ASSERT_TRUE(files_.SaveGameData(small));
    const auto before = ReadBytes(files_.GameDataPath());
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{before.size() + 16, before.size() + 16};
        setrlimit(RLIMIT_FSIZE, &limit);
        engine::LogCapture capture;
        const bool saved = files_.SaveGameData(FullGameData());  // larger than the limit
        const bool logged =
            capture.Lines().size() == 1 &&
            capture.Lines()[0].find("cannot write: File too large") != std::string::npos;
        _exit(saved ? 1 : (logged ? 0 : 2));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: the save claimed success; 2: no single log line";
    EXPECT_EQ(ReadBytes(files_.GameDataPath()), before);
    EXPECT_EQ(Entries(), std::vector<std::string>{"gameData.ozu"});  // the temporary is removed
    EXPECT_EQ(files_.LoadGameData().record, small);
}

// Runs `check` in a child process that cannot read files it does not own: as root (who reads
// everything) it drops to the unprivileged "nobody" first. The child's exit code, or -1.
int AsUnprivileged(const std::string& folder, const std::function<int()>& check) {
    fs::permissions(folder, fs::perms::all);  // the child may still list and write the folder
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr uid_t kNobody = 65534;
        if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(100);
        _exit(check());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A file the game cannot read for lack of permission may hold the player's progress: it is
// reported, left in place byte for byte, and no save replaces it.
TEST_F(SaveFilesTest, AFileThatCannotBeReadIsKeptAndNotSavedOver) {
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    ASSERT_TRUE(files_.SaveGameOptions({false, false, 30}));
    const auto progress = ReadBytes(files_.GameDataPath());
    for (const std::string& path : {files_.GameDataPath(), files_.GameOptionsPath()})
        fs::permissions(path, fs::perms::none);
    const int code = AsUnprivileged(folder_.Path(), [&] {
        engine::LogCapture capture;
        const auto data = files_.LoadGameData();
        if (data.status != SaveFiles::Status::Unreadable) return 1;
        if (data.problem.find("Permission denied") == std::string::npos) return 2;
        if (files_.LoadGameOptions().status != SaveFiles::Status::Unreadable) return 3;
        if (files_.SaveGameData(GameData{}) || files_.SaveGameOptions({})) return 4;
        if (capture.Lines().size() != 4 ||
            capture.Lines()[0].find("cannot be read (cannot open: Permission denied); left in "
                                    "place") == std::string::npos ||
            capture.Lines()[2].find("the file there cannot be read") == std::string::npos)
            return 5;
        return 0;
    });
    EXPECT_EQ(code, 0) << "1-3: not reported unreadable; 4: saved over; 5: the log lines";
    EXPECT_EQ(ReadBytes(files_.GameDataPath()), progress);
    EXPECT_EQ(Entries(), (std::vector<std::string>{"gameData.ozu", "gameOptions.ozu"}));
    // Readable again, it loads as it was.
    fs::permissions(files_.GameDataPath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(files_.LoadGameData().record, FullGameData());
}

// A FIFO where a file should be never blocks the start: it is no file of ours and is moved
// aside (a FIFO at the temporary name is removed as a stale temporary).
TEST_F(SaveFilesTest, AFifoAtThePathDoesNotBlock) {
    for (const std::string& path :
         {files_.GameDataPath(), files_.GameOptionsPath(), files_.GameDataPath() + ".tmp"})
        ASSERT_EQ(mkfifo(path.c_str(), 0644), 0) << path;
    alarm(20);  // a blocked open ends the test instead of hanging it
    const auto data = files_.LoadGameData();
    const auto options = files_.LoadGameOptions();
    EXPECT_TRUE(files_.SaveGameData(FullGameData()));
    alarm(0);
    EXPECT_EQ(data.status, SaveFiles::Status::Damaged);
    EXPECT_EQ(data.problem, "not a regular file");
    EXPECT_EQ(options.status, SaveFiles::Status::Damaged);
    EXPECT_EQ(files_.LoadGameData().record, FullGameData());
    EXPECT_EQ(Entries(), (std::vector<std::string>{"gameData.ozu", "gameData.ozu.damaged-1",
                                                   "gameOptions.ozu.damaged-1"}));
}

// A save cut short by a kill leaves its temporary file; the next start removes it.
TEST_F(SaveFilesTest, AStaleTemporaryFileIsRemovedAtTheNextLoad) {
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    WriteBytes(files_.GameDataPath() + ".tmp", {'h', 'a', 'l', 'f'});
    WriteBytes(files_.GameOptionsPath() + ".tmp", {});
    EXPECT_EQ(files_.LoadGameData().record, FullGameData());
    EXPECT_EQ(files_.LoadGameOptions().status, SaveFiles::Status::Missing);
    EXPECT_EQ(Entries(), std::vector<std::string>{"gameData.ozu"});
    EXPECT_TRUE(log_.Lines().empty());
}

// A link planted at the temporary name is not written through.
TEST_F(SaveFilesTest, ASaveDoesNotWriteThroughALinkAtTheTemporaryName) {
    const std::string elsewhere = folder_.Path() + "/elsewhere";
    WriteBytes(elsewhere, {'k', 'e', 'p', 't'});
    fs::create_symlink(elsewhere, files_.GameDataPath() + ".tmp");
    EXPECT_FALSE(files_.SaveGameData(FullGameData()));
    EXPECT_EQ(ReadBytes(elsewhere), (std::vector<std::uint8_t>{'k', 'e', 'p', 't'}));
}

TEST_F(SaveFilesTest, DeleteRemovesOnlyTheProgressFile) {
    ASSERT_TRUE(files_.SaveGameData(FullGameData()));
    ASSERT_TRUE(files_.SaveGameOptions({}));
    EXPECT_TRUE(files_.DeleteGameData());
    EXPECT_EQ(Entries(), std::vector<std::string>{"gameOptions.ozu"});
    EXPECT_TRUE(files_.DeleteGameData());  // nothing left to delete is no failure
    EXPECT_EQ(files_.LoadGameData().status, SaveFiles::Status::Missing);
    EXPECT_TRUE(log_.Lines().empty());
}

}  // namespace
