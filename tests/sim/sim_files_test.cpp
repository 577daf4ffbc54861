// nerivo-sim against hostile files in its data folder, as the game meets them at start-up: a
// FIFO as the progress or options file does not block the start, a progress file the game may
// not read is kept and the main menu says so, a temporary file left by a kill goes away.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/GameData.h"
#include "core/SaveFiles.h"
#include "engine/platform/Paths.h"

namespace {

namespace fs = std::filesystem;

// The whole file (posix reads: GCC 12 sees a null dereference in istreambuf_iterator).
std::string Slurp(const std::string& path) {
    std::string text;
    const int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) return text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fd, buf, sizeof buf)) > 0;)
        text.append(buf, static_cast<size_t>(n));
    ::close(fd);
    return text;
}

struct SimRun {
    int code = -1;  // the exit code; -1 when it had to be stopped
    std::string out, err;
};

// Runs nerivo-sim with the arguments and stops it after `timeout` seconds. `unprivileged`:
// as root (who reads every file) it runs as "nobody", so file permissions hold.
SimRun Sim(const std::vector<std::string>& args, bool unprivileged = false, int timeout = 60) {
    const std::string dir = engine::Paths::MakeTempDir("nerivo-sim-files-out-");
    const std::string out = dir + "/out", err = dir + "/err";
    const pid_t child = fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(o, 1);
        dup2(e, 2);
        constexpr uid_t kNobody = 65534;
        if (unprivileged && geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0))
            _exit(100);
        std::vector<char*> argv;
        std::string sim = NERIVO_BINARY_DIR "/app/nerivo-sim";
        argv.push_back(sim.data());
        std::vector<std::string> copy = args;
        for (std::string& a : copy) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(sim.c_str(), argv.data());
        _exit(101);
    }
    SimRun run;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(timeout);
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            status = -1;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (status != -1 && WIFEXITED(status)) run.code = WEXITSTATUS(status);
    run.out = Slurp(out);
    run.err = Slurp(err);
    fs::remove_all(dir);
    return run;
}

class SimFiles : public ::testing::Test {
protected:
    SimFiles() : dir(engine::Paths::MakeTempDir("nerivo-sim-files-")) {
        fs::permissions(dir, fs::perms::all);  // an unprivileged run may write here too
    }
    ~SimFiles() override { fs::remove_all(dir); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    std::string Script(const std::string& text) {
        const std::string path = dir + "/../" + fs::path(dir).filename().string() + ".txt";
        std::ofstream(path) << text;
        fs::permissions(path, fs::perms::all);
        scripts.push_back(path);
        return path;
    }
    std::string dir;
    std::vector<std::string> scripts;
};

TEST_F(SimFiles, AFifoAsTheProgressOrOptionsFileDoesNotBlockTheStart) {
    for (const char* name : {"gameData.ozu", "gameOptions.ozu"})
        ASSERT_EQ(mkfifo((dir + "/" + name).c_str(), 0644), 0);
    const SimRun run = Sim({"--data-dir", dir, "--seconds", "1", "--summary"}, false, 20);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"frames\":60,"), std::string::npos) << run.out;
    // Not a file of the game's: moved aside, never deleted; a real file took its place.
    for (const char* name : {"gameData.ozu", "gameOptions.ozu"}) {
        EXPECT_TRUE(fs::is_fifo(dir + "/" + name + ".damaged-1")) << name;
        EXPECT_FALSE(fs::is_fifo(dir + "/" + name)) << name;
    }
}

TEST_F(SimFiles, AProgressFileThatCannotBeReadIsKeptAndTheMenuSaysSo) {
    GameData saved;
    saved.TotalScore = 4321;
    ASSERT_TRUE(SaveFiles(dir).SaveGameData(saved));
    const std::string path = dir + "/gameData.ozu";
    fs::permissions(path, fs::perms::none);
    const std::string before = Slurp(path);
    // The message is up in the main menu (its OK can be tapped); then a run and the way back,
    // which would save.
    const std::string script = Script(
        "wait 8\nclick OkButton\nwait 0.5\nclick EndlessButton\nclick StartButton\nwait 1\n"
        "drag 0.5 0.45 0.5 0.3 0.3\nwait 1\nclick PauseButton\nwait 1\nclick PauseMenuButton\n"
        "wait 0.5\nclick YesButton\nwait 3\n");
    const SimRun run =
        Sim({"--data-dir", dir, "--script", script, "--seconds", "16", "--summary"}, true);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("\"gameState\":\"MAINMENU\""), std::string::npos) << run.out;
    fs::permissions(path, fs::perms::owner_read);
    const std::string after = Slurp(path);
    EXPECT_EQ(after, before) << "the unreadable progress was saved over";
    EXPECT_EQ(SaveFiles(dir).LoadGameData().record.TotalScore, 4321);
    for (const std::string& s : scripts) fs::remove(s);
}

TEST_F(SimFiles, ATemporaryFileLeftByAKillIsRemovedAtTheNextStart) {
    for (const char* name : {"gameData.ozu.tmp", "gameOptions.ozu.tmp"})
        std::ofstream(dir + "/" + name) << "half a save";
    const SimRun run = Sim({"--data-dir", dir, "--seconds", "0.1"});
    EXPECT_EQ(run.code, 0) << run.err;
    for (const std::string& e : Entries()) EXPECT_EQ(e.find(".tmp"), std::string::npos) << e;
}

}  // namespace
