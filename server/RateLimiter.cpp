#include "server/RateLimiter.h"

#include <algorithm>

namespace boards {

RateLimiter::RateLimiter(Settings settings, size_t maxKeys)
    : settings_(settings), maxKeys_(std::max<size_t>(maxKeys, 1)) {}

bool RateLimiter::Allow(const std::string& key, double now) {
    if (settings_.perSecond <= 0.0) return true;
    std::lock_guard lock(mutex_);
    auto it = buckets_.find(key);
    if (it == buckets_.end()) {
        if (buckets_.size() >= maxKeys_) Prune(now);
        // When every bucket is still in use the newest client shares the refusal of a full
        // table rather than growing it without end.
        if (buckets_.size() >= maxKeys_) return false;
        it = buckets_.emplace(key, Bucket{settings_.burst, now}).first;
    }
    Bucket& b = it->second;
    b.tokens = std::min(settings_.burst, b.tokens + (now - b.last) * settings_.perSecond);
    b.last = now;
    if (b.tokens < 1.0) return false;
    b.tokens -= 1.0;
    return true;
}

void RateLimiter::Prune(double now) {
    for (auto it = buckets_.begin(); it != buckets_.end();) {
        const Bucket& b = it->second;
        const bool full = b.tokens + (now - b.last) * settings_.perSecond >= settings_.burst;
        it = full ? buckets_.erase(it) : std::next(it);
    }
}

}  // namespace boards
