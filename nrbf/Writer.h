#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "nrbf/Graph.h"
#include "nrbf/Result.h"

namespace nrbf {

// Writes an object graph as MS-NRBF the way .NET's binary formatter lays it out: the root first,
// then every referenced object in the order it is first met; strings and inlined objects where
// they are used; a class's metadata once, later instances by ClassWithId; each library just
// before its first use; runs of null array elements as one record.
class Writer {
public:
    // The bytes of `graph`, or an Error when the graph is inconsistent (a value that does not
    // match its member's type, a bad node index, ...).
    static Result<std::vector<std::uint8_t>> Write(const Graph& graph);

    // As Write, into `out` (cleared first, its storage reused); nullopt on success.
    static std::optional<Error> WriteTo(const Graph& graph, std::vector<std::uint8_t>& out);
};

}  // namespace nrbf
