/*
 * Hands each line to stderr when echo is on and then to the sinks in the order they were added, on
 * the calling thread and under one lock that also guards the echo flag and the sink list. A
 * LogCapture is such a sink, copying lines until its destructor removes it by id.
 */
#include "engine/scene/Log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
// Lines may come from other threads (the save writer's): one lock keeps them whole. It is
// recursive so that a sink may itself write a line.
struct LogState {
    std::recursive_mutex mutex;
    bool echo = false;
    int nextId = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};
LogState& State() {
    static LogState s;
    return s;
}
}  // namespace

void Log::Write(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::Notice(std::string_view line) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    // With echo on, Write prints the line itself, so printing here as well would show it twice.
    if (!s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    Write(line);
}

void Log::SetEcho(bool on) {
    std::lock_guard lock(State().mutex);
    State().echo = on;
}
bool Log::Echo() {
    std::lock_guard lock(State().mutex);
    return State().echo;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.emplace_back(s.nextId, std::move(sink));
    // Ids count up and are not handed out again, so removing an old id leaves newer sinks alone.
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    std::lock_guard lock(State().mutex);
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

// lines_ is declared before id_, so it exists before the sink can receive a line.
LogCapture::LogCapture()
    : id_(Log::AddSink([this](std::string_view l) { lines_.emplace_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
