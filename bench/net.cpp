#include <winsock.h>

#include <atomic>
#include <string>
#include <thread>

#include "bench.hpp"

namespace {

constexpr long long kTotal = 200LL * 1024 * 1024;

// The bytes sent: a 1 MB pattern repeated, so a receiver can check each byte.
std::string pattern() {
    std::string block(1 << 20, '\0');
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<char>((i * 2654435761u) >> 11);
    return block;
}

// A loopback sender of kTotal bytes to one client per round.
class Sender {
public:
    Sender() {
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
            for (long long left = kTotal; left > 0;) {
                int n = send(c, block.data(), static_cast<int>(std::min<long long>(left, block.size())), 0);
                if (n <= 0) break;
                left -= n;
            }
            closesocket(c);
        });
    }

private:
    SOCKET listener_;
    int port_ = 0;
    std::thread thread_;
};

}  // namespace

// ZLRECEIVETCP with count 65536 in a loop, against a plain recv loop into 64 KB.
BENCH_CASE(tcp_recv_200mb_loopback) {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 0), &d);
    auto open = vbt::fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
    auto receive = vbt::fn<BSTR(int, int)>("ZLRECEIVETCP");
    auto close = vbt::fn<void(int)>("ZLCLOSETCP");
    Sender sender;
    long long got = 0, ourBytes = 0;
    int handle = 0;
    SOCKET plain = INVALID_SOCKET;
    bench::Pair t = bench::pairMs(
        7,
        [&] {
            sender.serveOne();
            handle = open(sender.port(), "", "127.0.0.1");
        },
        [&] {
            ourBytes = 0;
            while (ourBytes < kTotal) {
                BSTR s = receive(handle, 65536);
                if (!s) break;
                ourBytes += SysStringByteLen(s);
                SysFreeString(s);
            }
            close(handle);
        },
        [&] {
            sender.serveOne();
            plain = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_port = htons(static_cast<u_short>(sender.port()));
            a.sin_addr.s_addr = inet_addr("127.0.0.1");
            connect(plain, reinterpret_cast<sockaddr*>(&a), sizeof a);
        },
        [&] {
            static char buf[65536];
            got = 0;
            for (int n; got < kTotal && (n = recv(plain, buf, sizeof buf, 0)) > 0;) got += n;
            closesocket(plain);
        });
    double ours = t.ours, base = t.baseline;
    // One more round, untimed, checking every byte that comes.
    {
        const std::string block = pattern();
        sender.serveOne();
        handle = open(sender.port(), "", "127.0.0.1");
        long long at = 0;
        bool same = true;
        while (at < kTotal) {
            BSTR s = receive(handle, 65536);
            if (!s) break;
            const char* p = reinterpret_cast<const char*>(s);
            for (UINT k = 0, n = SysStringByteLen(s); k < n; ++k, ++at) same &= p[k] == block[at % block.size()];
            SysFreeString(s);
        }
        close(handle);
        if (!same || at != kTotal) std::printf("tcp-recv-200mb-loopback: BYTES DIFFER\n");
    }
    if (ourBytes != kTotal || got != kTotal)
        std::printf("tcp-recv-200mb-loopback: short transfer (ours %lld, baseline %lld bytes)\n", ourBytes, got);
    bench::report("tcp-recv-200mb-loopback", ours, base);
    WSACleanup();
}
