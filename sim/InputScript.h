#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace nerivo {

// One command of an input script. Coordinates are viewport units (0..1, origin bottom-left).
struct ScriptCommand {
    enum class Kind { Wait, Press, Move, Release, Drag, Click, Focus, Back, Quit };
    Kind kind = Kind::Wait;
    int line = 0;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    double seconds = 0;
    std::string name;
    bool focused = false;  // focus: gained (true) or lost
};

// A parsed input script: one command a line, '#' starts a comment.
class InputScript {
public:
    // Parses the text; on a bad line returns false with "FILE:LINE: message" in error.
    static bool Parse(const std::string& text, const std::string& fileName, InputScript& out,
                      std::string& error);
    // Reads a script file: a regular file of at most kMaxBytes.
    static bool Load(const std::string& path, InputScript& out, std::string& error);
    static constexpr size_t kMaxBytes = 16u << 20;

    const std::vector<ScriptCommand>& Commands() const { return commands_; }

private:
    std::vector<ScriptCommand> commands_;
};

}  // namespace nerivo
