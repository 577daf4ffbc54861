// Start-up: the time from starting the process to its first frame on screen, for the game
// (nerivo --startup-probe) and for a bare SDL2 + OpenGL window (bench_bare_window) measured in
// the same run, taking turns, and the ratio of the medians (the goal is at most 1.5); the last
// line is the goal line the benchmark table collects. Other work on the machine lengthens both,
// so several runs (9 by default) give the medians.
//   xvfb-run -a build/release/bench/bench_startup [RUNS]
// Each run of the game starts with an empty data folder of its own (a first start).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The game may take this many times as long as the bare window.
constexpr double kGoalRatio = 1.5;

// Milliseconds from the fork to the child's "first frame" line, or a negative number.
double TimeToFirstFrame(const std::vector<std::string>& argv, const std::string& dataHome) {
    int out[2];
    if (pipe(out) != 0) return -1;
    const auto t0 = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDERR_FILENO);
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        execv(args[0], args.data());
        _exit(127);
    }
    close(out[1]);
    std::string seen;
    char buffer[256];
    double ms = -1;
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<size_t>(n));
        if (seen.find("first frame") != std::string::npos) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            break;
        }
    }
    close(out[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;
    const std::string game = NERIVO_GAME_BIN, bare = NERIVO_BARE_WINDOW_BIN;
    const auto home =
        std::filesystem::temp_directory_path() / ("nerivo-startup-" + std::to_string(getpid()));
    std::vector<double> gameMs, bareMs;
    for (int i = 0; i < runs; ++i) {
        std::filesystem::remove_all(home);
        std::filesystem::create_directories(home);
        const double b = TimeToFirstFrame({bare}, home.string());
        const double g = TimeToFirstFrame({game, "--startup-probe"}, home.string());
        if (b < 0 || g < 0) {
            std::fprintf(stderr, "a run showed no first frame\n");
            return 1;
        }
        bareMs.push_back(b);
        gameMs.push_back(g);
    }
    std::filesystem::remove_all(home);
    const double mg = Median(gameMs), mb = Median(bareMs);
    std::printf(
        "process start to first frame, median of %d: game %.1f ms (%.1f to %.1f), bare SDL2 + "
        "GL window %.1f ms (%.1f to %.1f), ratio %.2f\n",
        runs, mg, *std::min_element(gameMs.begin(), gameMs.end()),
        *std::max_element(gameMs.begin(), gameMs.end()), mb,
        *std::min_element(bareMs.begin(), bareMs.end()),
        *std::max_element(bareMs.begin(), bareMs.end()), mg / mb);
    std::printf("GOAL startup: %.1f ms (anchor %.1f ms) goal %.1fx -> %s\n", mg, mb, kGoalRatio,
                mg <= kGoalRatio * mb ? "met" : "NOT met");
    return 0;
}
