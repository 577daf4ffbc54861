/*
 * Puts text on the clipboard through SDL and starts the desktop's file opener as a separate
 * process. Both calls report failure by returning false with a reason in error. An opener that has
 * started is collected by a detached thread, so its own exit status never reaches the caller.
 */
#include "engine/platform/Desktop.h"

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>
#include <vector>

extern char** environ;

namespace engine {

namespace {
constexpr const char* kOpener = "xdg-open";
}

bool Desktop::SetClipboardText(const std::string& text, std::string& error) {
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) {
        error = "no clipboard (no video system)";
        return false;
    }
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        error = SDL_GetError();
        return false;
    }
    return true;
}

bool Desktop::OpenFile(const std::string& path, std::string& error) {
    // The leading '/' also means the opener cannot read the path as an option.
    if (path.empty() || path[0] != '/') {
        error = "not an absolute path: " + path;
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The handler's chatter does not belong in the game's output.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    // The argument vector needs writable char pointers, so the constant and the const path are
    // copied into local strings that last through the spawn.
    std::string program = kOpener;
    std::string argument = path;
    std::vector<char*> argv = {program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, kOpener, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        error = std::string("cannot start ") + kOpener + ": " + std::strerror(rc);
        return false;
    }
    // The handler ends on its own; someone has to collect it so it leaves no zombie.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace engine
