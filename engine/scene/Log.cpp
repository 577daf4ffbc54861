#include "engine/scene/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
struct LogState {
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
    if (s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::Notice(std::string_view line) {
    auto& s = State();
    if (!s.echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    Write(line);
}

void Log::SetEcho(bool on) {
    State().echo = on;
}
bool Log::Echo() {
    return State().echo;
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    s.sinks.emplace_back(s.nextId, std::move(sink));
    return s.nextId++;
}

void Log::RemoveSink(int id) {
    auto& v = State().sinks;
    v.erase(std::remove_if(v.begin(), v.end(), [id](auto& p) { return p.first == id; }), v.end());
}

LogCapture::LogCapture()
    : id_(Log::AddSink([this](std::string_view l) { lines_.emplace_back(l); })) {}
LogCapture::~LogCapture() {
    Log::RemoveSink(id_);
}

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count(lines_.begin(), lines_.end(), line));
}

}  // namespace engine
