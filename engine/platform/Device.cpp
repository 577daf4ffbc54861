#include "engine/platform/Device.h"

#include <SDL.h>

#include <utility>

#if defined(__linux__)
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace engine {

namespace {

int g_vibrations = 0;
std::function<bool(const std::string&)> g_opener;

// Runs the desktop's opener with the link as its one argument. The child starts a grandchild
// and leaves at once, so no zombie is left behind and the game never waits for the browser.
bool OpenWithSystem(const std::string& url) {
#if defined(__linux__)
    const pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            char* const argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(url.c_str()),
                                  nullptr};
            execvp("xdg-open", argv);
            _exit(127);
        }
        _exit(grandchild < 0 ? 1 : 0);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
#elif SDL_VERSION_ATLEAST(2, 0, 14)
    return SDL_OpenURL(url.c_str()) == 0;
#else
    (void)url;
    return false;
#endif
}

}  // namespace

void Device::Vibrate() {
    ++g_vibrations;
}
int Device::VibrationCount() {
    return g_vibrations;
}

bool Device::IsWebLink(const std::string& url) {
    // Only web links: a setting must never be able to run a program or open a local file.
    if (url.rfind("https://", 0) != 0 && url.rfind("http://", 0) != 0) return false;
    if (url.size() > kMaxUrlLength) return false;
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return url.find("://") + 3 < url.size();
}

bool Device::OpenURL(const std::string& url) {
    if (!IsWebLink(url)) return false;
    return g_opener ? g_opener(url) : OpenWithSystem(url);
}

void Device::SetUrlOpener(std::function<bool(const std::string&)> opener) {
    g_opener = std::move(opener);
}

}  // namespace engine
