#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/RandomStream.h"

namespace engine {

// The gameplay stream: everything that changes which game a seed plays draws from it (level
// generation, creatures, hazards, challenge draws, gate placement). Cosmetic draws use
// `LooksRandom`, so a build that changes only looks or sounds replays the same runs.
class Random {
public:
    static void Seed(uint64_t seed) { Stream().Seed(seed); }
    // A whole number from lo up to hi - 1; lo when hi <= lo.
    static int Range(int lo, int hi) { return Stream().Range(lo, hi); }
    // A real number between lo and hi (both included).
    static float Range(float lo, float hi) { return Stream().Range(lo, hi); }
    // A real number in [0, 1].
    static float Value() { return Stream().Value(); }
    // A point inside the unit sphere (rejection sampling).
    static Vec3 InsideUnitSphere() { return Stream().InsideUnitSphere(); }
    // The next raw 64-bit draw.
    static uint64_t Next() { return Stream().Next(); }

    static RandomStream& Stream();
};

}  // namespace engine
