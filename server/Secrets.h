#pragma once
#include <string>
#include <string_view>

namespace boards {

// Player ids, tokens and how tokens are kept: only a SHA-256 of a token is ever stored, and a
// presented token is compared with it in constant time. Randomness comes from the kernel.
class Secrets {
public:
    // `bytes` random bytes from getrandom(2), as lowercase hex.
    static std::string RandomHex(size_t bytes);
    // A new player id: 128 random bits, 32 hex digits.
    static std::string NewPlayerId();
    // A new token: 256 random bits, 64 hex digits.
    static std::string NewToken();
    // The SHA-256 of a token, as 64 hex digits.
    static std::string HashToken(std::string_view token);
    // Equal contents, in time that depends only on the lengths.
    static bool ConstantTimeEquals(std::string_view a, std::string_view b);
};

}  // namespace boards
