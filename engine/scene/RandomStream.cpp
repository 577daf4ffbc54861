/*
 * Expands a 64-bit seed into four state words and derives every draw from them through Next, so
 * the same calls in the same order repeat the same values.
 */
#include "engine/scene/RandomStream.h"

namespace engine {

namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}
}  // namespace

void RandomStream::Seed(uint64_t seed) {
    for (auto& s : state_) s = SplitMix(seed);
}

uint64_t RandomStream::Next() {
    uint64_t* s = state_;
    uint64_t result = Rotl(s[1] * 5, 7) * 9;
    uint64_t t = s[1] << 17;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 45);
    return result;
}

int RandomStream::Range(int lo, int hi) {
    if (hi <= lo) return lo;
    // Widened before subtracting because hi - lo can overflow an int, as with -2000000000 and
    // 2000000000.
    uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo);
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = Next();
    while (r >= limit);
    return static_cast<int>(lo + static_cast<int64_t>(r % span));
}

float RandomStream::Value() {
    // The top 24 bits give 0 to 16777215, which a float holds exactly, so both 0 and 1 can occur.
    return static_cast<float>(Next() >> 40) / 16777215.f;
}

float RandomStream::Range(float lo, float hi) {
    return lo + (hi - lo) * Value();
}

Vec3 RandomStream::InsideUnitSphere() {
    for (;;) {
        // Braces evaluate the three draws left to right, which keeps the point the same across
        // compilers.
        Vec3 p{Range(-1.f, 1.f), Range(-1.f, 1.f), Range(-1.f, 1.f)};
        if (p.SqrLength() <= 1.f) return p;
    }
}

}  // namespace engine
