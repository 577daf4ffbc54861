#pragma once
#include <cstdint>

#include "engine/math/Vec3.h"

namespace engine {

// One seedable sequence of uniform draws, reproducible for a seed on every platform (no
// standard-library distributions are used). `Random` and `LooksRandom` each own one.
class RandomStream {
public:
    void Seed(uint64_t seed);
    // A whole number from lo up to hi - 1; lo when hi <= lo.
    int Range(int lo, int hi);
    // A real number between lo and hi (both included).
    float Range(float lo, float hi);
    // A real number in [0, 1].
    float Value();
    // A point inside the unit sphere (rejection sampling).
    Vec3 InsideUnitSphere();
    // The next raw 64-bit draw.
    uint64_t Next();

private:
    // xoshiro256** state, filled through splitmix64.
    uint64_t state_[4] = {0x9E3779B97F4A7C15ull, 0xBF58476D1CE4E5B9ull, 0x94D049BB133111EBull, 1};
};

}  // namespace engine
