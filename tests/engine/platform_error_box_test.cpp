#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/platform/ErrorBox.h"

using engine::ErrorBox;

namespace {

// Sets (or with nullptr removes) an environment variable for one scope.
class EnvScope {
public:
    EnvScope(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~EnvScope() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

// A box nobody can close would hold a start-up for ever: it is shown only where a display is
// named and SDL is not sent to a headless driver.
TEST(ErrorBox, IsShownOnlyWhereADisplayIsNamedAndNotHeadless) {
    struct Case {
        const char *display, *wayland, *driver;
        bool seen;
    };
    const Case cases[] = {
        {":0", nullptr, nullptr, true},      {nullptr, "wayland-0", nullptr, true},
        {nullptr, nullptr, nullptr, false},  {"", "", nullptr, false},
        {":0", nullptr, "offscreen", false}, {":0", "wayland-0", "dummy", false},
        {":0", nullptr, "x11", true},
    };
    for (const Case& c : cases) {
        EnvScope display("DISPLAY", c.display), wayland("WAYLAND_DISPLAY", c.wayland),
            driver("SDL_VIDEODRIVER", c.driver);
        EXPECT_EQ(ErrorBox::BoxCanBeSeen(), c.seen)
            << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-") << " "
            << (c.driver ? c.driver : "-");
    }
}

}  // namespace
