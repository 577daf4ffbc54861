// libnerivo_http: HttpClient's transport on cpp-httplib, loaded by HttpTransport::Make.
#include <httplib.h>

#include <memory>

#include "engine/net/HttpTransport.h"

namespace engine {

namespace {

// Turns each HttpRequest into a blocking call on one httplib client, set up once in the
// constructor and used again by each Send, so that its connection can be reused.
class HttpLibTransport : public HttpTransport {
public:
    HttpLibTransport(const std::string& baseUrl, const HttpTimeouts& timeouts) : client_(baseUrl) {
        // Splits milliseconds into the seconds and microseconds the setters take: 2500 ms becomes
        // 2 s and 500000 us.
        const auto seconds = [](std::chrono::milliseconds ms, auto set) {
            set(static_cast<time_t>(ms.count() / 1000),
                static_cast<time_t>((ms.count() % 1000) * 1000));
        };
        seconds(timeouts.connect,
                [&](time_t s, time_t us) { client_.set_connection_timeout(s, us); });
        seconds(timeouts.read, [&](time_t s, time_t us) { client_.set_read_timeout(s, us); });
        seconds(timeouts.write, [&](time_t s, time_t us) { client_.set_write_timeout(s, us); });
        client_.set_keep_alive(true);
        // Small writes go out at once instead of waiting to be joined with later ones.
        client_.set_tcp_nodelay(true);
        // The game talks to its own server only: never follow a redirect elsewhere.
        client_.set_follow_location(false);
    }

    HttpAnswer Send(const HttpRequest& request) override {
        HttpAnswer answer;
        httplib::Headers headers;
        if (!request.bearer.empty()) headers.emplace("Authorization", "Bearer " + request.bearer);
        const char* type = "application/json";
        const std::string& m = request.method;
        // A method other than POST or PUT is sent as GET, without the body.
        httplib::Result r = m == "POST"  ? client_.Post(request.path, headers, request.body, type)
                            : m == "PUT" ? client_.Put(request.path, headers, request.body, type)
                                         : client_.Get(request.path, headers);
        // True when a response arrived, whatever its status: a 404 sets status and leaves error
        // empty. Otherwise status stays 0.
        if (r) {
            answer.status = r->status;
            answer.body = std::move(r->body);
        } else {
            answer.error = httplib::to_string(r.error());
        }
        return answer;
    }

private:
    httplib::Client client_;
};

}  // namespace

}  // namespace engine

// The name must match kMakeHttpTransportSymbol, since dlsym looks it up as text. Default
// visibility keeps it exported even when a build hides symbols.
extern "C" __attribute__((visibility("default"))) engine::HttpTransport* nerivo_make_http_transport(
    const std::string& baseUrl, const engine::HttpTimeouts& timeouts) {
    return new engine::HttpLibTransport(baseUrl, timeouts);
}
