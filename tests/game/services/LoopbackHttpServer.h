#pragma once
// A tiny HTTP server on 127.0.0.1 with an ephemeral port, run on its own thread, for tests
// that need a real download without leaving the machine. Each path answers with a fixed
// status and body, optionally after a delay.
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hv::test {

class LoopbackHttpServer {
public:
    struct Route {
        int status = 200;
        std::string body;
        double delaySeconds = 0;
    };

    LoopbackHttpServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 && ::listen(fd_, 8) == 0;
        socklen_t len = sizeof addr;
        if (ok_ && ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) == 0) port_ = ntohs(addr.sin_port);
        if (ok_) thread_ = std::thread([this] { Serve(); });
    }
    ~LoopbackHttpServer() {
        stop_.store(true);
        if (thread_.joinable()) thread_.join();
        for (auto& t : connections_) t.join();
        if (fd_ >= 0) ::close(fd_);
    }

    bool ok() const { return ok_ && port_ != 0; }
    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    void Set(const std::string& path, Route r) {
        std::lock_guard<std::mutex> lock(mutex_);
        routes_[path] = std::move(r);
    }
    int requests() const { return requests_.load(); }

private:
    void Serve() {
        while (!stop_.load()) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            // One thread per connection, so a slow answer does not hold up the next request.
            connections_.emplace_back([this, c] {
                Answer(c);
                ::close(c);
            });
        }
    }

    void Answer(int c) {
        std::string request;
        char buf[2048];
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while (request.find("\r\n\r\n") == std::string::npos && std::chrono::steady_clock::now() < until) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        ++requests_;
        std::string path;
        if (auto sp = request.find(' '); sp != std::string::npos)
            path = request.substr(sp + 1, request.find(' ', sp + 1) - sp - 1);
        Route r{404, "not found", 0};
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (auto it = routes_.find(path); it != routes_.end()) r = it->second;
        }
        // A slow answer waits in small steps, so stopping the server is never held up.
        auto answerAt =
            std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                                   std::chrono::duration<double>(r.delaySeconds));
        while (std::chrono::steady_clock::now() < answerAt && !stop_.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string out = "HTTP/1.1 " + std::to_string(r.status) +
                          " X\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(r.body.size()) +
                          "\r\nConnection: close\r\n\r\n" + r.body;
        ::send(c, out.data(), out.size(), MSG_NOSIGNAL);
    }

    int fd_ = -1;
    int port_ = 0;
    bool ok_ = false;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::mutex mutex_;
    std::map<std::string, Route> routes_;
    std::thread thread_;
    std::vector<std::thread> connections_;  // touched by the accepting thread only
};

}  // namespace hv::test
