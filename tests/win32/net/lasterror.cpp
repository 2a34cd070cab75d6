// Err.LastDllError after the socket functions: Windows Sockets' own numbers for
// a refused connection or a host that does not resolve, 87 for a number that is
// not open (or of the other kind) and for a port out of range, 0 otherwise.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "lasterror.hpp"
#include "peer.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {
// ERROR_INVALID_PARAMETER is 87, for calls turned down because of their arguments. A peer that
// refuses a connection is another case and gives WSAECONNREFUSED.
constexpr DWORD kRefused = ERROR_INVALID_PARAMETER;
// A positive number that fits in 16 bits, far above the few handles this test opens. The rows that
// use it rely on nothing being open under it.
constexpr int kNotOpen = 31998;
}  // namespace

// Each row names a case, makes one call and gives the error number expected after it. Rows that
// care about the text check it inside the lambda, once the error has been captured.
TEST(LastError, LookUps) {
    peer::Winsock ws;
    auto localIp = vbt::retyped<BSTR(__stdcall*)(int)>(fn<BSTR(unsigned char)>("ZLLOCALIP"));
    auto addrIp = fn<BSTR(const char*)>("ZLADDRIP");
    auto ipToAddr = fn<BSTR(const char*)>("ZLIPTOADDR");
    // For rows where only the error counts. withLastError hands back the result and the error
    // together, so freeing the string afterwards cannot change the number returned.
    auto textOf = [](auto call) {
        auto [r, e] = withLastError(call);
        SysFreeString(r);
        return e;
    };
    expectCauses({
        {"ZLLOCALIP(1)", [&] {
             auto [r, e] = withLastError([&] { return localIp(1); });
             EXPECT_FALSE(take(r).empty());
             return e;
         }, 0},
        {"ZLLOCALIP of an address the computer has not", [&] {
             auto [r, e] = withLastError([&] { return localIp(99); });
             EXPECT_EQ(take(r), "0.0.0.0");
             return e;
         }, kRefused},
        {"ZLADDRIP", [&] {
             auto [r, e] = withLastError([&] { return addrIp("127.0.0.1"); });
             EXPECT_EQ(take(r), "127.0.0.1");
             return e;
         }, 0},
        {"ZLADDRIP of a host that does not resolve", [&] { return textOf([&] { return addrIp("no-such-host.invalid"); }); }, WSAHOST_NOT_FOUND},
        {"ZLADDRIP of no host", [&] { return textOf([&] { return addrIp("  "); }); }, kRefused},
        {"ZLIPTOADDR", [&] { return textOf([&] { return ipToAddr("127.0.0.1"); }); }, 0},
        {"ZLIPTOADDR of a host that does not resolve", [&] { return textOf([&] { return ipToAddr("no-such-host.invalid"); }); }, WSAHOST_NOT_FOUND},
    });
}

