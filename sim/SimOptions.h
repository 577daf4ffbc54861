#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/WallClock.h"
#include "services/ScriptedAdSdk.h"

namespace nerivo {

// One frame to capture as a picture: at simulated time `time`, written to `file`.
struct ScreenshotRequest {
    double time = 0;
    std::string file;
};

// The simulator's command line.
struct SimOptions {
    double seconds = 5;
    int fps = 60;
    int refreshRate = 60;  // the simulated display's refresh rate in Hz
    unsigned long long seed = 1;
    std::string dataDir;  // empty: a fresh temporary folder
    std::optional<engine::LocalDateTime> date;
    std::string script;
    bool summary = false;
    bool log = false;
    bool autoplay = false;
    // The mode picked in the main menu through its buttons before the bot or the script plays
    // ("endless" or "gaterun"; "alternate": Endless first, then the bot takes the other mode
    // after every game over).
    std::string mode = "endless";
    // --monkey: random input events to send, checked chunk by chunk (0: no monkey).
    long long monkeyEvents = 0;
    // --rss-every: simulated seconds between two lines of resident memory (0: none).
    double rssEvery = 0;
    int screenWidth = 540, screenHeight = 960;
    std::vector<ScreenshotRequest> screenshots;
    std::string audioOut;
    // How the scripted ad service answers (--ads ready|none|fail|close).
    ScriptedAdSdk::Behaviour ads = ScriptedAdSdk::Behaviour::Ready;
    // --ads house: the desktop's house videos instead (drawn, closed by VideoCloseButton).
    bool houseVideos = false;
    // The game service: "local" (the embedded one in the data folder), "fail" (its sign-in
    // fails) or "none".
    // "local" (the embedded service in the data folder), "fail", "none", or the address of a
    // boards server ("http://HOST:PORT").
    std::string gameService = "local";
    bool boards = false;    // print the data folder's boards and exit
    std::string testScene;  // hidden: a known scene instead of the game (renderer checks)

    // Parses argv; on a bad command line returns false with a one-line message in error.
    static bool Parse(int argc, const char* const* argv, SimOptions& out, std::string& error);
    static const char* Usage();
};

}  // namespace nerivo
