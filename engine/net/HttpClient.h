#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

namespace engine {

// One request to the client's server.
struct HttpRequest {
    std::string method = "GET";  // GET, POST or PUT
    std::string path;            // "/v1/..." with its query
    std::string body;            // JSON, sent as application/json when not empty
    std::string bearer;          // a token for "Authorization: Bearer ...", or empty
};

// What came back: a status from 100 to 599, or 0 with `error` when nothing did (no connection,
// a timeout, a refused address).
struct HttpAnswer {
    int status = 0;
    std::string body;
    std::string error;
    bool Ok() const { return status >= 200 && status < 300; }
};

// How long a request may take at each stage before it fails.
struct HttpTimeouts {
    std::chrono::milliseconds connect{2000};
    std::chrono::milliseconds read{4000};
    std::chrono::milliseconds write{4000};
};

// An HTTP client for one server that never blocks its caller: requests wait in a queue and a
// worker thread of the client's own sends them one after another, each with its time limits.
// `done` runs on that worker thread; a caller on the main loop posts what it needs back there.
// The worker's connection is kept open between requests when the server allows it.
class HttpClient {
public:
    using Timeouts = HttpTimeouts;
    using Done = std::function<void(const HttpAnswer&)>;

    // `baseUrl` is "http://host[:port]" or "https://host[:port]"; any other text makes a client
    // whose every request fails with an error.
    explicit HttpClient(std::string baseUrl, Timeouts timeouts = {});
    // Drops the requests still queued (their `done` is not called) and waits for the one in
    // flight, which its time limits bound.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    void Send(HttpRequest request, Done done);
    const std::string& BaseUrl() const { return baseUrl_; }

    // True for an address this client can serve: "http://" or "https://", a host, an optional
    // port, and nothing after it but an optional "/".
    static bool IsServerUrl(std::string_view text);

private:
    struct Job {
        HttpRequest request;
        Done done;
    };
    void Work();

    std::string baseUrl_;
    Timeouts timeouts_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> queue_;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
