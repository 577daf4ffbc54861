/*
 * Turns the command line into a ServerOptions value, or into one error message at the first
 * argument that does not fit. Parse starts from the defaults and walks the arguments once, handing
 * each value to a small parser that checks its form and range. Whether the options fit together is
 * judged only after the walk, so their order does not matter.
 */
#include "server/ServerOptions.h"

#include <charconv>
#include <cstring>

#include "server/TextRules.h"

namespace boards {

namespace {

// The game's four boards: best Endless score, turtles saved, best Gate-run score, challenge level.
const std::vector<std::string> kDefaultBoards = {"nerivo.highscore", "nerivo.turtles",
                                                 "nerivo.gaterun", "nerivo.challengelevel"};
constexpr int kMaxThreads = 1024;
constexpr size_t kMaxBoardIdLength = 64;

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "80x" fails the `end` test, and empty text fails with an error code. `out` is written only on
// success, so a default survives a failed parse.
bool ParseInt(std::string_view text, int lo, int hi, int& out) {
    int v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// "HOST:PORT" with a port from 0 (any free one) to 65535.
bool ParseHostPort(const std::string& text, std::string& host, int& port) {
    // The last colon separates the port, so a host may contain colons itself: "::1:80" gives "::1"
    // and 80.
    const size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    return ParseInt(std::string_view(text).substr(colon + 1), 0, 65535, port);
}

// "R" or "R:B" requests per second and burst; R = 0 turns the limit off.
bool ParseRate(const std::string& text, RateLimiter::Settings& out) {
    const size_t colon = text.find(':');
    int rate = 0, burst = 0;
    // Without a colon, substr(0, npos) takes the whole text. "5" gives rate 5 and burst 10, while
    // "5:20" gives burst 20; a burst that is written out must be at least 1.
    if (!ParseInt(std::string_view(text).substr(0, colon), 0, 1000000, rate)) return false;
    burst = rate * 2;
    if (colon != std::string::npos &&
        !ParseInt(std::string_view(text).substr(colon + 1), 1, 1000000, burst))
        return false;
    out = RateLimiter::Settings{static_cast<double>(rate), static_cast<double>(burst)};
    return true;
}

// The allowed characters exclude the comma that separates ids in --boards, and the colon and
// braces that surround an id in the Redis keys.
bool IsBoardId(const std::string& id) {
    if (id.empty() || id.size() > kMaxBoardIdLength) return false;
    for (char c : id) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') ||
                        (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || c == '.';
        if (!ok) return false;
    }
    return true;
}

}  // namespace

const char* ServerOptions::Usage() {
    return "usage: nerivo-boards [--listen ADDR:PORT] (--sqlite FILE | --redis HOST:PORT)\n"
           "                     [--boards ID,ID,...] [--threads N]\n"
           "                     [--rate-address R[:BURST]] [--rate-player R[:BURST]]\n";
}

std::optional<ServerOptions> ServerOptions::Parse(int argc, const char* const* argv,
                                                  std::string& error) {
    ServerOptions o;
    o.api.boardIds = kDefaultBoards;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Advances `i`, so the loop does not read the value again as an option.
        const auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        const char* v = value();
        if (v == nullptr) {
            error = arg + " needs a value";
            return std::nullopt;
        }
        const std::string text = v;
        if (arg == "--listen") {
            if (!ParseHostPort(text, o.host, o.port)) {
                error = "--listen wants ADDR:PORT, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--sqlite") {
            o.sqlitePath = text;
        } else if (arg == "--redis") {
            if (!ParseHostPort(text, o.redisHost, o.redisPort) || o.redisPort == 0) {
                error = "--redis wants HOST:PORT, not '" + text + "'";
                return std::nullopt;
            }
        } else if (arg == "--threads") {
            if (!ParseInt(text, 1, kMaxThreads, o.threads)) {
                error = "--threads wants a number from 1 to 1024";
                return std::nullopt;
            }
        } else if (arg == "--rate-address" || arg == "--rate-player") {
            auto& target = arg == "--rate-address" ? o.api.perAddress : o.api.perPlayer;
            if (!ParseRate(text, target)) {
                error = arg + " wants R or R:BURST requests per second";
                return std::nullopt;
            }
        } else if (arg == "--boards") {
            // The list replaces the default boards instead of adding to them.
            o.api.boardIds.clear();
            size_t start = 0;
            // `<=` lets an empty last piece be seen: in "a," the second piece starts at 2, the
            // text's size, and is refused as an empty id. After the last piece `start` is size +
            // 1, which ends the loop.
            while (start <= text.size()) {
                size_t end = text.find(',', start);
                if (end == std::string::npos) end = text.size();
                const std::string id = text.substr(start, end - start);
                if (!IsBoardId(id)) {
                    error =
                        "--boards wants ids of letters, digits, '.', '_' and '-', not '" + id + "'";
                    return std::nullopt;
                }
                o.api.boardIds.push_back(id);
                start = end + 1;
            }
        } else {
            error = "unknown option " + arg;
            return std::nullopt;
        }
    }
    // The two emptiness tests are equal when both stores are given or neither is; a request for
    // help needs no store.
    if (!o.help && o.sqlitePath.empty() == o.redisHost.empty()) {
        error = "give exactly one of --sqlite FILE and --redis HOST:PORT";
        return std::nullopt;
    }
    return o;
}

}  // namespace boards
