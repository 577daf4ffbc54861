#pragma once
// Counts every allocation made through operator new in the benchmark binary that includes
// this header (include it in the binary's one source file). Benchmarks read g_allocations
// before and after the work they measure: a steady frame should make none.
#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};

// The global allocation functions are replaced to count; the pairing of malloc and free is
// theirs to choose, which GCC cannot see.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

[[gnu::noinline]] void* operator new(std::size_t n) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
    std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
