/*
 * Bounds a template's appearances by its entries in each list, counting the repeated list once per
 * batch reached.
 */
#include "world/BatchDraws.h"

#include <algorithm>

namespace {
int CountIn(const BatchDraws::Templates& list, const engine::GameObject* t) {
    return static_cast<int>(std::count(list.begin(), list.end(), t));
}

// Batches of `size` that `draws` draws fill, the last one in part.
int Batches(int draws, size_t size) {
    if (size == 0 || draws <= 0) return 0;
    const int n = static_cast<int>(size);
    return (draws + n - 1) / n;
}
}  // namespace

int BatchDraws::InARow(const engine::GameObject* t, const Templates& first, const Templates& then,
                       int draws) {
    // The run may start on a batch's last draw, hence the extra one: 5 draws from a list of 3
    // touch 1 + Batches(4, 3) = 3 batches.
    const int n = CountIn(first, t) + CountIn(then, t) * (1 + Batches(draws - 1, then.size()));
    return std::clamp(n, 0, std::max(draws, 0));
}

int BatchDraws::AtTheStart(const engine::GameObject* t, const Templates& first,
                           const Templates& then, int draws) {
    const int past = draws - static_cast<int>(first.size());
    const int n = CountIn(first, t) + CountIn(then, t) * Batches(past, then.size());
    return std::clamp(n, 0, std::max(draws, 0));
}
