#pragma once

#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

// Lays out MS-NRBF bytes by hand in tests, field by field as the format describes them.
class ByteBuilder {
public:
    ByteBuilder& U8(std::uint8_t v) {
        bytes_.push_back(v);
        return *this;
    }
    ByteBuilder& I32(std::int32_t v) { return Raw(static_cast<std::uint32_t>(v), 4); }
    ByteBuilder& I64(std::int64_t v) { return Raw(static_cast<std::uint64_t>(v), 8); }
    ByteBuilder& U64(std::uint64_t v) { return Raw(v, 8); }
    ByteBuilder& F64(double v) { return Raw(std::bit_cast<std::uint64_t>(v), 8); }
    ByteBuilder& F32(float v) { return Raw(std::bit_cast<std::uint32_t>(v), 4); }
    // A LengthPrefixedString: 7-bit encoded length, then the bytes.
    ByteBuilder& Lps(std::string_view s) {
        auto n = static_cast<std::uint32_t>(s.size());
        while (n >= 0x80) {
            U8(static_cast<std::uint8_t>(n | 0x80));
            n >>= 7;
        }
        U8(static_cast<std::uint8_t>(n));
        bytes_.insert(bytes_.end(), s.begin(), s.end());
        return *this;
    }
    // The serialization header: root id, header id -1, version 1.0.
    ByteBuilder& Header(std::int32_t rootId = 1) { return U8(0).I32(rootId).I32(-1).I32(1).I32(0); }
    ByteBuilder& Library(std::int32_t id, std::string_view name) {
        return U8(12).I32(id).Lps(name);
    }
    ByteBuilder& End() { return U8(11); }

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    ByteBuilder& Raw(std::uint64_t v, int size) {
        for (int i = 0; i < size; ++i) bytes_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }

    std::vector<std::uint8_t> bytes_;
};
