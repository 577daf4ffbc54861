// The bot plays Gate run from the main menu's mode button: it passes gates, makes combos,
// survives three minutes on most seeds, and a seed replays the same run.
#include <gtest/gtest.h>

#include <string>

#include "sim/Simulator.h"

namespace {

std::string PlayGateRun(unsigned long long seed, double seconds) {
    nerivo::SimOptions o;
    o.autoplay = true;
    o.mode = "gaterun";
    o.seed = seed;
    o.seconds = seconds;
    nerivo::Simulator sim(o);
    std::string error;
    EXPECT_TRUE(sim.Init(error)) << error;
    EXPECT_TRUE(sim.Run(error)) << error;
    return sim.Summary();
}

int Number(const std::string& summary, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    auto at = summary.find(k);
    return at == std::string::npos ? -1 : std::stoi(summary.substr(at + k.size()));
}

TEST(GateRunAutoPlay, ThreeMinutesOnSeedsOneToFivePassGatesAndMakeCombos) {
    int manyGates = 0, combos = 0;
    for (unsigned long long seed = 1; seed <= 5; ++seed) {
        const std::string s = PlayGateRun(seed, 180);
        SCOPED_TRACE(s);
        EXPECT_NE(s.find("\"mode\":\"GateRun\""), std::string::npos);
        if (Number(s, "gatesPassed") >= 15) ++manyGates;
        if (Number(s, "bestCombo") >= 2) ++combos;
        // Each gate scores at least one point, a combo more.
        EXPECT_GE(Number(s, "totalScore"), Number(s, "gatesPassed"));
    }
    EXPECT_GE(manyGates, 4);
    EXPECT_GE(combos, 2);
}

TEST(GateRunAutoPlay, TheSameSeedGivesTheSameRun) {
    const std::string a = PlayGateRun(4, 60);
    EXPECT_EQ(a, PlayGateRun(4, 60));
    EXPECT_GT(Number(a, "gatesPassed"), 0) << a;
}

}  // namespace
