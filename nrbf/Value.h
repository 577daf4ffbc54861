#pragma once

#include <cstdint>
#include <optional>

#include "nrbf/DateTime.h"
#include "nrbf/Format.h"

namespace nrbf {

// Index of an object (class instance, array or string) in a Graph.
using NodeId = std::uint32_t;

// One member value or array element: null, a primitive, or a reference to an object of the graph.
// Small and trivially copyable; strings and objects live in the Graph.
class Value {
public:
    enum class Kind : std::uint8_t { Null, Primitive, Object };

    // Null.
    constexpr Value() = default;

    // Primitives of the common types.
    static constexpr Value Boolean(bool v) { return {PrimitiveType::Boolean, v ? 1u : 0u}; }
    static constexpr Value Int32(std::int32_t v) {
        return {PrimitiveType::Int32, static_cast<std::uint32_t>(v)};
    }
    static constexpr Value Int64(std::int64_t v) {
        return {PrimitiveType::Int64, static_cast<std::uint64_t>(v)};
    }
    static Value Single(float v);
    static Value Double(double v);
    static constexpr Value DateTime(nrbf::DateTime v) {
        return {PrimitiveType::DateTime, v.Bits()};
    }
    // Any fixed-size primitive from its raw bits (zero-extended little-endian wire value).
    static constexpr Value Primitive(PrimitiveType type, std::uint64_t bits) {
        return {type, bits};
    }
    // A reference to a node of the graph.
    static constexpr Value Object(NodeId node) {
        Value v;
        v.kind_ = Kind::Object;
        v.node_ = node;
        return v;
    }

    // What the value is.
    constexpr Kind GetKind() const { return kind_; }
    constexpr bool IsNull() const { return kind_ == Kind::Null; }
    constexpr bool IsPrimitive() const { return kind_ == Kind::Primitive; }
    constexpr bool IsObject() const { return kind_ == Kind::Object; }
    // The primitive's type; meaningful only when IsPrimitive().
    constexpr PrimitiveType Type() const { return type_; }
    // The primitive's raw bits; meaningful only when IsPrimitive().
    constexpr std::uint64_t Bits() const { return bits_; }
    // The referenced node; meaningful only when IsObject().
    constexpr NodeId Node() const { return node_; }

    // The value when it is a Boolean primitive.
    std::optional<bool> AsBoolean() const;
    // The value when it is an integer primitive (any width, signed or not) that fits in 32 bits.
    std::optional<std::int32_t> AsInt32() const;
    // The value when it is an integer primitive that fits in 64 signed bits.
    std::optional<std::int64_t> AsInt64() const;
    // The value when it is a Single primitive.
    std::optional<float> AsSingle() const;
    // The value when it is a Double or Single primitive.
    std::optional<double> AsDouble() const;
    // The value when it is a DateTime primitive.
    std::optional<nrbf::DateTime> AsDateTime() const;

    constexpr bool operator==(const Value&) const = default;

private:
    constexpr Value(PrimitiveType type, std::uint64_t bits)
        : kind_(Kind::Primitive), type_(type), bits_(bits) {}

    Kind kind_ = Kind::Null;
    PrimitiveType type_ = PrimitiveType::Null;
    NodeId node_ = 0;
    std::uint64_t bits_ = 0;
};

}  // namespace nrbf
