#pragma once
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

namespace boards {

// Token buckets by key (a client address, or a player id): each key may make `burst` requests at
// once and `perSecond` more each second after. The table is bounded: when it is full, buckets
// that have refilled completely (idle clients) are forgotten first. Thread-safe.
class RateLimiter {
public:
    struct Settings {
        double perSecond = 20.0;  // sustained requests per second; 0 turns the limit off
        double burst = 40.0;      // requests allowed at once
    };

    explicit RateLimiter(Settings settings, size_t maxKeys = 100000);

    // Takes one request from the key's bucket at time `now` (seconds, any steady origin);
    // false when the bucket is empty.
    bool Allow(const std::string& key, double now);

private:
    struct Bucket {
        double tokens = 0.0;
        double last = 0.0;
    };
    void Prune(double now);

    Settings settings_;
    size_t maxKeys_;
    std::mutex mutex_;
    std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace boards
