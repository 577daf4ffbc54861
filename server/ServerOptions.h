#pragma once
#include <optional>
#include <string>
#include <vector>

#include "server/BoardsApi.h"

namespace boards {

// The command line of nerivo-boards.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8270;
    std::string sqlitePath;  // one of sqlitePath and redisHost is set
    std::string redisHost;
    int redisPort = 6379;
    int threads = 32;
    BoardsApi::Settings api;
    bool help = false;

    // Parses argv; on a bad command line, none with `error` set to a one-line message.
    static std::optional<ServerOptions> Parse(int argc, const char* const* argv,
                                              std::string& error);
    static const char* Usage();
};

}  // namespace boards