// The rows form one session and depend on their order: client, server, accepted and udp are filled
// by the row that opens each and used by later ones. Moving a row up would hand its call a 0
// instead of a handle.
TEST(LastError, TcpAndUdp) {
    peer::Winsock ws;
    auto openClient = fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
    auto openServer = fn<int(int)>("ZLOPENTCPSERVER");
    auto openUdp = fn<int(int)>("ZLOPENUDPCONNECT");
    auto accept = fn<int(int)>("ZLACCEPTTCP");
    auto closeTcp = fn<void(int)>("ZLCLOSETCP");
    auto closeUdp = fn<void(int)>("ZLCLOSEUDP");
    auto sendTcp = fn<void(int, const char*)>("ZLSENDTCP");
    auto sendUdp = fn<void(int, const char*, const char*, int)>("ZLSENDUDP");
    auto receiveTcp = fn<BSTR(int, int)>("ZLRECEIVETCP");
    auto receiveUdp = fn<BSTR(int, const char*, int)>("ZLRECEIVEUDP");
    auto localIp = vbt::retyped<BSTR(__stdcall*)(int)>(fn<BSTR(unsigned char)>("ZLLOCALIP"));

    std::string seen;
    // The peer sends its two bytes unasked, then reads until the client closes. seen is declared
    // before echo and so outlives the server whose handler writes to it.
    peer::Server echo([&](SOCKET c) {
        peer::sendAll(c, "hi");
        seen = peer::recvAll(c);
    });
    ASSERT_TRUE(echo.ok());
    // Nothing ever listens on refusedPort, which is what makes the connect to it fail with
    // WSAECONNREFUSED.
    const int listenPort = peer::freePort(), udpPort = peer::freePort(SOCK_DGRAM), refusedPort = peer::freePort();
    // The listener is bound to the computer's first address, not to loopback, so the connector
    // thread has to dial this one.
    const unsigned long localAddress = inet_addr(take(localIp(1)).c_str());
    int client = 0, server = 0, accepted = 0, udp = 0;
    std::thread connector;
    SOCKET mine = socket(AF_INET, SOCK_DGRAM, 0);
    // Port 0 lets the system pick a free port; portOf(mine) reads it back for the ZLSENDUDP row.
    sockaddr_in me = peer::at(peer::loopback(), 0);
    bind(mine, reinterpret_cast<sockaddr*>(&me), sizeof me);
    expectCauses({
        {"ZLOPENTCPCLIENT", [&] {
             auto [r, e] = withLastError([&] { return openClient(echo.port(), "", "127.0.0.1"); });
             client = r;
             return e;
         }, 0},
        {"ZLOPENTCPCLIENT to a port nobody listens on", [&] { return withLastError([&] { return openClient(refusedPort, "", "127.0.0.1"); }).second; }, WSAECONNREFUSED},
        {"ZLOPENTCPCLIENT to a host that does not resolve", [&] { return withLastError([&] { return openClient(21, "", "no-such-host.invalid"); }).second; }, WSAHOST_NOT_FOUND},
        {"ZLOPENTCPCLIENT of a service the system does not know", [&] { return withLastError([&] { return openClient(0, "no-such-service", "127.0.0.1"); }).second; }, WSANO_DATA},
        {"ZLOPENTCPCLIENT with port and service", [&] { return withLastError([&] { return openClient(80, "echo", "127.0.0.1"); }).second; }, kRefused},
        {"ZLOPENTCPCLIENT to a port beyond 65535", [&] { return withLastError([&] { return openClient(65536 + 21, "", "127.0.0.1"); }).second; }, kRefused},
        {"ZLRECEIVETCP", [&] {
             // Asks for exactly the two bytes sent. The peer keeps the connection open, so a
             // larger count could wait for more.
             auto [r, e] = withLastError([&] { return receiveTcp(client, 2); });
             EXPECT_EQ(take(r), "hi");
             return e;
         }, 0},
        {"ZLRECEIVETCP of a number not open", [&] { auto [r, e] = withLastError([&] { return receiveTcp(kNotOpen, 2); }); SysFreeString(r); return e; }, kRefused},
        {"ZLSENDTCP", [&] { return lastErrorOf([&] { sendTcp(client, "bye"); }); }, 0},
        {"ZLSENDTCP to a number not open", [&] { return lastErrorOf([&] { sendTcp(kNotOpen, "bye"); }); }, kRefused},
        {"ZLCLOSETCP", [&] { return lastErrorOf([&] { closeTcp(client); }); }, 0},
        {"ZLCLOSETCP again", [&] { return lastErrorOf([&] { closeTcp(client); }); }, kRefused},
        {"ZLOPENTCPSERVER", [&] {
             auto [r, e] = withLastError([&] { return openServer(listenPort); });
             server = r;
             // Started only after the listener is open, and with e already captured. The
             // connection can queue there until the ZLACCEPTTCP row takes it.
             connector = std::thread([&] {
                 SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
                 sockaddr_in a = peer::at(localAddress, listenPort);
                 connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
                 Sleep(200);
                 closesocket(s);
             });
             return e;
         }, 0},
        {"ZLOPENTCPSERVER on a port beyond 65535", [&] { return withLastError([&] { return openServer(70000); }).second; }, kRefused},
        {"ZLACCEPTTCP", [&] {
             auto [r, e] = withLastError([&] { return accept(server); });
             accepted = r;
             return e;
         }, 0},
        {"ZLACCEPTTCP on a number not open", [&] { return withLastError([&] { return accept(kNotOpen); }).second; }, kRefused},
        {"ZLSENDTCP on a listener", [&] { return lastErrorOf([&] { sendTcp(server, "x"); }); }, kRefused},
        {"ZLOPENUDPCONNECT", [&] {
             auto [r, e] = withLastError([&] { return openUdp(udpPort); });
             udp = r;
             return e;
         }, 0},
        {"ZLOPENUDPCONNECT on a port beyond 65535", [&] { return withLastError([&] { return openUdp(70000); }).second; }, kRefused},
        {"ZLSENDUDP", [&] { return lastErrorOf([&] { sendUdp(udp, "pong", "127.0.0.1", peer::portOf(mine)); }); }, 0},
        {"ZLSENDUDP to a host that does not resolve", [&] { return lastErrorOf([&] { sendUdp(udp, "x", "no-such-host.invalid", 9); }); }, WSAHOST_NOT_FOUND},
        {"ZLRECEIVEUDP", [&] {
             // The datagram goes out before the receive, so the call finds it waiting. The host
             // given to the receive does not resolve, yet 0 is expected: host and port are no
             // filter here.
             sockaddr_in to = peer::at(peer::loopback(), udpPort);
             sendto(mine, "ping", 4, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
             auto [r, e] = withLastError([&] { return receiveUdp(udp, "no-such-host.invalid", 1); });
             EXPECT_EQ(take(r), "ping");
             return e;
         }, 0},
        {"ZLRECEIVEUDP of a number not open", [&] { auto [r, e] = withLastError([&] { return receiveUdp(kNotOpen, "", 0); }); SysFreeString(r); return e; }, kRefused},
        {"ZLCLOSEUDP of a TCP connection", [&] { return lastErrorOf([&] { closeUdp(accepted); }); }, kRefused},
        {"ZLCLOSEUDP", [&] { return lastErrorOf([&] { closeUdp(udp); }); }, 0},
    });
    // Still open, as the ZLCLOSEUDP row above was refused for being of the other kind.
    closeTcp(accepted);
    closeTcp(server);
    // Destroying a thread that is still joinable ends the whole program. The check covers a
    // connector that was never started.
    if (connector.joinable()) connector.join();
    closesocket(mine);
}
