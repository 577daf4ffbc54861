#pragma once
// Starts and stops the servers the boards tests need (redis-server, nerivo-boards) on free
// loopback ports. Each child is killed when its holder goes, whatever the test did.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace boards::test {

// A loopback port that was free a moment ago.
inline int FreePort() {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    close(fd);
    return ntohs(addr.sin_port);
}

// True once something accepts connections on the loopback port.
inline bool WaitForPort(int port, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        const bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
        close(fd);
        if (ok) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

class ChildProcess {
public:
    ChildProcess() = default;
    // Runs argv[0] (searched on PATH) with the arguments; its output goes to `logPath`.
    ChildProcess(const std::vector<std::string>& argv, const std::string& logPath) {
        pid_ = fork();
        if (pid_ == 0) {
            const int log = open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) {
                dup2(log, STDOUT_FILENO);
                dup2(log, STDERR_FILENO);
            }
            std::vector<char*> args;
            for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
            args.push_back(nullptr);
            execvp(args[0], args.data());
            _exit(127);
        }
    }
    ~ChildProcess() { Stop(SIGKILL); }
    ChildProcess(ChildProcess&& o) noexcept : pid_(o.pid_) { o.pid_ = -1; }
    ChildProcess& operator=(ChildProcess&& o) noexcept {
        Stop(SIGKILL);
        pid_ = o.pid_;
        o.pid_ = -1;
        return *this;
    }

    bool Running() const { return pid_ > 0; }
    // Sends the signal and waits for the end; the exit status, or -1.
    int Stop(int signal) {
        if (pid_ <= 0) return -1;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        return status;
    }

private:
    pid_t pid_ = -1;
};

// A private redis-server with nothing saved to disk.
class RedisProcess {
public:
    RedisProcess() : port_(FreePort()) {
        process_ = ChildProcess({"redis-server", "--port", std::to_string(port_), "--bind",
                                 "127.0.0.1", "--save", "", "--appendonly", "no"},
                                "/dev/null");
        ready_ = WaitForPort(port_, std::chrono::seconds(10));
    }
    bool Ready() const { return ready_; }
    int Port() const { return port_; }

private:
    int port_;
    bool ready_ = false;
    ChildProcess process_;
};

}  // namespace boards::test
