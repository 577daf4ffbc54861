#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: plain lines, written to stderr when echo is on, and handed to every
// capture that is listening (tests assert exact lines through LogCapture).
class Log {
public:
    // Writes one line (without a trailing newline).
    static void Write(std::string_view line);
    // Writes a line the player should see even with echo off (the game runs silent, say):
    // it always reaches stderr, once.
    static void Notice(std::string_view line);
    // Turns printing to stderr on or off (off by default; the simulator's --log turns it on).
    static void SetEcho(bool on);
    static bool Echo();

    using Sink = std::function<void(std::string_view)>;
    // Adds a listener; returns an id for RemoveSink.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

// Collects every log line written while it lives.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    // How many captured lines equal the given text exactly.
    int Count(std::string_view line) const;
    bool Contains(std::string_view line) const { return Count(line) > 0; }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    int id_;
};

}  // namespace engine
