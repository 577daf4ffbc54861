#pragma once

#include <cstddef>
#include <string>

namespace nrbf {

// What went wrong while reading or writing, and at which byte of the input (or output).
struct Error {
    static constexpr std::size_t kNoOffset = static_cast<std::size_t>(-1);

    std::string message;
    std::size_t offset = kNoOffset;  // kNoOffset for faults found in a graph rather than in bytes

    // "byte 42: <message>", or the message alone when there is no offset.
    std::string ToString() const {
        return offset == kNoOffset ? message : "byte " + std::to_string(offset) + ": " + message;
    }
};

}  // namespace nrbf
