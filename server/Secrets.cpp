/*
 * Makes ids and tokens out of kernel randomness and turns tokens into SHA-256 hex for storage and
 * comparison. Random bytes and digests pass through the same lowercase encoder, so two hashes can
 * be compared as plain text. Failures are thrown, and no state is kept between calls.
 */
#include "server/Secrets.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

namespace boards {

namespace {

std::string ToHex(const unsigned char* data, size_t size) {
    static constexpr char kDigits[] = "0123456789abcdef";
    // Each byte becomes two digits, high half first: 0xA7 gives 'a', then '7'.
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = kDigits[data[i] >> 4];
        out[2 * i + 1] = kDigits[data[i] & 0x0F];
    }
    return out;
}

constexpr size_t kPlayerIdBytes = 16;
constexpr size_t kTokenBytes = 32;

}  // namespace

std::string Secrets::RandomHex(size_t bytes) {
    std::vector<unsigned char> buffer(bytes);
    size_t filled = 0;
    // getrandom may return fewer bytes than asked, so the loop continues from `filled`; a call
    // interrupted by a signal is simply repeated.
    while (filled < bytes) {
        const ssize_t got = getrandom(buffer.data() + filled, bytes - filled, 0);
        if (got < 0) {
            if (errno == EINTR) continue;
            throw std::runtime_error("getrandom failed");
        }
        filled += static_cast<size_t>(got);
    }
    return ToHex(buffer.data(), bytes);
}

std::string Secrets::NewPlayerId() {
    return RandomHex(kPlayerIdBytes);
}

std::string Secrets::NewToken() {
    return RandomHex(kTokenBytes);
}

std::string Secrets::HashToken(std::string_view token) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(token.data(), token.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return ToHex(digest, length);
}

bool Secrets::ConstantTimeEquals(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp reads a.size() bytes from both sides, so the lengths must match first.
    if (a.size() != b.size()) return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace boards
