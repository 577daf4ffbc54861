#pragma once

namespace engine {

// How the process's allocator hands memory back. Called once, first thing in main.
class ProcessMemory {
public:
    // Buffers from 128 KB up (sounds being synthesized, pictures being painted) get pages of
    // their own that go back to the system when freed. glibc otherwise raises that bound to
    // the largest buffer freed so far, so the next large buffers land inside its heaps, where
    // a freed one leaves a hole the process keeps for good. Does nothing on other C libraries.
    static void ReturnLargeBuffers();

    static constexpr int kLargeBuffer = 128 * 1024;
};

}  // namespace engine
