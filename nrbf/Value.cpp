/*
 * Packs floating-point numbers into a Value's 64 raw bits and reads typed values back out. Each
 * accessor checks the kind and the stored type first and answers nullopt on a mismatch, so callers
 * can probe a Value without knowing its type. AsInt32 builds on AsInt64, and AsDouble on AsSingle.
 */
#include "nrbf/Value.h"

#include <bit>
#include <limits>

namespace nrbf {

Value Value::Single(float v) {
    return {PrimitiveType::Single, std::bit_cast<std::uint32_t>(v)};
}

Value Value::Double(double v) {
    return {PrimitiveType::Double, std::bit_cast<std::uint64_t>(v)};
}

std::optional<bool> Value::AsBoolean() const {
    if (!IsPrimitive() || type_ != PrimitiveType::Boolean) return std::nullopt;
    // Any nonzero pattern reads as true, yet operator== compares raw bits, so patterns 1 and 2 are
    // unequal Values.
    return bits_ != 0;
}

std::optional<std::int64_t> Value::AsInt64() const {
    if (!IsPrimitive()) return std::nullopt;
    switch (type_) {
        case PrimitiveType::Byte:
        case PrimitiveType::UInt16:
        case PrimitiveType::UInt32:
            return static_cast<std::int64_t>(bits_);
        case PrimitiveType::UInt64:
            // 2^63 and above would turn negative in the cast below.
            if (bits_ > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
                return std::nullopt;
            }
            return static_cast<std::int64_t>(bits_);
        case PrimitiveType::SByte:
            // The bits are zero-extended, so narrowing first restores the sign: 0xFF gives -1, not
            // 255.
            return static_cast<std::int8_t>(bits_);
        case PrimitiveType::Int16:
            return static_cast<std::int16_t>(bits_);
        case PrimitiveType::Int32:
            return static_cast<std::int32_t>(bits_);
        case PrimitiveType::Int64:
            return static_cast<std::int64_t>(bits_);
        default:
            return std::nullopt;
    }
}

std::optional<std::int32_t> Value::AsInt32() const {
    if (IsPrimitive() && type_ == PrimitiveType::Int32) return static_cast<std::int32_t>(bits_);
    const auto wide = AsInt64();
    // A UInt32 of 4294967295 survives AsInt64 but is refused here.
    if (!wide || *wide < std::numeric_limits<std::int32_t>::min() ||
        *wide > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*wide);
}

std::optional<float> Value::AsSingle() const {
    if (!IsPrimitive() || type_ != PrimitiveType::Single) return std::nullopt;
    // bit_cast needs equal sizes, hence the narrowing to 32 bits.
    return std::bit_cast<float>(static_cast<std::uint32_t>(bits_));
}

std::optional<double> Value::AsDouble() const {
    if (!IsPrimitive()) return std::nullopt;
    if (type_ == PrimitiveType::Double) return std::bit_cast<double>(bits_);
    // The dereference cannot fail, since kind and type are already checked.
    if (type_ == PrimitiveType::Single) return *AsSingle();
    return std::nullopt;
}

std::optional<nrbf::DateTime> Value::AsDateTime() const {
    if (!IsPrimitive() || type_ != PrimitiveType::DateTime) return std::nullopt;
    return nrbf::DateTime::FromBits(bits_);
}

}  // namespace nrbf
