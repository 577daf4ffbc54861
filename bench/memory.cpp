// Peak memory: ten simulated minutes of autoplay, Endless and then Gate run, each in a process
// of its own (the simulator, nerivo-sim, with the real game scene, its sounds mixed by OpenAL's
// loopback device and its saves on disk), and the peak resident set of each as the system
// counted it. The goal is at most 32 MB for either.
//   build/release/bench/bench_memory [SECONDS]
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr double kGoalMegabytes = 32;

// The peak resident set of the child in megabytes, or a negative number when it failed.
double PeakOf(const std::vector<std::string>& argv) {
    std::fflush(stdout);  // or the child's copy of what is buffered comes out twice
    const pid_t pid = fork();
    if (pid == 0) {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        if (!std::freopen("/dev/null", "w", stdout)) _exit(127);
        execv(args[0], args.data());
        _exit(127);
    }
    if (pid < 0) return -1;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

}  // namespace

int main(int argc, char** argv) {
    const std::string seconds = argc > 1 ? argv[1] : "600";
    double worst = 0;
    for (const char* mode : {"endless", "gaterun"}) {
        const double mb = PeakOf(
            {NERIVO_SIM_BIN, "--seed", "3", "--autoplay", "--seconds", seconds, "--mode", mode});
        if (mb < 0) {
            std::fprintf(stderr, "bench_memory: nerivo-sim --mode %s failed\n", mode);
            return 1;
        }
        std::printf("%s: peak RSS %.1f MB over %s simulated seconds of autoplay\n", mode, mb,
                    seconds.c_str());
        worst = std::max(worst, mb);
    }
    std::printf("GOAL peak-rss: %.1f MB (anchor none) goal %.0f MB -> %s\n", worst, kGoalMegabytes,
                worst <= kGoalMegabytes ? "met" : "NOT met");
    return 0;
}
