/*
 * Holds colour keys sorted by position and blends between neighbours. SetKeys does the clamping
 * and sorting that Evaluate's single forward scan relies on, and the constructor with keys goes
 * through it too.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine {

Gradient::Gradient(std::initializer_list<GradientKey> keys) {
    SetKeys(keys.begin(), static_cast<int>(keys.size()));
}

Gradient Gradient::Solid(Color c) {
    return Gradient{{c, 0.f}};
}
Gradient Gradient::Between(Color a, Color b) {
    return Gradient{{a, 0.f}, {b, 1.f}};
}

void Gradient::SetKeys(const GradientKey* keys, int count) {
    // Cutting comes before sorting: of ten keys the first eight as given stay, not the eight with
    // the lowest positions.
    count_ = std::clamp(count, 0, kMaxKeys);
    for (int i = 0; i < count_; ++i) {
        keys_[static_cast<size_t>(i)] = keys[i];
        float& p = keys_[static_cast<size_t>(i)].position;
        p = std::clamp(p == p ? p : 0.f, 0.f, 1.f);  // NaN becomes 0
    }
    // Stable, so two keys at one position keep the caller's order and make a hard step: with keys
    // at 0, 0.5, 0.5 and 1, t = 0.5 gives the first middle colour and anything just above starts
    // from the second.
    std::stable_sort(
        keys_.begin(), keys_.begin() + count_,
        [](const GradientKey& a, const GradientKey& b) { return a.position < b.position; });
}

Color Gradient::Evaluate(float t) const {
    if (count_ == 0) return Color::White();
    if (!(t == t)) t = 0;
    t = std::clamp(t, 0.f, 1.f);
    if (t <= keys_[0].position) return keys_[0].color;
    for (int i = 1; i < count_; ++i) {
        const GradientKey& b = keys_[static_cast<size_t>(i)];
        if (t <= b.position) {
            const GradientKey& a = keys_[static_cast<size_t>(i - 1)];
            float span = b.position - a.position;
            float k = span > 1e-6f ? (t - a.position) / span : 1.f;
            return Color::Lerp(a.color, b.color, k);
        }
    }
    return keys_[static_cast<size_t>(count_ - 1)].color;
}

bool Gradient::operator==(const Gradient& o) const {
    if (count_ != o.count_) return false;
    // Only the first count_ keys are compared; the slots behind them may hold leftovers of a
    // longer set.
    for (int i = 0; i < count_; ++i) {
        const auto& a = keys_[static_cast<size_t>(i)];
        const auto& b = o.keys_[static_cast<size_t>(i)];
        if (!(a.color == b.color) || a.position != b.position) return false;
    }
    return true;
}

}  // namespace engine
