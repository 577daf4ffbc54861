#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "nrbf/MemberType.h"
#include "nrbf/Value.h"

namespace nrbf {

// An instance of a class: its metadata (an index into the graph's classes) and one value per
// member.
struct ClassObject {
    std::uint32_t classIndex = 0;
    std::vector<Value> values;  // parallel to the class's members
    // Stored in place where it is used (how .NET stores value types such as enumerations) instead
    // of as a record of its own that is referenced.
    bool inlined = false;
};

// An array. A single-dimension array of lower bound 0 is the common case; other shapes keep
// their lengths and lower bounds, with the elements flattened in row-major order.
struct ArrayObject {
    BinaryArrayType shape = BinaryArrayType::Single;
    std::vector<std::int32_t> lengths;      // one per dimension
    std::vector<std::int32_t> lowerBounds;  // one per dimension
    MemberType elementType;
    std::vector<Value> elements;
};

// A string object.
struct StringObject {
    std::string text;
};

// Any object of a graph.
using Node = std::variant<ClassObject, ArrayObject, StringObject>;

}  // namespace nrbf
