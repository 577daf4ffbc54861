/*
 * Evaluates colour gradients at chosen positions and compares each channel within 1e-4. One test
 * runs through a table of positions before, on, between and after the keys. The other covers an
 * empty gradient, a solid one, two keys at one position, positions outside 0..1 and too many keys.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/render/Gradient.h"

using namespace engine;

namespace {

void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
    EXPECT_NEAR(a.a, b.a, 1e-4f);
}

TEST(RenderGradient, EvaluatesBetweenKeysAndHoldsBeyondThem) {
    // Keys given out of order.
    Gradient g{{Color(0, 0, 1), 0.8f}, {Color(1, 0, 0), 0.2f}, {Color(0, 1, 0), 0.5f}};
    struct Case {
        float t;
        Color expected;
    };
    // 0.35 lies halfway from red at 0.2 to green at 0.5, so both channels are 0.5. NaN is expected
    // to give the first key's colour.
    const Case cases[] = {
        {-1.f, Color(1, 0, 0)}, {0.f, Color(1, 0, 0)},
        {0.2f, Color(1, 0, 0)}, {0.35f, Color(0.5f, 0.5f, 0)},
        {0.5f, Color(0, 1, 0)}, {0.65f, Color(0, 0.5f, 0.5f)},
        {0.8f, Color(0, 0, 1)}, {1.f, Color(0, 0, 1)},
        {7.f, Color(0, 0, 1)},  {std::numeric_limits<float>::quiet_NaN(), Color(1, 0, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        ExpectColor(g.Evaluate(c.t), c.expected);
    }
}

TEST(RenderGradient, EdgeCasesOfKeys) {
    ExpectColor(Gradient{}.Evaluate(0.3f), Color::White());
    ExpectColor(Gradient::Solid(Color(0.2f, 0.3f, 0.4f)).Evaluate(0.9f), Color(0.2f, 0.3f, 0.4f));
    // Two keys at one position: a hard step.
    Gradient step{{Color(1, 0, 0), 0.5f}, {Color(0, 0, 1), 0.5f}};
    ExpectColor(step.Evaluate(0.49f), Color(1, 0, 0));
    ExpectColor(step.Evaluate(0.51f), Color(0, 0, 1));
    // Positions outside 0..1 are clamped; keys beyond the capacity are dropped.
    Gradient clamped{{Color(1, 0, 0), -3.f}, {Color(0, 0, 1), 9.f}};
    EXPECT_EQ(clamped.Key(0).position, 0.f);
    EXPECT_EQ(clamped.Key(1).position, 1.f);
    GradientKey many[12];
    // Twelve keys at i / 11 span 0..1 exactly, so the count alone, not the clamping of positions,
    // is under test.
    for (int i = 0; i < 12; ++i) many[i] = {Color(1, 1, 1), static_cast<float>(i) / 11.f};
    Gradient g;
    g.SetKeys(many, 12);
    EXPECT_EQ(g.KeyCount(), Gradient::kMaxKeys);
}

}  // namespace
