/*
 * Turns the command line into a SimOptions, one pass from left to right, and stops at the first
 * bad option with a one-line message. Numbers go through two strict helpers that accept a value
 * only when the whole text is used up and in range. Fields of options that are not given keep
 * their defaults. A failed parse can leave earlier options, and even the refused number, in the
 * result, so callers should use it only after true.
 */
#include "sim/SimOptions.h"

#include "engine/net/HttpClient.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace nerivo {

namespace {
// strtod stops quietly at the first character it cannot use, so the end pointer must sit on the
// terminator: "1.5x" is refused. errno is cleared first because strtod sets it on a range error
// but does not reset it on success. The finite check refuses "inf" and "nan", which strtod
// accepts. The output is written even when the result is false.
bool ToDouble(const char* s, double& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s, &end);
    return errno == 0 && end && *end == '\0' && std::isfinite(out);
}

bool ToLong(const char* s, long long lo, long long hi, long long& out) {
    if (!s || !*s) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoll(s, &end, 10);
    return errno == 0 && end && *end == '\0' && out >= lo && out <= hi;
}
}  // namespace

const char* SimOptions::Usage() {
    return "usage: nerivo-sim [--seconds S] [--fps N] [--refresh-rate HZ] [--seed N]\n"
           "                  [--data-dir DIR] [--date YYYY-MM-DDTHH:MM] [--script FILE]\n"
           "                  [--summary] [--log]\n"
           "                  [--autoplay] [--mode endless|gaterun|alternate] [--monkey N]\n"
           "                  [--rss-every S]\n"
           "                  [--screen WxH] [--screenshot T:FILE]... [--audio-out FILE.wav]\n"
           "                  [--ads ready|none|fail|close|house] [--game-service "
           "local|fail|none|URL] [--boards]";
}

