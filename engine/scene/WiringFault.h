#pragma once
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Where a call came from: std::source_location where the library has it, the compiler's
// builtins otherwise (clang 14 with libstdc++ 12, which builds the fuzz targets, lacks it).
#if defined(__cpp_lib_source_location)
using SourceLocation = std::source_location;
#else
class SourceLocation {
public:
    static constexpr SourceLocation current(const char* file = __builtin_FILE(),
                                            const char* function = __builtin_FUNCTION(),
                                            unsigned line = __builtin_LINE()) noexcept {
        SourceLocation l;
        l.file_ = file;
        l.function_ = function;
        l.line_ = line;
        return l;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr unsigned line() const noexcept { return line_; }

private:
    const char* file_ = "";
    const char* function_ = "";
    unsigned line_ = 0;
};
#endif

// A mistake in how the scene is put together (a manager looked up before it exists, an
// operation called by a name nobody declared): never carried on from silently. Each fault is
// an error line in the log naming the caller; in Debug builds it then fails (aborts), so a
// test that trips over a wiring mistake stops there instead of passing on a half-built scene.
class WiringFault {
public:
    static void Report(std::string_view what, SourceLocation where = SourceLocation::current());

    // What happens after the log line; empty: the build's default (Debug aborts, Release
    // carries on). Returns the previous handler.
    using Handler = std::function<void(std::string_view line)>;
    static Handler SetHandler(Handler handler);
};

// Collects the wiring faults reported while it lives instead of failing (for tests that
// provoke one on purpose).
class WiringFaultCapture {
public:
    WiringFaultCapture();
    ~WiringFaultCapture();
    WiringFaultCapture(const WiringFaultCapture&) = delete;
    WiringFaultCapture& operator=(const WiringFaultCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    std::vector<std::string> lines_;
    WiringFault::Handler previous_;
};

}  // namespace engine
