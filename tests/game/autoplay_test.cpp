// The bot plays the real game headless: it scores, and a seed replays the same run.
#include <gtest/gtest.h>

#include <string>

#include "sim/Simulator.h"

namespace {

std::string Play(unsigned long long seed, double seconds) {
    nerivo::SimOptions o;
    o.autoplay = true;
    o.seed = seed;
    o.seconds = seconds;
    nerivo::Simulator sim(o);
    std::string error;
    EXPECT_TRUE(sim.Init(error)) << error;
    EXPECT_TRUE(sim.Run(error)) << error;
    return sim.Summary();
}

int Score(const std::string& summary) {
    auto at = summary.find("\"score\":");
    return at == std::string::npos ? -1 : std::stoi(summary.substr(at + 8));
}

TEST(AutoPlay, TwoMinutesScoreAndTheSameSeedGivesTheSameRun) {
    std::string a = Play(7, 120), b = Play(7, 120);
    EXPECT_EQ(a, b);
    EXPECT_GT(Score(a), 0) << a;
    EXPECT_NE(a.find("\"mode\":\"Endless\""), std::string::npos);
}

}  // namespace
