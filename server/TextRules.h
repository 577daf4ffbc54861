#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace boards {

// The checks every identifier and name from a client goes through before it reaches a store.
class TextRules {
public:
    static constexpr size_t kMaxNameCodePoints = 24;
    static constexpr size_t kPlayerIdHexDigits = 32;
    static constexpr size_t kTokenHexDigits = 64;

    // A display name: 1 to 24 code points of valid UTF-8 (no overlong forms, no surrogates),
    // no control characters (C0, DEL, C1), not only blanks.
    static bool IsValidName(std::string_view name);
    // Exactly `digits` lowercase hexadecimal digits.
    static bool IsLowerHex(std::string_view text, size_t digits);
    // "YYYY-MM-DD" of a UTC day for a Unix time in seconds.
    static std::string UtcDay(int64_t unixSeconds);
};

}  // namespace boards
