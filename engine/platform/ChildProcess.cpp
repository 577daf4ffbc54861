/*
 * Starts programs directly through posix_spawnp, reports when they end, and looks up executables.
 * Spawn hands back a bare process id and keeps no record of it, so the caller holds that id and
 * passes it to Poll until Poll returns true. That last Poll is also what collects the child;
 * without it an ended child stays a zombie.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace engine {

int ChildProcess::Spawn(const std::vector<std::string>& argv, std::string& error) {
    if (argv.empty() || argv[0].empty()) {
        error = "no program to run";
        return -1;
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    // The pointers borrow the strings in argv, which outlive the spawn call; the cast only
    // satisfies the char* const[] parameter.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    // The null entry ends the vector; the spawn call takes no length.
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int rc = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns the error number itself, so strerror gets rc and not errno.
    if (rc != 0) {
        error = argv[0] + ": " + std::strerror(rc);
        return -1;
    }
    return static_cast<int>(pid);
}

bool ChildProcess::Poll(int pid, int& exitCode) {
    int status = 0;
    // WNOHANG makes waitpid return 0 at once while the child still runs. Once the child has been
    // reaped its id is no longer ours, so a later Poll normally takes the error branch and gives
    // -1.
    const pid_t r = waitpid(static_cast<pid_t>(pid), &status, WNOHANG);
    if (r == 0) return false;
    if (r < 0) {
        exitCode = -1;
        return true;
    }
    // An exit with status 3 gives 3; a child killed by signal 9 gives 128 + 9 = 137.
    exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

std::string ChildProcess::FindOnPath(std::string_view program) {
    auto executable = [](const std::string& p) {
        struct stat st {};
        // Folders can carry the execute bit too, so the regular-file test keeps them out.
        return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(p.c_str(), X_OK) == 0;
    };
    if (program.empty()) return {};
    if (program.find('/') != std::string_view::npos) {
        std::string p(program);
        return executable(p) ? p : std::string();
    }
    const char* path = std::getenv("PATH");
    if (!path) return {};
    std::string_view rest(path);
    while (true) {
        // Without a colon substr takes all that is left, so the last entry is tried before the
        // loop breaks: "/usr/bin:/bin" gives "/usr/bin", then "/bin".
        const size_t colon = rest.find(':');
        std::string_view dir = rest.substr(0, colon);
        // An empty entry means the current folder: not a place to take programs from.
        if (!dir.empty() && dir[0] == '/') {
            std::string p = std::string(dir) + "/" + std::string(program);
            if (executable(p)) return p;
        }
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return {};
}

}  // namespace engine
