/*
 * Send queues a job under the mutex and wakes the worker, which takes jobs in order, runs each
 * through the transport and calls its callback. The stopping flag, guarded by the same mutex, ends
 * the worker's loop and makes Send drop what comes later.
 */
#include "engine/net/HttpClient.h"

#include "engine/net/HttpTransport.h"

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
    // The last colon starts the port: "localhost:8080" splits into "localhost" and "8080". A path
    // leaves a '/' in the host or the port, which the character checks refuse.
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
        // Five digits at most keep the value within 99999, so the int cannot overflow before the
        // range check.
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
    // Started in the body, once the members that Work reads are all initialized.
    worker_ = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
    {
        // Set under the lock, so the worker cannot miss the wake-up between testing its condition
        // and going to sleep.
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
    std::unique_ptr<HttpTransport> transport;
    std::string failure = "not a server address: " + baseUrl_;
    // Made on the worker, so loading the library does not hold up the constructor's caller. If it
    // fails, Make puts its reason in failure, which then answers each request.
    if (IsServerUrl(baseUrl_)) transport = HttpTransport::Make(baseUrl_, timeouts_, failure);
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            // Moved out so that the lock is free during the slow send and the callback, which may
            // itself call Send.
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        HttpAnswer answer;
        if (transport)
            answer = transport->Send(job.request);
        else
            answer.error = failure;
        if (job.done) job.done(answer);
    }
}

}  // namespace engine
