#pragma once
#include <memory>
#include <string>

#include "server/BoardsApi.h"

namespace httplib {
class Server;
}

namespace boards {

// The API on HTTP: a pool of request threads in front of one BoardsApi. It writes one log line
// per request (never a token or a body), and Stop() lets the requests in flight finish and be
// answered before Run() returns, so nothing answered as stored is lost at shutdown.
class BoardsServer {
public:
    BoardsServer(BoardsApi& api, int threads);
    ~BoardsServer();
    BoardsServer(const BoardsServer&) = delete;
    BoardsServer& operator=(const BoardsServer&) = delete;

    // Binds the address; port 0 takes a free one. Returns the port bound, or -1.
    int Bind(const std::string& host, int port);
    // Serves until Stop(); false when it could not serve.
    bool Run();
    // Safe from any thread, including a signal-waiting one.
    void Stop();

private:
    BoardsApi& api_;
    std::unique_ptr<httplib::Server> http_;
};

}  // namespace boards
