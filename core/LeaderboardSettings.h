#pragma once

// The ids of the game service's four leaderboards: settings of the build (CMake cache
// variables), issued by the service the build talks to. GameManager starts from these.
struct LeaderboardSettings {
    static constexpr const char* kHighscore = NERIVO_HIGHSCORE_BOARD;
    static constexpr const char* kTurtles = NERIVO_TURTLES_BOARD;
    static constexpr const char* kGateRun = NERIVO_GATERUN_BOARD;
    static constexpr const char* kChallengeLevel = NERIVO_CHALLENGELEVEL_BOARD;
};
