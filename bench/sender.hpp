// A loopback sender for the TCP receive benchmarks: a repeated 1 MB pattern,
// so a receiver can check each byte, to one client per round.
#pragma once

#include <winsock.h>

#include <algorithm>
#include <string>
#include <thread>

namespace bench {

// The bytes sent: a 1 MB pattern repeated, so a receiver can check each byte.
inline std::string pattern() {
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 11);
    return block;
}

// Sends `total` bytes to each client it serves.
class Sender {
public:
    explicit Sender(long long total) : total_(total) {
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = inet_addr("127.0.0.1");
        bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener_, 5);
        int len = sizeof a;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Sender() {
        if (thread_.joinable()) thread_.join();
        closesocket(listener_);
    }
    int port() const { return port_; }
    // Serves the next client on a thread of its own.
    void serveOne() {
        if (thread_.joinable()) thread_.join();
        thread_ = std::thread([this] {
            SOCKET c = accept(listener_, nullptr, nullptr);
            const std::string block = pattern();
            for (long long left = total_; left > 0;) {
                int n = send(c, block.data(), static_cast<int>(std::min<long long>(left, block.size())), 0);
                if (n <= 0) break;
                left -= n;
            }
            closesocket(c);
        });
    }

private:
    long long total_;
    SOCKET listener_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace bench
