#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Runs fn(i) once for every i in [0, count), on the calling thread and up to `threads` - 1
// helpers (0: as many as the machine has cores, at most kMaxThreads), and returns when all
// have run. The order in which indices run is not fixed, so fn must write only what belongs to
// its index: then the result is the same on any machine. An exception leaves fn's other calls
// to finish and is rethrown here.
void ParallelFor(size_t count, const std::function<void(size_t)>& fn, unsigned threads = 0);

// The threads ParallelFor would use for `count` items.
unsigned ParallelThreads(size_t count, unsigned threads = 0);

constexpr unsigned kMaxThreads = 8;

}  // namespace engine
