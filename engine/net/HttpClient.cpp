#include "engine/net/HttpClient.h"

#include <httplib.h>

namespace engine {

namespace {

constexpr size_t kMaxHostLength = 253;

std::string WithoutTrailingSlash(std::string url) {
    if (!url.empty() && url.back() == '/') url.pop_back();
    return url;
}

}  // namespace

bool HttpClient::IsServerUrl(std::string_view text) {
    std::string_view rest;
    if (text.rfind("http://", 0) == 0) {
        rest = text.substr(7);
    } else if (text.rfind("https://", 0) == 0) {
        rest = text.substr(8);
    } else {
        return false;
    }
    if (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
    const size_t colon = rest.rfind(':');
    const std::string_view host = colon == std::string_view::npos ? rest : rest.substr(0, colon);
    if (host.empty() || host.size() > kMaxHostLength) return false;
    for (char c : host) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '.' || c == '-';
        if (!ok) return false;
    }
    if (colon != std::string_view::npos) {
        const std::string_view port = rest.substr(colon + 1);
        if (port.empty() || port.size() > 5) return false;
        int value = 0;
        for (char c : port) {
            if (c < '0' || c > '9') return false;
            value = value * 10 + (c - '0');
        }
        if (value < 1 || value > 65535) return false;
    }
    return true;
}

HttpClient::HttpClient(std::string baseUrl, Timeouts timeouts)
    : baseUrl_(WithoutTrailingSlash(std::move(baseUrl))), timeouts_(timeouts) {
    worker_ = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void HttpClient::Send(HttpRequest request, Done done) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return;
        queue_.push_back(Job{std::move(request), std::move(done)});
    }
    wake_.notify_one();
}

void HttpClient::Work() {
    std::unique_ptr<httplib::Client> client;
    if (IsServerUrl(baseUrl_)) {
        client = std::make_unique<httplib::Client>(baseUrl_);
        const auto seconds = [](std::chrono::milliseconds ms, auto set) {
            set(static_cast<time_t>(ms.count() / 1000),
                static_cast<time_t>((ms.count() % 1000) * 1000));
        };
        seconds(timeouts_.connect,
                [&](time_t s, time_t us) { client->set_connection_timeout(s, us); });
        seconds(timeouts_.read, [&](time_t s, time_t us) { client->set_read_timeout(s, us); });
        seconds(timeouts_.write, [&](time_t s, time_t us) { client->set_write_timeout(s, us); });
        client->set_keep_alive(true);
        client->set_tcp_nodelay(true);
        // The game talks to its own server only: never follow a redirect elsewhere.
        client->set_follow_location(false);
    }
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpAnswer answer;
        if (!client) {
            answer.error = "not a server address: " + baseUrl_;
        } else {
            httplib::Headers headers;
            if (!job.request.bearer.empty())
                headers.emplace("Authorization", "Bearer " + job.request.bearer);
            const char* type = "application/json";
            const std::string& m = job.request.method;
            httplib::Result r =
                m == "POST"  ? client->Post(job.request.path, headers, job.request.body, type)
                : m == "PUT" ? client->Put(job.request.path, headers, job.request.body, type)
                             : client->Get(job.request.path, headers);
            if (r) {
                answer.status = r->status;
                answer.body = std::move(r->body);
            } else {
                answer.error = httplib::to_string(r.error());
            }
        }
        if (job.done) job.done(answer);
    }
}

}  // namespace engine
