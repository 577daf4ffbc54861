// A saver process killed at random moments, hundreds of times: the progress file on disk is
// always one whole record, the old one or the new one, never a mix or a torn write.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "SaveTestRecords.h"
#include "core/SafeFile.h"
#include "core/SaveCodec.h"
#include "core/SaveFiles.h"

namespace {

TEST(SaveKill, FileIsAlwaysTheOldOrTheNewRecord) {
    save_test::TempFolder folder;
    ASSERT_FALSE(folder.Path().empty());
    const SaveFiles files(folder.Path());
    GameData small;  // the two records differ in size, so a torn write cannot pass for either
    small.TotalScore = 1;
    small.BuildVersion = "old";
    const GameData full = save_test::FullGameData();
    ASSERT_TRUE(files.SaveGameData(small));

    // Kill anywhere within a few saves' time.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 10; ++i) ASSERT_TRUE(files.SaveGameData(i % 2 == 0 ? full : small));
    const auto perSave = (std::chrono::steady_clock::now() - start) / 10;
    const auto window =
        std::chrono::duration_cast<std::chrono::microseconds>(perSave * 4).count() + 200;

    std::mt19937 random(20240305);
    std::uniform_int_distribution<long> delay(0, window);
    int sawSmall = 0, sawFull = 0;
    for (int run = 0; run < 300; ++run) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (int k = 0;; ++k) files.SaveGameData(k % 2 == 0 ? full : small);
        }
        usleep(static_cast<useconds_t>(delay(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);

        const SafeFile::ReadResult file =
            SafeFile::Read(files.GameDataPath(), SaveFiles::kMaxFileBytes);
        ASSERT_EQ(file.status, SafeFile::ReadStatus::Ok) << "run " << run << ": " << file.error;
        const auto record = SaveCodec::DecodeGameData(file.bytes);
        ASSERT_TRUE(record.Ok()) << "run " << run << ": " << record.GetError().ToString();
        if (record.Get() == small) {
            ++sawSmall;
        } else {
            ASSERT_EQ(record.Get(), full) << "run " << run;
            ++sawFull;
        }
    }
    // The saver made progress in some runs: the kills did land while new records were written.
    EXPECT_GT(sawFull, 0);
    std::cout << "[ kills    ] old record " << sawSmall << " times, new record " << sawFull
              << " times\n";
}

}  // namespace