bool SimOptions::Parse(int argc, const char* const* argv, SimOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Moves the loop index past the value, so the loop does not read it as an option. Whatever
        // comes next is taken, even text that looks like an option: in "--seed --log" the seed's
        // value is "--log", which ToLong then refuses.
        auto value = [&](const char*& v) {
            if (i + 1 >= argc) {
                error = "option " + a + " needs a value";
                return false;
            }
            v = argv[++i];
            return true;
        };
        const char* v = nullptr;
        if (a == "--summary") {
            o.summary = true;
        } else if (a == "--log") {
            o.log = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--boards") {
            o.boards = true;
        } else if (a == "--mode") {
            if (!value(v)) return false;
            std::string mode = v;
            if (mode != "endless" && mode != "gaterun" && mode != "alternate") {
                error = "--mode: not one of endless, gaterun, alternate: " + mode;
                return false;
            }
            o.mode = mode;
        } else if (a == "--game-service") {
            if (!value(v)) return false;
            std::string kind = v;
            if (kind != "local" && kind != "fail" && kind != "none" &&
                !engine::HttpClient::IsServerUrl(kind)) {
                error =
                    "--game-service: not one of local, fail, none or an http(s)://HOST:PORT "
                    "address: " +
                    kind;
                return false;
            }
            o.gameService = kind;
        } else if (a == "--seconds") {
            if (!value(v)) return false;
            // The upper bound also keeps the frame count small: 1000000 seconds at the highest
            // rate of 1000 frames gives 1000000000 frames, which still fits a 32-bit long.
            if (!ToDouble(v, o.seconds) || o.seconds < 0 || o.seconds > 1e6) {
                error = std::string("--seconds: not a number of seconds from 0 to 1000000: ") + v;
                return false;
            }
        } else if (a == "--fps") {
            long long n;
            if (!value(v)) return false;
            if (!ToLong(v, 1, 1000, n)) {
                error = std::string("--fps: not a whole number from 1 to 1000: ") + v;
                return false;
            }
            o.fps = static_cast<int>(n);
        } else if (a == "--refresh-rate") {
            long long n;
            if (!value(v)) return false;
            if (!ToLong(v, 1, 1000, n)) {
                error =
                    std::string("--refresh-rate: not a whole number of Hz from 1 to 1000: ") + v;
                return false;
            }
            o.refreshRate = static_cast<int>(n);
        } else if (a == "--monkey") {
            if (!value(v)) return false;
            if (!ToLong(v, 1, 1000000000000LL, o.monkeyEvents)) {
                error = std::string("--monkey: not a whole number of events from 1: ") + v;
                return false;
            }
        } else if (a == "--rss-every") {
            if (!value(v)) return false;
            if (!ToDouble(v, o.rssEvery) || o.rssEvery <= 0) {
                error = std::string("--rss-every: not a number of seconds above 0: ") + v;
                return false;
            }
        } else if (a == "--seed") {
            long long n;
            if (!value(v)) return false;
            // The upper bound is the largest long long, so the cast to unsigned below keeps the
            // value. Larger unsigned seeds are refused.
            if (!ToLong(v, 0, 9223372036854775807LL, n)) {
                error = std::string("--seed: not a whole number of 0 or more: ") + v;
                return false;
            }
            o.seed = static_cast<unsigned long long>(n);
        } else if (a == "--data-dir") {
            if (!value(v)) return false;
            if (!*v) {
                error = "--data-dir: empty folder name";
                return false;
            }
            o.dataDir = v;
        } else if (a == "--date") {
            if (!value(v)) return false;
            engine::LocalDateTime d;
            // Parsed into a local first, so the optional date is set only when the text was valid.
            if (!engine::WallClock::Parse(v, d)) {
                error = std::string("--date: not a date-time of the form YYYY-MM-DDTHH:MM: ") + v;
                return false;
            }
            o.date = d;
        } else if (a == "--script") {
            if (!value(v)) return false;
            o.script = v;
        } else if (a == "--screen") {
            if (!value(v)) return false;
            int w = 0, h = 0;
            char tail;
            // The trailing %c catches leftovers: "540x960" fills two fields and passes, while
            // "540x960p" fills three and is refused. Each side must lie from 16 to 8192.
            if (std::sscanf(v, "%dx%d%c", &w, &h, &tail) != 2 || w < 16 || h < 16 || w > 8192 ||
                h > 8192) {
                error = std::string("--screen: not a size WxH from 16 to 8192: ") + v;
                return false;
            }
            o.screenWidth = w;
            o.screenHeight = h;
        } else if (a == "--screenshot") {
            if (!value(v)) return false;
            // The first colon splits time from file, so "2.5:out.png" asks for out.png at 2.5
            // seconds and a file name may itself hold colons. An empty file name, or a time that
            // is negative or not a number, is refused.
            const char* colon = std::strchr(v, ':');
            double t;
            if (!colon || colon[1] == '\0' ||
                !ToDouble(std::string(v, static_cast<size_t>(colon - v)).c_str(), t) || t < 0) {
                error = std::string("--screenshot: expected T:FILE with T in seconds: ") + v;
                return false;
            }
            // Repeated --screenshot options add up, where repeating another value option replaces
            // its earlier value. The order here is the command line's; SimRenderer sorts by time.
            o.screenshots.push_back({t, colon + 1});
        } else if (a == "--test-scene") {
            if (!value(v)) return false;
            o.testScene = v;
        } else if (a == "--ads") {
            if (!value(v)) return false;
            // "house" is tested first because it picks another ad service and leaves the scripted
            // behaviour unchanged. A later --ads with another value clears the flag again, so the
            // last one wins.
            o.houseVideos = std::string_view(v) == "house";
            if (!o.houseVideos && !ScriptedAdSdk::ParseBehaviour(v, o.ads)) {
                error = std::string("--ads: not one of ready, none, fail, close, house: ") + v;
                return false;
            }
        } else if (a == "--audio-out") {
            if (!value(v)) return false;
            o.audioOut = v;
        } else {
            error = "unknown option: " + a;
            return false;
        }
    }
    // Checked after the loop, so the conflict is found whichever order the options came in.
    if (o.monkeyEvents > 0 && (o.autoplay || !o.script.empty())) {
        error = "--monkey: plays alone, not with --autoplay or --script";
        return false;
    }
    return true;
}

}  // namespace nerivo
