// The seeded random source: bounds of whole and real ranges, reproducibility for a seed,
// evenness, and points inside the unit sphere.
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <vector>

#include "engine/scene/LooksRandom.h"
#include "engine/scene/Random.h"

namespace {

using engine::Random;

TEST(RandomRange, WholeNumbersStayBelowTheUpperBound) {
    struct Case {
        int lo, hi;
    };
    const Case cases[] = {{0, 1},
                          {0, 2},
                          {0, 3},
                          {-5, -2},
                          {-3, 3},
                          {10, 11},
                          {0, 100},
                          {-100, 0},
                          {INT_MIN, INT_MIN + 2},
                          {INT_MAX - 2, INT_MAX}};
    // With a fixed seed a failing draw comes back the same on the next run.
    Random::Seed(7);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.lo << ", " << c.hi << ")");
        std::map<int, int> seen;
        for (int i = 0; i < 2000; ++i) {
            int v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, c.lo);
            ASSERT_LT(v, c.hi);
            ++seen[v];
        }
        const long span = long(c.hi) - c.lo;
        // No row spans more than 100 values. In 2000 even draws one given value of 100 stays
        // unseen with a chance of 0.99^2000, about two in a billion.
        if (span <= 100) {
            EXPECT_EQ(long(seen.size()), span);  // every value comes up
            EXPECT_EQ(seen.begin()->first, c.lo);
            EXPECT_EQ(seen.rbegin()->first, c.hi - 1);
        }
    }
}

// A reversed whole range is not swapped: (9, 2) gives 9, while the real range further down draws
// between 5 and -5.
TEST(RandomRange, EmptyOrReversedWholeRangeGivesTheLowerBound) {
    Random::Seed(3);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(Random::Range(4, 4), 4);
        EXPECT_EQ(Random::Range(-7, -7), -7);
        EXPECT_EQ(Random::Range(9, 2), 9);
    }
}

TEST(RandomRange, FullIntRange) {
    Random::Seed(11);
    bool negative = false, positive = false;
    for (int i = 0; i < 200; ++i) {
        // This range holds 4294967295 values, more than an int can count, so a width worked out in
        // int would overflow.
        int v = Random::Range(INT_MIN, INT_MAX);
        EXPECT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomRange, WholeNumbersAreEven) {
    Random::Seed(5);
    int counts[6] = {};
    const int n = 60000;
    for (int i = 0; i < n; ++i) ++counts[Random::Range(0, 6)];
    // Each number is expected 10000 times and may miss by 500, over five standard deviations (one
    // is about 91).
    for (int c : counts) EXPECT_NEAR(c, n / 6, n / 6 * 0.05);
}

TEST(RandomRange, RealsStayBetweenTheBounds) {
    struct Case {
        float lo, hi;
    };
    const Case cases[] = {{0, 1},  {-1, 1},    {-10, -5},    {2.5f, 2.5f},
                          {5, -5}, {0, 1e-6f}, {-1e6f, 1e6f}};
    Random::Seed(9);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lo << " .. " << c.hi);
        // One row gives its bounds in reverse, so they are sorted before the draws are compared
        // with them.
        const float mn = std::min(c.lo, c.hi), mx = std::max(c.lo, c.hi);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            float v = Random::Range(c.lo, c.hi);
            ASSERT_GE(v, mn);
            ASSERT_LE(v, mx);
            sum += v;
        }
        // The mean may stray from the middle by 2% of the width: for -1 to 1, by 0.04. The added
        // 1e-9 keeps the tolerance above zero for the row whose bounds are equal.
        EXPECT_NEAR(sum / 5000, (double(mn) + mx) / 2, (double(mx) - mn) * 0.02 + 1e-9);
    }
    for (int i = 0; i < 1000; ++i) {
        float v = Random::Value();
        ASSERT_GE(v, 0.f);
        ASSERT_LE(v, 1.f);
    }
}

TEST(RandomRange, SameSeedSameSequenceOtherSeedAnother) {
    // Seeds on each call, so two calls with one seed must match whatever was drawn before. Mixing
    // three kinds of draw shows that they stay in step with each other too.
    auto draw = [](uint64_t seed) {
        Random::Seed(seed);
        std::vector<float> out;
        for (int i = 0; i < 50; ++i) {
            out.push_back(float(Random::Range(0, 1000)));
            out.push_back(Random::Range(-3.f, 3.f));
            engine::Vec3 p = Random::InsideUnitSphere();
            out.push_back(p.x);
        }
        return out;
    };
    EXPECT_EQ(draw(42), draw(42));
    EXPECT_NE(draw(42), draw(43));
    EXPECT_EQ(draw(0), draw(0));
    // Fixed for a seed on every machine: the first draws of seed 1 never change.
    Random::Seed(1);
    // Declarators are initialised from left to right, so a is the first draw and b the second.
    const uint64_t a = Random::Next(), b = Random::Next();
    Random::Seed(1);
    EXPECT_EQ(Random::Next(), a);
    EXPECT_EQ(Random::Next(), b);
    EXPECT_NE(a, b);
}

TEST(RandomRange, InsideUnitSphere) {
    Random::Seed(13);
    double sx = 0, sy = 0, sz = 0;
    bool far = false;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
        engine::Vec3 p = Random::InsideUnitSphere();
        ASSERT_LE(p.SqrLength(), 1.f);
        sx += p.x;
        sy += p.y;
        sz += p.z;
        // A squared length above 0.9 is a radius above about 0.95, where some 15% of evenly spread
        // points fall.
        far |= p.SqrLength() > 0.9f;
    }
    // Points spread evenly average out at the centre; 0.02 is about six standard deviations of the
    // mean for 20000 draws.
    EXPECT_NEAR(sx / n, 0, 0.02);
    EXPECT_NEAR(sy / n, 0, 0.02);
    EXPECT_NEAR(sz / n, 0, 0.02);
    EXPECT_TRUE(far);  // it fills the ball, not just its middle
}

TEST(RandomRange, TheLooksStreamIsApartFromTheGameplayStream) {
    // Looks draws never move the gameplay sequence, and one seed gives the two streams
    // different sequences (otherwise a looks draw would mirror a gameplay draw).
    Random::Seed(21);
    std::vector<uint64_t> gameplay;
    for (int i = 0; i < 8; ++i) gameplay.push_back(Random::Next());

    Random::Seed(21);
    engine::LooksRandom::Seed(21);
    std::vector<uint64_t> interleaved;
    for (int i = 0; i < 8; ++i) {
        // The looks draws grow from none to seven a round, besides the sphere point, so a shared
        // state would shift the gameplay numbers by a different amount each time.
        for (int k = 0; k < i; ++k) engine::LooksRandom::Range(0.f, 1.f);
        engine::LooksRandom::InsideUnitSphere();
        interleaved.push_back(Random::Next());
    }
    EXPECT_EQ(interleaved, gameplay);

    // Starts the looks stream over, so that its first eight numbers are set against the first
    // eight gameplay numbers of the same seed.
    engine::LooksRandom::Seed(21);
    std::vector<uint64_t> looks;
    for (int i = 0; i < 8; ++i) looks.push_back(engine::LooksRandom::Next());
    EXPECT_NE(looks, gameplay);
}

}  // namespace
