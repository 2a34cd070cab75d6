// The socket exports against real peers on loopback.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <vector>

#include "peer.hpp"
#include "sockets.hpp"
#include "vbcall.hpp"

using vbt::fn;
using vbt::take;

namespace {

peer::Winsock winsock;

// The name recorded for a number: this computer's name for a connection, "" when
// nothing is open under it.
auto OWNER = [](int h) { return take(fn<BSTR(short)>("ZLOWNERFROMHANDLE")(static_cast<short>(h))); };

std::string localName() {
    char buf[257] = {};
    gethostname(buf, 256);
    return buf;
}

double seconds(const std::function<void()>& f) {
    auto t = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}

// A handle that is not open answers at once: receives give "" without the
// 58-second wait a silent connection would cost.
void expectNotOpen(int h, const char* why) {
    if (h > 0 && h <= 32767) {
        EXPECT_EQ(OWNER(h), "") << why;
    }
    std::string got = "x";
    double s = seconds([&] { got = RECEIVETCP(h, 10); });
    EXPECT_EQ(got, "") << why;
    EXPECT_LT(s, 10.0) << why << ": a closed number must not wait";
}

}  // namespace

TEST(Lookups, AddressesAndNames) {
    EXPECT_EQ(LOCALIP(0), "0.0.0.0");
    EXPECT_EQ(LOCALIP(256), "0.0.0.0");  // only the low byte counts
    EXPECT_EQ(LOCALIP(200), "0.0.0.0");  // past the last address
    std::string first = LOCALIP(1);
    EXPECT_NE(first, "0.0.0.0");
    const hostent* self = gethostbyname(localName().c_str());
    ASSERT_TRUE(self);
    EXPECT_EQ(first, inet_ntoa(*reinterpret_cast<in_addr*>(self->h_addr_list[0])));
    EXPECT_EQ(ADDRIP(""), "");
    EXPECT_EQ(ADDRIP("   "), "");
    EXPECT_EQ(ADDRIP(nullptr), "");
    EXPECT_EQ(ADDRIP("  127.0.0.1  "), "127.0.0.1");
    EXPECT_EQ(ADDRIP("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(ADDRIP("localhost"), "127.0.0.1");
    EXPECT_EQ(ADDRIP("no-such-host.invalid"), "0.0.0.0");
    // Reverse look-ups, against what plain Winsock finds for the same address.
    auto reverse = [](unsigned long address) {
        const hostent* h = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET);
        return std::string(h && h->h_name ? h->h_name : "");
    };
    const std::string loopbackName = reverse(peer::loopback());
    ASSERT_NE(loopbackName, "");
    struct {
        const char* address;
        std::string name;
    } rows[] = {
        {"127.0.0.1", loopbackName},
        {"  127.0.0.1 ", loopbackName},
        {"localhost", loopbackName},  // a name is resolved first, then looked up back
        {"", reverse(inet_addr(first.c_str()))},  // the local computer's first address
        {"no-such-host.invalid", localName()},    // address 0: the local computer's own name
    };
    for (auto& r : rows) EXPECT_EQ(IPTOADDR(r.address), r.name) << "ZLIPTOADDR(\"" << r.address << "\")";
}

TEST(TcpClient, ReceiveStopsAtCountBufferAndClose) {
    std::atomic<bool> go{false};
    peer::Server server([&](SOCKET c) {
        peer::sendAll(c, "hello world");
        while (!go) Sleep(5);
        peer::sendAll(c, "tail");
    });
    ASSERT_TRUE(server.ok());
    int h = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
    ASSERT_GT(h, 0);
    EXPECT_EQ(RECEIVETCP(h, 5), "hello");   // the rest stays buffered
    EXPECT_EQ(RECEIVETCP(h, 0), "");
    EXPECT_EQ(RECEIVETCP(h, -3), "");
    go = true;
    // What was buffered, then one more recv that brought less than a full buffer.
    EXPECT_EQ(RECEIVETCP(h, 100), " worldtail");
    EXPECT_EQ(RECEIVETCP(h, 100), "");  // the peer closed: nothing, at once
    CLOSETCP(h);
    expectNotOpen(h, "after close");
}

TEST(TcpClient, LargeStreamArrivesWhole) {
    std::string data(300000, 0);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>('A' + i % 23);
    peer::Server server([&](SOCKET c) { peer::sendAll(c, data); });
    int h = OPENTCPCLIENT(server.port(), "", " 127.0.0.1 ");
    std::string got;
    for (std::string piece; !(piece = RECEIVETCP(h, 65536)).empty();) {
        EXPECT_LE(piece.size(), 65536u);
        got += piece;
    }
    EXPECT_EQ(got.size(), data.size());
    EXPECT_TRUE(got == data);
    CLOSETCP(h);
}

TEST(TcpClient, SendTrimsSpacesOnly) {
    std::string seen;
    {
        peer::Server server([&](SOCKET c) { seen = peer::recvAll(c); });
        int h = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
        SENDTCP(h, "  hi  ");
        SENDTCP(h, "");
        SENDTCP(h, "\tx y\r\n");  // tabs and line ends are kept, no line end added
        CLOSETCP(h);
    }
    EXPECT_EQ(seen, "hi\tx y\r\n");
}

TEST(TcpClient, PortServiceNeitherAndRefused) {
    // A service with its port from the system's table; the peer listens there.
    const char* service = nullptr;
    int port = 0;
    for (const char* s : {"directplaysrvr", "imip-channels", "rasadv", "man"}) {
        if (const servent* e = getservbyname(s, "tcp")) {
            service = s;
            port = ntohs(e->s_port);
            break;
        }
    }
    ASSERT_TRUE(service) << "no test service in the services table";
    std::string seen;
    {
        peer::Server server([&](SOCKET c) { seen = peer::recvAll(c); }, port);
        ASSERT_TRUE(server.ok()) << "port " << port << " of " << service << " is taken";
        int h = OPENTCPCLIENT(0, (std::string(" ") + service + " ").c_str(), "127.0.0.1");
        ASSERT_GT(h, 0);
        SENDTCP(h, "by service");
        CLOSETCP(h);
    }
    EXPECT_EQ(seen, "by service");

    EXPECT_EQ(OPENTCPCLIENT(80, "echo", "127.0.0.1"), 0);  // both given: nothing opened
    int neither = OPENTCPCLIENT(0, "  ", "127.0.0.1");
    EXPECT_GT(neither, 0);
    expectNotOpen(neither, "neither port nor service");

    int refused = OPENTCPCLIENT(peer::freePort(), "", "127.0.0.1");
    EXPECT_GT(refused, 0);
    expectNotOpen(refused, "refused connection");
    int unknown = OPENTCPCLIENT(0, "no-such-service", "127.0.0.1");
    expectNotOpen(unknown, "unknown service");
    int noHost = OPENTCPCLIENT(21, "", "no-such-host.invalid");
    expectNotOpen(noHost, "unresolved host");
    int badPort = OPENTCPCLIENT(65536 + 21, "", "127.0.0.1");
    expectNotOpen(badPort, "port beyond 65535");
}

TEST(TcpServer, TwoAcceptsGiveTwoWorkingHandles) {
    int port = peer::freePort();
    int server = OPENTCPSERVER(port);
    ASSERT_GT(server, 0);
    // The listener is bound to the local computer's first address.
    unsigned long address = inet_addr(LOCALIP(1).c_str());
    std::vector<std::string> replies(2);
    std::vector<std::thread> clients;
    for (int i = 0; i < 2; ++i) {
        clients.emplace_back([&, i] {
            SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
            sockaddr_in a = peer::at(address, port);
            if (connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
                peer::sendAll(s, "client" + std::to_string(i));
                shutdown(s, 1);
                replies[i] = peer::recvAll(s);
            }
            closesocket(s);
        });
        Sleep(50);  // the first client is accepted first
    }
    // The port is taken now: a second listener is not open, and an accept on
    // it comes back at once.
    int second = OPENTCPSERVER(port);
    expectNotOpen(second, "second listener on one port");
    expectNotOpen(ACCEPTTCP(second), "accept on a listener that is not open");
    // A listener carries no data: sends and receives on it come back at once.
    EXPECT_LT(seconds([&] {
                  SENDTCP(server, "x");
                  EXPECT_EQ(RECEIVETCP(server, 10), "");
              }),
              10.0);
    int a = ACCEPTTCP(server), b = ACCEPTTCP(server);
    EXPECT_EQ(OWNER(server), localName());
    EXPECT_EQ(OWNER(a), localName());  // accepted connections carry the listener's name
    EXPECT_GT(a, 0);
    EXPECT_GT(b, 0);
    EXPECT_NE(a, b);
    EXPECT_NE(a, server);
    EXPECT_EQ(RECEIVETCP(a, 100), "client0");
    EXPECT_EQ(RECEIVETCP(b, 100), "client1");
    SENDTCP(a, "to0");
    SENDTCP(b, "to1");
    CLOSETCP(a);
    CLOSETCP(b);
    for (auto& t : clients) t.join();
    EXPECT_EQ(replies[0], "to0");
    EXPECT_EQ(replies[1], "to1");
    CLOSETCP(server);
    // A closed listener accepts nothing, and the call does not wait.
    int none = ACCEPTTCP(server);
    expectNotOpen(none, "accept on a closed listener");
}

TEST(Udp, RoundTripAndWrongKindCloses) {
    int port = peer::freePort(SOCK_DGRAM);
    int h = OPENUDP(port);
    ASSERT_GT(h, 0);
    EXPECT_EQ(OWNER(h), localName());
    int taken = OPENUDP(port);  // the port is bound already: a number with nothing open
    EXPECT_GT(taken, 0);
    EXPECT_NE(taken, h);
    EXPECT_EQ(OWNER(taken), "");
    SOCKET mine = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in me = peer::at(peer::loopback(), 0);
    bind(mine, reinterpret_cast<sockaddr*>(&me), sizeof me);
    int myPort = peer::portOf(mine);

    CLOSETCP(h);  // the other kind: stays open
    sockaddr_in to = peer::at(peer::loopback(), port);
    sendto(mine, "ping", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    // host and port name no filter: the datagram from any sender comes back
    EXPECT_EQ(RECEIVEUDP(h, "10.9.9.9", 1), "ping");

    SENDUDP(h, "  pong  ", " 127.0.0.1 ", myPort);
    char buf[100];
    int n = recv(mine, buf, sizeof buf, 0);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "pong");
    // A host that does not resolve sends nothing (not to 0.0.0.0, which some
    // stacks hand to this computer); neither does a port beyond 65535.
    SENDUDP(h, "lost", "no-such-host.invalid", myPort);
    SENDUDP(h, "lost", "127.0.0.1", myPort + 65536);
    SENDUDP(h, "last", "127.0.0.1", myPort);
    n = recv(mine, buf, sizeof buf, 0);
    EXPECT_EQ(std::string(buf, n > 0 ? n : 0), "last");
    closesocket(mine);

    CLOSEUDP(h);
    EXPECT_EQ(RECEIVEUDP(h, "", 0), "");  // closed: no wait
    SENDUDP(h, "x", "127.0.0.1", myPort);

    // A TCP handle survives a UDP close.
    peer::Server server([](SOCKET c) { peer::sendAll(c, "still open"); });
    int t = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
    CLOSEUDP(t);
    EXPECT_EQ(RECEIVETCP(t, 100), "still open");
    CLOSETCP(t);
}

TEST(Handles, WrongKindAnswersAtOnceAndLeavesTheHandleOpen) {
    std::atomic<bool> go{false};
    peer::Server server([&](SOCKET c) {
        while (!go) Sleep(5);
        peer::sendAll(c, "tcp data");
    });
    struct Go {  // lets the peer finish even when an assertion ends the test early
        std::atomic<bool>& flag;
        ~Go() { flag = true; }
    } release{go};
    int tcp = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
    int port = peer::freePort(SOCK_DGRAM);
    int udp = OPENUDP(port);
    ASSERT_GT(tcp, 0);
    ASSERT_GT(udp, 0);
    int accepted = -1;
    double s = seconds([&] {
        EXPECT_EQ(RECEIVETCP(udp, 10), "");
        SENDTCP(udp, "not sent");
        EXPECT_EQ(RECEIVEUDP(tcp, "", 0), "");
        SENDUDP(tcp, "not sent", "127.0.0.1", port);
        accepted = ACCEPTTCP(tcp);  // a client, not a listener
        expectNotOpen(ACCEPTTCP(udp), "accept on a UDP handle");
    });
    EXPECT_LT(s, 10.0) << "an operation of the wrong kind must not wait";
    expectNotOpen(accepted, "accept on a client connection");
    // Both still work as their own kind.
    go = true;
    EXPECT_EQ(RECEIVETCP(tcp, 100), "tcp data");
    SENDUDP(udp, "to myself", "127.0.0.1", port);
    EXPECT_EQ(RECEIVEUDP(udp, "", 0), "to myself");
    CLOSETCP(tcp);
    CLOSEUDP(udp);
}

TEST(Handles, FreeAndBadNumbersDoNothing) {
    for (int h : {0, -1, -32768, 32767, 32768, 1 << 30}) {
        SCOPED_TRACE(h);
        expectNotOpen(h, "free number");
        SENDTCP(h, "x");
        SENDUDP(h, "x", "127.0.0.1", 9);
        CLOSETCP(h);
        CLOSEUDP(h);
        EXPECT_EQ(RECEIVEUDP(h, "127.0.0.1", 9), "");
    }
}

// Runs in its own CTest entry (win32-net-timeout): a silent peer holds the
// receive for the whole time-out of 58.6 s.
TEST(Timeout, DISABLED_SilentPeerEndsAfterTheWait) {
    std::atomic<bool> done{false};
    peer::Server server([&](SOCKET c) {
        while (!done) Sleep(50);
        peer::sendAll(c, "late");
    });
    int h = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
    std::string got = "x";
    double s = seconds([&] { got = RECEIVETCP(h, 10); });
    EXPECT_EQ(got, "");
    // 58 s and 622592 us, so a wait of a full 60 s is wrong.
    EXPECT_GT(s, 58.4);
    EXPECT_LT(s, 59.8);
    // The time-out closes nothing: what comes later is still received.
    done = true;
    EXPECT_EQ(RECEIVETCP(h, 10), "late");
    CLOSETCP(h);
}

// A peer that accepts and never reads: once the buffers are full, the send waits
// one wait (58.6 s) for room, then gives up. The connection stays open.
TEST(Stall, DISABLED_SendToAPeerThatNeverReads) {
    const std::string big(50'000'000, 'b');
    std::string got;
    {
        std::atomic<bool> reading{false};
        peer::Server server([&](SOCKET c) {
            while (!reading) Sleep(50);
            got = peer::recvAll(c);
        });
        int h = OPENTCPCLIENT(server.port(), "", "127.0.0.1");
        double s = seconds([&] { SENDTCP(h, big.c_str()); });
        EXPECT_GT(s, 58.4);
        EXPECT_LT(s, 65.0);
        reading = true;
        SENDTCP(h, "tail");
        CLOSETCP(h);
    }  // the peer has read everything once it is gone
    EXPECT_LT(got.size(), big.size());
    ASSERT_GE(got.size(), 4u);
    EXPECT_EQ(got.substr(got.size() - 4), "tail");
}
