/*
 * Times how fast 200 MB come in over a loopback TCP connection, read through the exported calls
 * and through a plain recv loop. The two sides take turns, and each repetition gets a fresh
 * connection: the untimed step asks the sender to serve and then connects, and the timed step
 * reads until kTotal bytes or an early end, then closes. A last untimed round checks the received
 * bytes against the sender's pattern, and the byte counts left by the final timed round are
 * checked before the result is reported.
 */
#include <winsock.h>

#include <atomic>
#include <string>
#include <thread>

#include "bench.hpp"
#include "sender.hpp"

namespace {

constexpr long long kTotal = 200LL * 1024 * 1024;

using bench::pattern;
using bench::Sender;

}  // namespace

// ZLRECEIVETCP with count 65536 in a loop, against a plain recv loop into 64 KB.
BENCH_CASE(tcp_recv_200mb_loopback) {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 0), &d);
    auto open = vbt::fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
    auto receive = vbt::fn<BSTR(int, int)>("ZLRECEIVETCP");
    auto close = vbt::fn<void(int)>("ZLCLOSETCP");
    Sender sender(kTotal);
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
                // A receive may bring fewer than 65536 bytes, so the actual length is added up.
                // The string belongs to the caller, who frees it.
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
            // The expected byte follows from the position in the whole stream, not in this string,
            // so it does not matter how the data was split between receives.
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
