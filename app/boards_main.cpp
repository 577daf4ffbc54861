// nerivo-boards: the game's online leaderboards, on SQLite or Redis.
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>

#include "server/BoardsServer.h"
#include "server/RedisBoardStore.h"
#include "server/ServerOptions.h"
#include "server/SqliteBoardStore.h"

int main(int argc, char** argv) {
    std::string error;
    const auto options = boards::ServerOptions::Parse(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "nerivo-boards: %s\n%s", error.c_str(),
                     boards::ServerOptions::Usage());
        return 2;
    }
    if (options->help) {
        std::fputs(boards::ServerOptions::Usage(), stdout);
        return 0;
    }
    // SIGTERM and SIGINT are taken by one thread with sigwait, so that shutdown runs as ordinary
    // code; they are blocked before any other thread exists so that none of them receives one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    std::unique_ptr<boards::BoardStore> store;
    try {
        if (!options->sqlitePath.empty())
            store = std::make_unique<boards::SqliteBoardStore>(options->sqlitePath);
        else
            store = std::make_unique<boards::RedisBoardStore>(
                options->redisHost, options->redisPort, static_cast<size_t>(options->threads));
    } catch (const boards::StoreError& e) {
        std::fprintf(stderr, "nerivo-boards: %s\n", e.what());
        return 1;
    }
    const auto start = std::chrono::steady_clock::now();
    boards::BoardsApi api(
        *store, options->api,
        {[] { return static_cast<int64_t>(std::time(nullptr)); },
         [start] {
             return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
         }});
    boards::BoardsServer server(api, options->threads);
    const int port = server.Bind(options->host, options->port);
    if (port < 0) {
        std::fprintf(stderr, "nerivo-boards: cannot listen on %s:%d\n", options->host.c_str(),
                     options->port);
        return 1;
    }
    std::printf("nerivo-boards: listening on %s:%d (%s)\n", options->host.c_str(), port,
                options->sqlitePath.empty() ? "redis" : "sqlite");
    std::fflush(stdout);
    std::atomic<bool> signalled{false};
    std::thread stopper([&] {
        int signalNumber = 0;
        sigwait(&stopSignals, &signalNumber);
        signalled = true;
        server.Stop();
    });
    const bool served = server.Run();
    // Run() can also end without a signal (a failed listen); the waiting thread is then woken
    // with a signal of our own so that it can be joined.
    if (!signalled) pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
    std::printf("nerivo-boards: stopped\n");
    return served ? 0 : 1;
}
