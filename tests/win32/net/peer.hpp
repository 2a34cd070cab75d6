// Real peers for the socket tests: plain Winsock on a second thread of the test
// program, on loopback ports that the system picks.
#pragma once

#include <winsock.h>

#include <windows.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

namespace peer {

struct Winsock {
    Winsock() {
        WSADATA d;
        WSAStartup(MAKEWORD(2, 0), &d);
    }
    ~Winsock() { WSACleanup(); }
};

inline sockaddr_in at(unsigned long address, int port) {
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<u_short>(port));
    a.sin_addr.s_addr = address;
    return a;
}

inline unsigned long loopback() { return inet_addr("127.0.0.1"); }

inline int portOf(SOCKET s) {
    sockaddr_in a{};
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    return ntohs(a.sin_port);
}

// A port that was free a moment ago (bound to 0, read back, closed).
inline int freePort(int type = SOCK_STREAM) {
    SOCKET s = socket(AF_INET, type, 0);
    sockaddr_in a = at(loopback(), 0);
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int port = portOf(s);
    closesocket(s);
    return port;
}

inline bool sendAll(SOCKET s, const std::string& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        int n = send(s, bytes.data() + done, static_cast<int>(bytes.size() - done), 0);
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Everything until the peer closes.
inline std::string recvAll(SOCKET s) {
    std::string out;
    char buf[65536];
    for (int n; (n = recv(s, buf, sizeof buf, 0)) > 0;) out.append(buf, static_cast<std::size_t>(n));
    return out;
}

// A listener on 127.0.0.1 (or a given port) that serves one client with `serve`
// on its own thread; the client socket is closed when serve returns.
class Server {
public:
    explicit Server(std::function<void(SOCKET)> serve, int port = 0) {
        listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        sockaddr_in a = at(loopback(), port);
        ok_ = bind(listener_, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && listen(listener_, 5) == 0;
        port_ = portOf(listener_);
        if (ok_)
            thread_ = std::thread([this, serve] {
                // A client already in the backlog is served even when the
                // test is done with the server by then.
                for (;;) {
                    fd_set set;
                    FD_ZERO(&set);
                    FD_SET(listener_, &set);
                    timeval tick{0, 50000};
                    if (select(0, &set, nullptr, nullptr, &tick) > 0) break;
                    if (stop_) return;
                }
                SOCKET c = accept(listener_, nullptr, nullptr);
                if (c == INVALID_SOCKET) return;
                serve(c);
                closesocket(c);
            });
    }
    ~Server() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        closesocket(listener_);
    }
    bool ok() const { return ok_; }
    int port() const { return port_; }

private:
    SOCKET listener_ = INVALID_SOCKET;
    bool ok_ = false;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

}  // namespace peer
