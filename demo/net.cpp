/*
 * Exercises the address lookups, then a TCP and a UDP exchange in which this program plays both
 * ends. Everything runs on one thread, so the order matters: the listener opens before the client
 * connects, and each text is sent before the other end reads it. Free ports are picked at run
 * time, so the step needs no fixed port.
 */
#include <winsock.h>

#include "tour.hpp"

namespace {

// A loopback port that was free a moment ago.
int freePort(int type) {
    WSADATA d;
    WSAStartup(MAKEWORD(2, 0), &d);
    SOCKET s = socket(AF_INET, type, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = inet_addr("127.0.0.1");
    // The port in the zeroed address is 0, which asks Windows to choose a free one; getsockname
    // then tells which.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    int len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    closesocket(s);
    WSACleanup();
    // The port is stored high byte first: 50000 is &HC350, but a little-endian read of the field
    // gives &H50C3, or 20675, until ntohs swaps it.
    return ntohs(a.sin_port);
}

}  // namespace

TOUR_STEP(net, 60) {
    using vbt::fn;
    using vbt::take;
    auto text = [](const char* name, const char* arg) { return take(fn<BSTR(const char*)>(name)(arg)); };
    std::string local = take(fn<BSTR(unsigned char)>("ZLLOCALIP")(1));
    tour::say("ZLLOCALIP(1) = \"%s\", ZLLOCALIP(0) = \"%s\"", local.c_str(),
              take(fn<BSTR(unsigned char)>("ZLLOCALIP")(0)).c_str());
    tour::say("ZLADDRIP(\"localhost\") = \"%s\", ZLIPTOADDR(\"127.0.0.1\") = \"%s\"",
              text("ZLADDRIP", "localhost").c_str(), text("ZLIPTOADDR", "127.0.0.1").c_str());

    // A listener, a client to it and the accepted end, all in this program.
    auto openServer = fn<int(int)>("ZLOPENTCPSERVER");
    auto openClient = fn<int(int, const char*, const char*)>("ZLOPENTCPCLIENT");
    auto accept = fn<int(int)>("ZLACCEPTTCP");
    auto send = fn<void(int, const char*)>("ZLSENDTCP");
    auto receive = [](int h, int n) { return take(fn<BSTR(int, int)>("ZLRECEIVETCP")(h, n)); };
    auto closeTcp = fn<void(int)>("ZLCLOSETCP");
    int port = freePort(SOCK_STREAM);
    int server = openServer(port);
    // The port number is given, so the service name stays empty; the call for "echo" further down
    // gives both.
    int client = openClient(port, "", local.c_str());  // connects through the listener's backlog
    int accepted = accept(server);
    // 17 characters go in, and 13 are left once the spaces at both ends are trimmed.
    send(client, "  Hallo, Server  ");
    std::string atServer = receive(accepted, 100);
    send(accepted, "Hallo, Client");
    std::string atClient = receive(client, 100);
    tour::say("TCP on port %d: listener %d, client %d, accepted %d", port, server, client, accepted);
    tour::say("  server got \"%s\" (sent text is trimmed), client got \"%s\"", atServer.c_str(), atClient.c_str());
    // Everything sent has been read by now, so the next receive on the accepted end meets a closed
    // connection with no data left.
    closeTcp(client);
    tour::say("  after the client closed, ZLRECEIVETCP on the accepted end = \"%s\"", receive(accepted, 100).c_str());
    closeTcp(accepted);
    closeTcp(server);
    tour::say("  ZLOPENTCPCLIENT(80, \"echo\", ...) = %d (a port and a service: nothing opened)",
              openClient(80, "echo", "127.0.0.1"));

    // Two UDP sockets talking to each other.
    auto openUdp = fn<int(int)>("ZLOPENUDPCONNECT");
    auto sendUdp = fn<void(int, const char*, const char*, int)>("ZLSENDUDP");
    auto receiveUdp = fn<BSTR(int, const char*, int)>("ZLRECEIVEUDP");
    int pa = freePort(SOCK_DGRAM), pb = freePort(SOCK_DGRAM);
    // Both sockets must be open before the send, because UDP has no connection and does not keep a
    // datagram for a port that nobody has opened.
    int a = openUdp(pa), b = openUdp(pb);
    sendUdp(a, "ping", "127.0.0.1", pb);
    std::string got = take(receiveUdp(b, "", 0));
    tour::say("UDP %d -> %d: \"%s\"", pa, pb, got.c_str());
    fn<void(int)>("ZLCLOSEUDP")(a);
    fn<void(int)>("ZLCLOSEUDP")(b);
}
