/*
 * Runs a function once for each index below count, sharing the indices among the calling thread
 * and its helpers through one atomic counter, and returns after all have finished.
 */
#include "engine/platform/ParallelFor.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

unsigned ParallelThreads(size_t count, unsigned threads) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    threads = std::min({threads, kMaxThreads, static_cast<unsigned>(std::max<size_t>(count, 1))});
    // Keeps the result at 1 or more, since ParallelFor reserves n - 1 helpers and an unsigned 0
    // would wrap.
    return std::max(threads, 1u);
}

void ParallelFor(size_t count, const std::function<void(size_t)>& fn, unsigned threads) {
    if (count == 0) return;
    const unsigned n = ParallelThreads(count, threads);
    std::atomic<size_t> next{0};
    std::mutex errorMutex;
    std::exception_ptr error;
    auto work = [&] {
        for (size_t i; (i = next.fetch_add(1)) < count;) {
            try {
                fn(i);
            } catch (...) {
                std::lock_guard lock(errorMutex);
                // Only the first exception is kept; the remaining indices still run.
                if (!error) error = std::current_exception();
            }
        }
    };
    std::vector<std::thread> helpers;
    helpers.reserve(n - 1);
    for (unsigned t = 1; t < n; ++t) helpers.emplace_back(work);
    work();
    // The helpers use this call's locals by reference, so all must be joined before it returns or
    // rethrows.
    for (std::thread& t : helpers) t.join();
    if (error) std::rethrow_exception(error);
}

}  // namespace engine
