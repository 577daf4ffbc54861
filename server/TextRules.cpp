/*
 * Checks text and formats days without keeping state. IsValidName walks the bytes through
 * NextCodePoint, which turns one UTF-8 sequence at a time into a number, and stops at the first
 * code point that breaks a rule. The other two functions stand alone.
 */
#include "server/TextRules.h"

#include <ctime>

namespace boards {

namespace {

// Decodes one code point at `i`, advancing it; -1 for anything that is not valid UTF-8.
int32_t NextCodePoint(std::string_view s, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    int32_t cp = 0;
    int32_t minimum = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return -1;
    }
    // The last byte of the sequence must exist: a three-byte lead at index 3 of a 5-byte text
    // gives 3 + 2 >= 5 and is refused before anything is read past the end.
    if (i + static_cast<size_t>(extra) >= s.size()) return -1;
    for (int k = 1; k <= extra; ++k) {
        const unsigned char c = byte(i + static_cast<size_t>(k));
        if ((c & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (c & 0x3F);
    }
    // The minimum catches overlong forms: C0 80 decodes to 0, below 0x80.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

bool IsControl(int32_t cp) {
    return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F);
}

bool IsBlank(int32_t cp) {
    return cp == ' ' || cp == 0xA0 || (cp >= 0x2000 && cp <= 0x200B) || cp == 0x3000;
}

}  // namespace

bool TextRules::IsValidName(std::string_view name) {
    size_t count = 0;
    bool visible = false;
    size_t i = 0;
    while (i < name.size()) {
        const int32_t cp = NextCodePoint(name, i);
        if (cp < 0 || IsControl(cp)) return false;
        // Counts code points, not bytes, so 24 three-byte characters (72 bytes) still pass.
        if (++count > kMaxNameCodePoints) return false;
        if (!IsBlank(cp)) visible = true;
    }
    return count > 0 && visible;
}

bool TextRules::IsLowerHex(std::string_view text, size_t digits) {
    if (text.size() != digits) return false;
    for (char c : text) {
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    }
    return true;
}

std::string TextRules::UtcDay(int64_t unixSeconds) {
    const time_t t = static_cast<time_t>(unixSeconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &tm);
    return text;
}

}  // namespace boards
