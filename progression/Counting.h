#pragma once

#include <cstdint>
#include <limits>

namespace nerivo {

// a + b held within the 32-bit range: stored totals and progress values stop at the limits
// instead of wrapping.
inline std::int32_t AddClamped(std::int32_t a, std::int64_t b) {
    constexpr std::int64_t lo = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t hi = std::numeric_limits<std::int32_t>::max();
    std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(sum < lo ? lo : (sum > hi ? hi : sum));
}

// a + b held within the 64-bit range (the total score).
inline std::int64_t AddClamped64(std::int64_t a, std::int64_t b) {
    std::int64_t sum = 0;
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    return b > 0 ? std::numeric_limits<std::int64_t>::max()
                 : std::numeric_limits<std::int64_t>::min();
}

}  // namespace nerivo
