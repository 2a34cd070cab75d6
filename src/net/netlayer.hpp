// The connection layer: blocking IPv4 TCP and UDP over Windows Sockets, under
// numbers of the shared handle numbering. The socket exports and the FTP client
// stand on it. Every open starts Windows Sockets for itself and every close
// cleans up, so an open connection holds one start-up.
//
// Usage: take a number with zl::handles::reserve(Kind::Tcp) (or Kind::Udp),
// then open under it. A failed open frees the number again. Each operation
// notes its error number for the calling thread (NETLASTERROR), 0 on success.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

#include "net/netcore.hpp"
#include "net/tlsrecord.hpp"

namespace zl::net {

enum class CloseKind { Tcp, Udp, Any };

// A TCP client (connect to host:port) or listener (bind to host's first
// address and port, backlog 5). port -1 takes the port of the TCP service
// `service`. An empty host is the local computer. Returns 0 or the error number.
int NETOPENTCP(int handle, std::string_view host, int port, std::string_view service, bool listener,
               int timeoutMs = kDefaultTimeout);

// Waits (without a time-out) for one client of the listener and registers it
// under `fresh`, a reserved number. Returns 0 or the error number.
int NETACCEPT(int listener, int fresh);

// A UDP socket bound to INADDR_ANY:port (port 0: any free one; -1: not bound).
int NETOPENUDP(int handle, int port, int timeoutMs = kDefaultTimeout);

// Sends all bytes on a TCP handle (an empty text makes one send of 0 bytes).
// Every wait for the socket to take more lasts at most the connection's wait:
// a peer that stops reading ends the send as a failure (error 24), not never.
bool NETSEND(int handle, std::string_view bytes);

// One line without CR and LF; "" when nothing came (see readLine).
std::string NETREADLINE(int handle);

// The end of a wait that several reads share (a reply of many lines).
using Deadline = std::chrono::steady_clock::time_point;

// The same, waiting for the socket no later than `until`: a wait cut short by
// it ends as a time-out does.
std::string NETREADLINE(int handle, Deadline until);

// The connection's wait (58.6 s for 60000 ms) from now.
Deadline deadlineAfter(int timeoutMs);

// Up to n bytes (see receiveUpTo).
std::string NETRECV(int handle, long n);
// The same into `out`, whose capacity is reused (a receive loop allocates once).
void NETRECV(int handle, long n, ByteRun& out);

// One datagram to address (network order) and port.
bool NETSENDTO(int handle, std::string_view bytes, std::uint32_t address, int port);

struct Datagram {
    std::string data;
    std::uint32_t address = 0;  // sender, network order
    int port = 0;               // sender, host order
};
Datagram NETRECVFROM(int handle);

// Closes the socket and frees the number; a handle of another kind than the
// one required stays open. True when something was closed.
bool NETCLOSE(int handle, CloseKind kind);

// Address number n (from 1) of the host, network order; 0 when there is none.
std::uint32_t NETRESOLVE(std::string_view host, int n);

// The host name of an address; for address 0 the local computer's name.
std::string NETHOSTNAME(std::uint32_t address);

// Makes a TLS client handshake on an open TCP connection, the certificate
// checked for `serverName`; from then on the connection's sends and reads go
// through the session, and its close ends the session with a close notify.
// With `sibling` (an open TLS connection to the same server) the session
// offers to resume the sibling's and is checked for the sibling's name.
// Failure::None on success; on failure the connection stays open, fit only
// to be closed.
tls::Failure NETSTARTTLS(int handle, std::string_view serverName, int sibling = 0);

// True when the connection has a TLS session.
bool NETISTLS(int handle);

// The error number the calling thread's last layer operation noted (0: none).
int NETLASTERROR();

// True when the peer has closed, or the last line read was cut by the time-out.
bool NETENDOFDATA(int handle);

}  // namespace zl::net
