/*
 * Turns a wiring mistake into one log line, then passes that line to the installed handler or,
 * when there is none and NDEBUG is not defined, aborts. Report and SetHandler share a single
 * handler slot, which a capture takes over for its lifetime, so nested captures must end in
 * reverse order.
 */
#include "engine/scene/WiringFault.h"

#include <cstdio>
#include <cstdlib>

#include "engine/scene/Log.h"

namespace engine {

namespace {
WiringFault::Handler& CurrentHandler() {
    static WiringFault::Handler handler;
    return handler;
}
}  // namespace

void WiringFault::Report(std::string_view what, SourceLocation where) {
    std::string line = "[Wiring] error: ";
    line += what;
    line += " (in ";
    line += where.function_name();
    line += " at ";
    line += where.file_name();
    line += ':';
    line += std::to_string(where.line());
    line += ')';
    Log::Write(line);
    if (const Handler& handler = CurrentHandler()) {
        handler(line);
        return;
    }
#ifndef NDEBUG
    // Said on stderr whatever the log's echo, so the failing test shows why it stopped.
    if (!Log::Echo()) std::fprintf(stderr, "%s\n", line.c_str());
    std::abort();
#endif
}

WiringFault::Handler WiringFault::SetHandler(Handler handler) {
    Handler previous = std::move(CurrentHandler());
    CurrentHandler() = std::move(handler);
    return previous;
}

// lines_ is declared before previous_, so it already exists when the handler that appends to it is
// installed.
WiringFaultCapture::WiringFaultCapture()
    : previous_(
          WiringFault::SetHandler([this](std::string_view line) { lines_.emplace_back(line); })) {}

WiringFaultCapture::~WiringFaultCapture() {
    WiringFault::SetHandler(std::move(previous_));
}

}  // namespace engine
