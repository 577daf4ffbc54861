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

// The value a quarter (or three quarters) of the way up the sorted runs.
double Quartile(std::vector<double> v, int which) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[(v.size() - 1) * static_cast<size_t>(which) / 4];
}

// The one-minute load average, or -1 where the system does not say.
double LoadAverage() {
    std::FILE* f = std::fopen("/proc/loadavg", "r");
    if (!f) return -1;
    double load = -1;
    if (std::fscanf(f, "%lf", &load) != 1) load = -1;
    std::fclose(f);
    return load;
}

}  // namespace

int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "bench_startup needs a display: run it under xvfb-run -a\n");
        return 1;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const double loadBefore = LoadAverage();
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
    auto spread = [](const std::vector<double>& v) {
        char text[96];
        std::snprintf(text, sizeof text, "%.1f to %.1f, middle half %.1f to %.1f",
                      *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()),
                      Quartile(v, 1), Quartile(v, 3));
        return std::string(text);
    };
    std::printf(
        "process start to first frame, median of %d: game %.1f ms (%s), bare SDL2 + GL window "
        "%.1f ms (%s), ratio %.2f; load average %.1f before, %.1f after\n",
        runs, mg, spread(gameMs).c_str(), mb, spread(bareMs).c_str(), mg / mb, loadBefore,
        LoadAverage());
    std::printf("GOAL startup: %.1f ms (anchor %.1f ms) goal %.1fx -> %s\n", mg, mb, kGoalRatio,
                mg <= kGoalRatio * mb ? "met" : "NOT met");
    return 0;
}
