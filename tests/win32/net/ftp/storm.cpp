// Socket calls of every kind on many threads at once, as a program that runs for
// days makes them: TCP echoes through the library's own listener, UDP round
// trips, name look-ups and FTP sessions. Every result is checked. The test
// program holds no Winsock start-up of its own while the threads run, so a
// start-up count that goes wrong closes sockets under the threads' feet.
#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <winsock.h>

#include "peers.hpp"

namespace {

using S = const char*;
const auto OPENTCPCLIENT = vbt::fn<int(int, S, S)>("ZLOPENTCPCLIENT");
const auto OPENTCPSERVER = vbt::fn<int(int)>("ZLOPENTCPSERVER");
const auto OPENUDP = vbt::fn<int(int)>("ZLOPENUDPCONNECT");
const auto ACCEPTTCP = vbt::fn<int(int)>("ZLACCEPTTCP");
const auto CLOSETCP = vbt::fn<void(int)>("ZLCLOSETCP");
const auto CLOSEUDP = vbt::fn<void(int)>("ZLCLOSEUDP");
const auto SENDTCP = vbt::fn<void(int, S)>("ZLSENDTCP");
const auto SENDUDP = vbt::fn<void(int, S, S, int)>("ZLSENDUDP");
auto RECEIVETCP = [](int h, int n) { return vbt::take(vbt::fn<BSTR(int, int)>("ZLRECEIVETCP")(h, n)); };
auto RECEIVEUDP = [](int h) { return vbt::take(vbt::fn<BSTR(int, S, int)>("ZLRECEIVEUDP")(h, "", 0)); };
auto ADDRIP = [](S h) { return vbt::take(vbt::fn<BSTR(S)>("ZLADDRIP")(h)); };
auto LOCALIP = [](int slot) { return vbt::take(vbt::fn<BSTR(int)>("ZLLOCALIP")(slot)); };
auto OWNER = [](int h) { return vbt::take(vbt::fn<BSTR(short)>("ZLOWNERFROMHANDLE")(static_cast<short>(h))); };

// Ports that were free a moment ago, picked under a start-up of the test's own
// that ends before the storm begins.
std::vector<int> freePorts(int type, int n) {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 0), &d);
    std::vector<SOCKET> held;
    std::vector<int> ports;
    for (int i = 0; i < n; ++i) {
        SOCKET s = socket(AF_INET, type, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
        int len = sizeof a;
        getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
        ports.push_back(ntohs(a.sin_port));
        held.push_back(s);  // held until all are picked, so no two are the same
    }
    for (SOCKET s : held) closesocket(s);
    WSACleanup();
    return ports;
}

// Everything up to and with the first line end, or what came before the
// connection ended.
std::string lineOn(int h) {
    std::string got;
    while (got.find('\n') == std::string::npos) {
        std::string piece = RECEIVETCP(h, 100);
        if (piece.empty()) break;
        got += piece;
    }
    return got;
}

struct Faults {
    std::atomic<int> count{0};
    std::mutex lock;
    std::string first;
    void check(bool ok, const std::string& what) {
        if (ok) return;
        if (count++ < 8) {
            std::lock_guard<std::mutex> g(lock);
            first += "  " + what + "\n";
        }
    }
};

}  // namespace

TEST(SocketStorm, DISABLED_EveryKindOnTwelveThreads) {
    constexpr int kThreads = 8, kRounds = 100;
    const std::string ftpHost = peers::real();
    const std::string local = LOCALIP(1);  // where the library's listener is bound
    ASSERT_NE(local, "0.0.0.0");
    const int before = peers::openNumbers();
    const int tcpPort = freePorts(SOCK_STREAM, 1)[0];
    const std::vector<int> udpPorts = freePorts(SOCK_DGRAM, kThreads);

    const int server = OPENTCPSERVER(tcpPort);
    ASSERT_NE(OWNER(server), "") << "listener on port " << tcpPort;
    Faults faults;
    std::atomic<bool> stop{false};
    // One thread accepts (Wine fails all but one of several accepts waiting on
    // one listener) and hands each connection to an echo thread of its own.
    std::vector<std::thread> echoes;
    std::thread acceptor([&] {
        for (;;) {
            int a = ACCEPTTCP(server);
            if (stop) {
                CLOSETCP(a);
                return;
            }
            faults.check(OWNER(a) != "", "accept gave a number with nothing open");
            echoes.emplace_back([&, a] {
                std::string line = lineOn(a);
                SENDTCP(a, line.c_str());
                CLOSETCP(a);
            });
        }
    });

    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([&, t] {
            Ftp ftp;
            for (int r = 0; r < kRounds; ++r) {
                const std::string tag = "t" + std::to_string(t) + "r" + std::to_string(r);
                int c = OPENTCPCLIENT(tcpPort, "", local.c_str());
                SENDTCP(c, (tag + "\n").c_str());
                std::string echo = lineOn(c);
                faults.check(echo == tag + "\n", "TCP echo of " + tag + " came back as '" + echo + "'");
                CLOSETCP(c);

                int u = OPENUDP(udpPorts[t]);
                faults.check(OWNER(u) != "", "UDP open " + tag + " gave a number with nothing open");
                SENDUDP(u, tag.c_str(), "127.0.0.1", udpPorts[t]);
                std::string back = RECEIVEUDP(u);
                faults.check(back == tag, "UDP datagram " + tag + " came back as '" + back + "'");
                CLOSEUDP(u);

                std::string ip = ADDRIP("localhost");
                faults.check(ip == "127.0.0.1", "look-up " + tag + " gave '" + ip + "'");

                if (r % 10 == t % 10) {
                    long f = ftp.connect(ftpHost.c_str(), "zuser", "zpass");
                    faults.check(f > 0, "FTP connect " + tag + " failed");
                    if (f > 0) {
                        std::string dir = ftp.curDir(f);
                        faults.check(dir == "/", "FTP current folder " + tag + " was '" + dir + "'");
                        ftp.quit(f);
                    }
                }
            }
        });
    // Meanwhile the quickest start-up and clean-up there is, back to back.
    std::atomic<bool> done{false};
    std::vector<std::thread> lookups;
    for (int t = 0; t < 4; ++t)
        lookups.emplace_back([&] {
            while (!done) {
                std::string ip = ADDRIP("127.0.0.1");
                faults.check(ip == "127.0.0.1", "look-up of 127.0.0.1 gave '" + ip + "'");
            }
        });
    for (auto& w : workers) w.join();
    done = true;
    for (auto& l : lookups) l.join();

    stop = true;
    // Wakes the acceptor. The client stays open until the acceptor has taken it: one
    // closed at once may leave the backlog before the accept sees it, and the accept
    // would wait out its whole wait.
    const int wake = OPENTCPCLIENT(tcpPort, "", local.c_str());
    acceptor.join();
    CLOSETCP(wake);
    for (auto& e : echoes) e.join();
    CLOSETCP(server);

    EXPECT_EQ(faults.count.load(), 0) << "first faults:\n" << faults.first;
    EXPECT_EQ(peers::openNumbers(), before) << "numbers left open";
}
