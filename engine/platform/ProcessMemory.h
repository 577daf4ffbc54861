#pragma once
#include <cstddef>

namespace engine {

// How the process's allocator hands memory back, and the process's memory as the system counts
// it (soaks and benchmarks watch it stay flat).
class ProcessMemory {
public:
    // Buffers from 128 KB up (sounds being synthesized, pictures being painted) get pages of
    // their own that go back to the system when freed. glibc otherwise raises that bound to
    // the largest buffer freed so far, so the next large buffers land inside its heaps, where
    // a freed one leaves a hole the process keeps for good. Does nothing on other C libraries.
    // Called once, first thing in main.
    static void ReturnLargeBuffers();

    static constexpr int kLargeBuffer = 128 * 1024;

    // Bytes resident now; 0 when the system does not tell.
    static std::size_t ResidentBytes();
    // The most bytes resident at any moment so far; 0 when the system does not tell.
    static std::size_t PeakResidentBytes();
};

}  // namespace engine
