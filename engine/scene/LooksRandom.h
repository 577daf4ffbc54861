#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"
#include "engine/scene/RandomStream.h"

namespace engine {

// The cosmetic stream: particles, camera shake, synthesized variation, the looks of creatures.
// Nothing that changes the course of a run may draw from it; it is seeded from the run's seed
// apart from `Random`, so the two never share a sequence.
class LooksRandom {
public:
    static void Seed(uint64_t seed) { Stream().Seed(seed ^ kSalt); }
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

private:
    // Keeps the looks sequence of a seed apart from the gameplay sequence of the same seed.
    static constexpr uint64_t kSalt = 0x6C6F6F6B73ull;  // "looks"
};

}  // namespace engine
