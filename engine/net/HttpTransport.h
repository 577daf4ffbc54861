#pragma once
#include "engine/net/HttpClient.h"

namespace engine {

// The part of HttpClient that speaks HTTP, built as a library of its own (libnerivo_http, on
// cpp-httplib with OpenSSL, zlib and brotli) and loaded the first time a client for a server
// is made: a game that talks to no server never maps that network stack (about 5 MB).
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    // Sends one request and waits for its answer within the client's time limits.
    virtual HttpAnswer Send(const HttpRequest& request) = 0;

    // A transport for a server address (HttpClient::IsServerUrl holds), or nullptr with the
    // reason when the library cannot be loaded. The library is looked for beside the
    // executable, then where the build put it; it is loaded once and stays.
    static std::unique_ptr<HttpTransport> Make(const std::string& baseUrl,
                                               const HttpTimeouts& timeouts, std::string& error);
};

// What the library exports (C linkage, so it is found by name).
extern "C" {
typedef HttpTransport* (*MakeHttpTransportFn)(const std::string& baseUrl,
                                              const HttpTimeouts& timeouts);
}
constexpr const char* kMakeHttpTransportSymbol = "nerivo_make_http_transport";
constexpr const char* kHttpTransportLibrary = "libnerivo_http.so";

}  // namespace engine
