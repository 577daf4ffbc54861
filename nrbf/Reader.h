#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

namespace nrbf {

// Bounds the reader keeps to whatever the input says.
struct ReaderLimits {
    std::size_t maxInputBytes = 16u << 20;  // longer inputs are refused outright
    std::size_t maxSlots = 1u << 20;        // objects, class members, member values and array
                                            // elements in the whole graph
    int maxDepth = 32;                      // nesting of objects and arrays stored in place
};

// Reads one MS-NRBF object graph. Any input gives either a Graph or an Error naming the fault and
// its byte offset: the reader checks every length against the bytes left and the limits, resolves
// references by id only (it never walks them, so cycles cost nothing), and builds plain data only.
class Reader {
public:
    // Reads the graph held in `bytes` (everything after the end record is ignored).
    static Result<Graph> Read(std::span<const std::uint8_t> bytes, const ReaderLimits& limits = {});
};

}  // namespace nrbf
