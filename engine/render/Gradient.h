#pragma once
#include <array>
#include <initializer_list>

#include "engine/math/Color.h"

namespace engine {

// One key of a colour gradient: a colour (with alpha) at a position from 0 to 1.
struct GradientKey {
    Color color;
    float position = 0;
};

// A colour gradient of up to kMaxKeys keys, evaluated by linear interpolation between the
// keys (before the first key: its colour; after the last: its colour). Fixed size, so
// copying one never allocates.
class Gradient {
public:
    static constexpr int kMaxKeys = 8;

    Gradient() = default;
    // Keys in any order; positions are clamped to 0..1 and sorted; extra keys are dropped.
    Gradient(std::initializer_list<GradientKey> keys);
    // A gradient of one colour.
    static Gradient Solid(Color c);
    // Two colours from 0 to 1.
    static Gradient Between(Color a, Color b);

    // Replaces the keys (as the constructor).
    void SetKeys(const GradientKey* keys, int count);
    int KeyCount() const { return count_; }
    const GradientKey& Key(int i) const { return keys_[static_cast<size_t>(i)]; }
    // The colour at t (0..1, clamped). A gradient without keys is white.
    Color Evaluate(float t) const;
    bool operator==(const Gradient& o) const;

private:
    std::array<GradientKey, kMaxKeys> keys_{};
    int count_ = 0;
};

}  // namespace engine
