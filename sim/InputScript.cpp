/*
 * Turns the text of an input script into a list of commands, checked before any of them is played.
 * Load fetches the file's bytes and hands them to Parse, which splits each line into words, picks
 * the command by the first word and checks the count and range of the rest. The first bad line
 * stops the parse with its file name and line number.
 */
#include "sim/InputScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/SafeFile.h"

namespace nerivo {

namespace {
// The whole word must be one finite number. strtod stops at the first character it cannot use, so
// "1.5s" leaves end at the "s" and fails; errno catches values out of a double's range, and
// isfinite turns away "inf" and "nan", which strtod accepts. An empty word needs its own test,
// because end would then already be at the terminator.
bool Number(const std::string& s, double& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(out);
}

// A word of the script as an error message shows it: short, and printable on a terminal.
std::string Shown(const std::string& word) {
    constexpr size_t kMax = 32;
    std::string out;
    for (size_t i = 0; i < word.size() && i < kMax; ++i) {
        // Unsigned, so that bytes from 0x80 up compare as large values and become '?' instead of
        // passing as negative numbers.
        const unsigned char ch = static_cast<unsigned char>(word[i]);
        out += ch >= 0x20 && ch < 0x7f ? static_cast<char>(ch) : '?';
    }
    if (word.size() > kMax) out += "...";
    return out;
}
}  // namespace

// Commands from an earlier parse are dropped first. After a failure, out still holds the commands
// read before the bad line, so use it only when this returns true.
bool InputScript::Parse(const std::string& text, const std::string& file, InputScript& out,
                        std::string& error) {
    out.commands_.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        // The comment is cut before the words are split, so a '#' ends the line even inside a
        // word: "click A#B" names the control A.
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.resize(hash);
        std::istringstream words(raw);
        std::vector<std::string> w;
        for (std::string t; words >> t;) w.push_back(t);
        // Blank and comment lines give no command, but they have been counted, so line numbers
        // match the file.
        if (w.empty()) continue;
        // Returns false every time, so that a check can set the message and leave Parse in one
        // statement.
        auto fail = [&](const std::string& msg) {
            error = file + ":" + std::to_string(lineNo) + ": " + msg;
            return false;
        };
        ScriptCommand c;
        c.line = lineNo;
        const std::string& op = w[0];
        std::vector<double> nums;
        auto numbers = [&](size_t count, const char* form) {
            // The command itself is w[0], so "drag" with its five numbers makes six words.
            if (w.size() != count + 1) return fail(std::string("expected '") + form + "'");
            for (size_t i = 1; i < w.size(); ++i) {
                double d;
                if (!Number(w[i], d)) return fail("not a number: " + Shown(w[i]));
                nums.push_back(d);
            }
            return true;
        };
        // Both ends are allowed: 0 and 1 are the edges of the view.
        auto viewport = [&](double v) { return v >= 0 && v <= 1; };
        if (op == "wait") {
            c.kind = ScriptCommand::Kind::Wait;
            if (!numbers(1, "wait S")) return false;
            if (nums[0] < 0 || nums[0] > 1e6) return fail("wait needs 0 to 1000000 seconds");
            c.seconds = nums[0];
        } else if (op == "press" || op == "move") {
            c.kind = op == "press" ? ScriptCommand::Kind::Press : ScriptCommand::Kind::Move;
            if (!numbers(2, (op + " X Y").c_str())) return false;
            if (!viewport(nums[0]) || !viewport(nums[1]))
                return fail("X and Y must be from 0 to 1");
            c.x1 = static_cast<float>(nums[0]);
            c.y1 = static_cast<float>(nums[1]);
        } else if (op == "release") {
            c.kind = ScriptCommand::Kind::Release;
            if (w.size() != 1) return fail("expected 'release'");
        } else if (op == "drag") {
            c.kind = ScriptCommand::Kind::Drag;
            if (!numbers(5, "drag X1 Y1 X2 Y2 S")) return false;
            for (int i = 0; i < 4; ++i)
                if (!viewport(nums[static_cast<size_t>(i)]))
                    return fail("X and Y must be from 0 to 1");
            if (nums[4] < 0 || nums[4] > 1e6) return fail("drag needs 0 to 1000000 seconds");
            c.x1 = static_cast<float>(nums[0]);
            c.y1 = static_cast<float>(nums[1]);
            c.x2 = static_cast<float>(nums[2]);
            c.y2 = static_cast<float>(nums[3]);
            c.seconds = nums[4];
        } else if (op == "click") {
            c.kind = ScriptCommand::Kind::Click;
            if (w.size() != 2) return fail("expected 'click NAME'");
            c.name = w[1];
        } else if (op == "focus") {
            // The app's window gains or loses the input focus.
            c.kind = ScriptCommand::Kind::Focus;
            if (w.size() != 2 || (w[1] != "lost" && w[1] != "gained"))
                return fail("expected 'focus lost' or 'focus gained'");
            c.focused = w[1] == "gained";
        } else if (op == "back") {
            c.kind = ScriptCommand::Kind::Back;
            if (w.size() != 1) return fail("expected 'back'");
        } else if (op == "key") {
            // A key of the window's keyboard; Esc is the only one the game answers, as the
            // back button.
            c.kind = ScriptCommand::Kind::Back;
            // Either name gives the same Back command as a plain "back"; whoever plays the script
            // cannot tell them apart.
            if (w.size() != 2 || (w[1] != "escape" && w[1] != "back"))
                return fail("expected 'key escape' or 'key back'");
        } else if (op == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            if (w.size() != 1) return fail("expected 'quit'");
        } else {
            return fail("unknown command: " + Shown(op));
        }
        // Reached only by a line that passed all its checks.
        out.commands_.push_back(std::move(c));
    }
    return true;
}

bool InputScript::Load(const std::string& path, InputScript& out, std::string& error) {
    // The kind and the size are checked before anything is read: a device or a pipe (an
    // endless source), or a folder, is no script.
    const SafeFile::ReadResult file = SafeFile::Read(path, kMaxBytes);
    switch (file.status) {
        case SafeFile::ReadStatus::Ok:
            break;
        case SafeFile::ReadStatus::Missing:
            error = path + ": cannot open the script";
            return false;
        case SafeFile::ReadStatus::Failed:
        case SafeFile::ReadStatus::Unreadable:
            error = path + ": cannot read the script: " + file.error;
            return false;
    }
    // The path serves as the file name in Parse's messages.
    return Parse(std::string(file.bytes.begin(), file.bytes.end()), path, out, error);
}

}  // namespace nerivo
