#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"

namespace engine {

// The one seedable random source of the game. Draws are uniform and reproducible
// for a seed on every platform (no standard-library distributions are used).
class Random {
public:
    static void Seed(uint64_t seed);
    // A whole number from lo up to hi - 1; lo when hi <= lo.
    static int Range(int lo, int hi);
    // A real number between lo and hi (both included).
    static float Range(float lo, float hi);
    // A real number in [0, 1].
    static float Value();
    // A point inside the unit sphere (rejection sampling).
    static Vec3 InsideUnitSphere();
    // The next raw 64-bit draw.
    static uint64_t Next();
};

}  // namespace engine
