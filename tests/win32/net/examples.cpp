// The examples of the sockets reference page, call for call. Ports the system
// picks stand for the page's 5000 and 5001: both DLLs' tests run at once.
#include <gtest/gtest.h>

#include <string>

#include "peer.hpp"
#include "sockets.hpp"
#include "vbcall.hpp"

using vbt::fn;
using vbt::take;

namespace {


// The page's opening lines: a listener on ZLLOCALIP(1), a client of it, and the
// accepted connection (the client waits in the backlog, so the accept returns at once).
struct Pair {
    int port = peer::freePort();
    int server = OPENTCPSERVER(port);
    int client = OPENTCPCLIENT(port, "", LOCALIP(1).c_str());
    int conn = ACCEPTTCP(server);
    void close() {
        CLOSETCP(conn);
        CLOSETCP(client);
        CLOSETCP(server);
    }
};

std::string reverseName(const char* address) {
    unsigned long a = inet_addr(address);
    const hostent* h = gethostbyaddr(reinterpret_cast<const char*>(&a), 4, AF_INET);
    return h && h->h_name ? h->h_name : "";
}

}  // namespace

TEST(Example, ZLLOCALIP) {
    peer::Winsock ws;
    std::string first = LOCALIP(1);
    EXPECT_NE(inet_addr(first.c_str()), INADDR_NONE) << first;
    EXPECT_NE(first, "0.0.0.0");
    EXPECT_EQ(LOCALIP(0), "0.0.0.0");
    EXPECT_EQ(LOCALIP(200), "0.0.0.0");
}

TEST(Example, ZLADDRIP) {
    EXPECT_EQ(ADDRIP("10.1.2.3"), "10.1.2.3");
    EXPECT_EQ(ADDRIP("localhost"), "127.0.0.1");
    EXPECT_EQ(ADDRIP("no-such-host.invalid"), "0.0.0.0");
    EXPECT_EQ(ADDRIP(""), "");
}

TEST(Example, ZLIPTOADDR) {
    peer::Winsock ws;
    std::string loopbackName = reverseName("127.0.0.1");
    ASSERT_NE(loopbackName, "");
    EXPECT_EQ(IPTOADDR("127.0.0.1"), loopbackName);
    char own[257] = {};
    gethostname(own, 256);
    EXPECT_EQ(IPTOADDR("no-such-host.invalid"), own);
}

TEST(Example, ZLOPENTCPCLIENT) {
    Pair p;
    EXPECT_GT(p.client, 0);
    EXPECT_EQ(OPENTCPCLIENT(80, "http", "localhost"), 0);
    // The connection is open: bytes cross it.
    SENDTCP(p.client, "x");
    EXPECT_EQ(RECEIVETCP(p.conn, 1), "x");
    p.close();
}

TEST(Example, ZLOPENTCPSERVER) {
    Pair p;
    CLOSETCP(p.server);
    SENDTCP(p.client, "still here");
    EXPECT_EQ(RECEIVETCP(p.conn, 10), "still here");
    CLOSETCP(p.conn);
    CLOSETCP(p.client);
}

TEST(Example, ZLACCEPTTCP) {
    Pair p;
    SENDTCP(p.conn, "Hello");
    EXPECT_EQ(RECEIVETCP(p.client, 5), "Hello");
    p.close();
}

TEST(Example, ZLCLOSETCP) {
    Pair p;
    CLOSETCP(p.client);
    EXPECT_EQ(RECEIVETCP(p.conn, 10), "");
    CLOSETCP(p.conn);
    CLOSETCP(p.server);
}

TEST(Example, ZLCLOSEUDP) {
    int port = peer::freePort(SOCK_DGRAM);
    int u = OPENUDP(port);
    CLOSEUDP(u);
    u = OPENUDP(port);
    SENDUDP(u, "again", "127.0.0.1", port);
    EXPECT_EQ(RECEIVEUDP(u, "", 0), "again");
    CLOSEUDP(u);
}

TEST(Example, ZLSENDTCP) {
    Pair p;
    SENDTCP(p.client, "  HEAD / HTTP/1.0\r\n\r\n  ");
    std::string got = RECEIVETCP(p.conn, 100);
    EXPECT_EQ(got, "HEAD / HTTP/1.0\r\n\r\n");
    EXPECT_EQ(got.size(), 19u);
    p.close();
}

TEST(Example, ZLSENDUDP) {
    int port = peer::freePort(SOCK_DGRAM);
    int u = OPENUDP(port);
    SENDUDP(u, " ping ", "127.0.0.1", port);
    EXPECT_EQ(RECEIVEUDP(u, "", 0), "ping");
    CLOSEUDP(u);
}

TEST(Example, ZLOPENUDPCONNECT) {
    int port = peer::freePort(SOCK_DGRAM);
    int u = OPENUDP(port);
    EXPECT_GT(u, 0);
    SENDUDP(u, "hello", "127.0.0.1", port);
    EXPECT_EQ(RECEIVEUDP(u, "", 0), "hello");
    CLOSEUDP(u);
}

TEST(Example, ZLRECEIVETCP) {
    Pair p;
    SENDTCP(p.client, "abcdef");
    Sleep(50);  // the six bytes of the one send have arrived before the first read
    EXPECT_EQ(RECEIVETCP(p.conn, 4), "abcd");
    EXPECT_EQ(RECEIVETCP(p.conn, 2), "ef");
    EXPECT_EQ(RECEIVETCP(p.conn, 0), "");
    p.close();
}

TEST(Example, ZLRECEIVEUDP) {
    int port = peer::freePort(SOCK_DGRAM);
    int u = OPENUDP(port);
    SENDUDP(u, "one", "127.0.0.1", port);
    SENDUDP(u, "two", "127.0.0.1", port);
    EXPECT_EQ(RECEIVEUDP(u, "", 0), "one");
    EXPECT_EQ(RECEIVEUDP(u, "10.9.9.9", 7), "two");
    CLOSEUDP(u);
}
