#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "server/BoardStore.h"
#include "server/RateLimiter.h"

namespace boards {

// One HTTP request as the API sees it: nothing else of the connection reaches it.
struct ApiRequest {
    std::string method;         // "GET", "POST", "PUT", ...
    std::string target;         // path and query as sent ("/v1/boards/X/top?scope=today")
    std::string authorization;  // the Authorization header, or empty
    std::string body;
    std::string remoteAddress;
};

struct ApiResponse {
    int status = 200;
    std::string body;  // JSON
};

// The boards' HTTP JSON API, with no network of its own so that it can be tested and fuzzed
// directly. It checks everything a client sends before a store sees it: the route, the board id
// (only the configured boards exist), ids and tokens (only a player's own token speaks for that
// player), scores (whole numbers from 0 to 10^9), names (1 to 24 characters of valid UTF-8, no
// control characters), the body's size, and the rate of requests per address and per player.
// Every refusal is a status with {"error": "..."}; a failing store answers 503 and nothing is
// reported as stored. docs/boards-api.md lists every request and answer.
class BoardsApi {
public:
    static constexpr int64_t kMaxScore = 1000000000;
    static constexpr size_t kMaxBodyBytes = 4096;
    static constexpr int kDefaultTopCount = 10;
    static constexpr int kMaxTopCount = 100;
    static constexpr size_t kMaxProfileIds = 100;

    struct Settings {
        std::vector<std::string> boardIds;
        RateLimiter::Settings perAddress{50.0, 100.0};
        RateLimiter::Settings perPlayer{10.0, 20.0};
    };
    // Seconds since the Unix epoch (for the UTC day) and a steady clock (for the rate limits).
    struct Clock {
        std::function<int64_t()> unixSeconds;
        std::function<double()> steadySeconds;
    };

    BoardsApi(BoardStore& store, Settings settings, Clock clock);

    ApiResponse Handle(const ApiRequest& request);

private:
    struct Route;
    ApiResponse Dispatch(const ApiRequest& request, const Route& route);
    ApiResponse CreatePlayer(const ApiRequest& request);
    ApiResponse RenamePlayer(const ApiRequest& request, const std::string& id);
    ApiResponse ReportScore(const ApiRequest& request, const std::string& board);
    ApiResponse TopOfBoard(const Route& route, const std::string& board);
    ApiResponse EntryOfPlayer(const ApiRequest& request, const Route& route,
                              const std::string& board, const std::string& id);
    ApiResponse LoadProfiles(const ApiRequest& request);
    // Empty when the request carries the player's own token; otherwise the refusal.
    std::optional<ApiResponse> Authorize(const ApiRequest& request, const std::string& id);
    bool IsKnownBoard(const std::string& board) const;
    std::string Today() const;

    BoardStore& store_;
    Settings settings_;
    Clock clock_;
    RateLimiter addressLimit_;
    RateLimiter playerLimit_;
};

}  // namespace boards
