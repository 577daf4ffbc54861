#include "server/BoardsServer.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace boards {

namespace {

// Slow clients are not allowed to hold a request thread.
constexpr time_t kReadTimeoutSeconds = 5;
constexpr time_t kWriteTimeoutSeconds = 5;
constexpr time_t kKeepAliveSeconds = 2;
constexpr size_t kKeepAliveRequests = 100;

std::mutex logMutex;

void LogRequest(const httplib::Request& req, const httplib::Response& res) {
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ", &tm);
    std::lock_guard lock(logMutex);
    // The path only: queries hold nothing secret, but the line stays short and tokens travel in
    // a header that is never written.
    std::fprintf(stdout, "%s %s %s %s %d %zu\n", stamp, req.remote_addr.c_str(), req.method.c_str(),
                 req.path.c_str(), res.status, res.body.size());
    std::fflush(stdout);
}

}  // namespace

BoardsServer::BoardsServer(BoardsApi& api, int threads)
    : api_(api), http_(std::make_unique<httplib::Server>()) {
    const size_t count = threads > 0 ? static_cast<size_t>(threads) : 1;
    http_->new_task_queue = [count] { return new httplib::ThreadPool(count); };
    http_->set_payload_max_length(BoardsApi::kMaxBodyBytes);
    http_->set_read_timeout(kReadTimeoutSeconds, 0);
    http_->set_write_timeout(kWriteTimeoutSeconds, 0);
    http_->set_keep_alive_timeout(kKeepAliveSeconds);
    http_->set_keep_alive_max_count(kKeepAliveRequests);
    // Answers are small: waiting to fill a segment would add tens of milliseconds to each.
    http_->set_tcp_nodelay(true);
    http_->set_logger(LogRequest);
    // Refusals made by the HTTP layer itself (a body over the cap, a malformed request line) get
    // the same JSON shape as the API's own.
    http_->set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* message = res.status == 413 ? "request body too large" : "bad request";
        res.set_content(std::string("{\"error\":\"") + message + "\"}", "application/json");
    });
    const auto handle = [this](const httplib::Request& req, httplib::Response& res) {
        ApiRequest request{req.method, req.target, req.get_header_value("Authorization"), req.body,
                           req.remote_addr};
        const ApiResponse answer = api_.Handle(request);
        res.status = answer.status;
        res.set_content(answer.body, "application/json");
    };
    const char* anyPath = ".*";
    http_->Get(anyPath, handle);
    http_->Post(anyPath, handle);
    http_->Put(anyPath, handle);
    http_->Delete(anyPath, handle);
    http_->Patch(anyPath, handle);
    http_->Options(anyPath, handle);
}

BoardsServer::~BoardsServer() = default;

int BoardsServer::Bind(const std::string& host, int port) {
    if (port == 0) return http_->bind_to_any_port(host);
    return http_->bind_to_port(host, port) ? port : -1;
}

bool BoardsServer::Run() {
    return http_->listen_after_bind();
}

void BoardsServer::Stop() {
    http_->stop();
}

}  // namespace boards
