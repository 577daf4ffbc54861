#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "nrbf/MemberType.h"

namespace nrbf {

// One member of a class: its name as stored and its declared type.
struct Member {
    std::string name;
    MemberType type;

    bool operator==(const Member&) const = default;
};

// A class's metadata: shared by every object of that class in a graph.
struct ClassInfo {
    std::string
        name;  // the full type name, e.g. "Badge" or "System.Collections.Generic.List`1[[...]]"
    std::string library;          // the library's name; empty for a system class
    std::vector<Member> members;  // in stored order
    bool hasMemberTypes = true;   // false when read from a record without member type information

    // Index of the member named `plainName`, either exactly or in the backing-field form
    // "<plainName>k__BackingField" that auto-properties get (a decorated `plainName` matches
    // likewise); nullopt when there is none. The member at `hint` is tried first.
    std::optional<std::size_t> FindMember(std::string_view plainName, std::size_t hint = 0) const;

    // A member name without the backing-field decoration ("<Badges>k__BackingField" -> "Badges").
    static std::string_view PlainName(std::string_view storedName);

    bool operator==(const ClassInfo&) const = default;
};

}  // namespace nrbf
