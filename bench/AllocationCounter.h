#pragma once
// Counts every heap allocation made in the benchmark binary that includes this header (include
// it in the binary's one source file): malloc, calloc, realloc and the aligned forms, which is
// also where operator new ends up, in this binary and in every library it loads. Benchmarks
// read the count before and after the work they measure: a steady frame should make none.
//
// g_allocations counts every thread's; ThisThreadAllocations() only the calling thread's, so a
// frame is not charged with what a worker painting pictures or synthesizing sounds allocates
// meanwhile.
//
// In a sanitized build the sanitizer owns malloc: the count comes from its allocation hook.
// Otherwise the C allocation functions are replaced (the way glibc documents) by ones that
// count and hand over to glibc's own. With NERIVO_ALLOC_TRACE=FILE set, the replaced functions
// also write the call stack of every allocation the main thread makes while TraceAllocations
// is on, one line per frame of the stack ("module+offset"), a blank line after each, and a
// line "#" where each span of tracing begins (a frame, in the play benchmarks) and a line "-"
// after a span the figures leave out (TraceSpanLeftOut: a frame that began in play and ended
// in a death). scripts/alloc_trace.py names the functions and groups the stacks by call site;
// by hand, `addr2line -f -C -e MODULE OFFSET`.
#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <new>

inline std::atomic<long> g_allocations{0};
inline thread_local long t_allocations = 0;

inline long ThisThreadAllocations() {
    return t_allocations;
}

inline void CountAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    ++t_allocations;
}

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's (its header does not ship with every compiler package).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));

// The hook cannot fail and must not allocate.
inline void CountSanitizedAllocation(const volatile void*, std::size_t) {
    CountAllocation();
}
inline void IgnoreSanitizedFree(const volatile void*) {}
[[maybe_unused]] static const bool g_allocationHookInstalled =
    __sanitizer_install_malloc_and_free_hooks(&CountSanitizedAllocation, &IgnoreSanitizedFree) != 0;

// Tracing needs the replaced functions.
inline void TraceAllocations(bool) {}
inline void TraceSpanLeftOut() {}

#else
#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace allocation_trace {
inline thread_local bool on = false;      // only the thread that turned tracing on is traced
inline thread_local bool inside = false;  // backtrace and dladdr may allocate themselves
inline int fd = -1;

inline void Write() {
    if (!on || inside || fd < 0) return;
    inside = true;
    void* stack[24];
    const int n = backtrace(stack, 24);
    char line[512];
    for (int i = 2; i < n; ++i) {  // the first two are this function and the counter
        Dl_info info{};
        const char* module = "?";
        unsigned long offset = reinterpret_cast<unsigned long>(stack[i]);
        if (dladdr(stack[i], &info) && info.dli_fname) {
            module = info.dli_fname;
            offset -= reinterpret_cast<unsigned long>(info.dli_fbase);
        }
        // The return address lies after the call: one byte back names the calling line.
        const int len = std::snprintf(line, sizeof line, "%s+0x%lx\n", module, offset - 1);
        if (len > 0) (void)!write(fd, line, static_cast<size_t>(len));
    }
    (void)!write(fd, "\n", 1);
    inside = false;
}
}  // namespace allocation_trace

// Turns tracing on or off for the calling thread's allocations (only with NERIVO_ALLOC_TRACE).
inline void TraceAllocations(bool on) {
    using namespace allocation_trace;
    if (on && fd < 0) {
        const char* file = std::getenv("NERIVO_ALLOC_TRACE");
        if (!file || !*file) return;
        fd = open(file, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        void* warm[1];
        inside = true;
        backtrace(warm, 1);  // loads the unwinder now, not inside a counted allocation
        inside = false;
    }
    allocation_trace::on = on && fd >= 0;
    if (on && fd >= 0) (void)!write(fd, "#\n", 2);  // each traced span begins with a mark
}

// Marks the span just traced as one the figures do not count.
inline void TraceSpanLeftOut() {
    if (allocation_trace::fd >= 0) (void)!write(allocation_trace::fd, "-\n", 2);
}

inline void CountAndTrace() {
    if (allocation_trace::inside) return;  // the tracer's own
    CountAllocation();
    allocation_trace::Write();
}

// Not inline: the executable must define them for the libraries to find them.
extern "C" {
void* malloc(std::size_t n) noexcept {
    CountAndTrace();
    return __libc_malloc(n);
}
void* calloc(std::size_t count, std::size_t n) noexcept {
    CountAndTrace();
    return __libc_calloc(count, n);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n) CountAndTrace();
    return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    CountAndTrace();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    CountAndTrace();
    return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    CountAndTrace();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void free(void* p) noexcept {
    __libc_free(p);
}
}
#endif
