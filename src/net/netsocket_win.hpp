// The socket side of the connection layer: the record of a connection held
// under a library number, Windows Sockets start-up, the error each call notes,
// name lookup, select waits, and the socket as the line readers and a TLS
// session see it. Shared by the TCP, UDP and TLS parts of netlayer_win.cpp.
#pragma once

#include <winsock.h>

#include <windows.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "core/handles.hpp"
#include "net/netcore.hpp"
#include "net/netlayer.hpp"
#include "net/tls.hpp"

namespace zl::net::sock {

using handles::Kind;

// The error number the last layer call on this thread noted.
extern thread_local int lastError;

struct Connection {
    SOCKET socket = INVALID_SOCKET;
    bool listener = false;
    std::uint32_t address = 0;  // network order
    int port = 0;               // host order
    int timeoutMs = kDefaultTimeout;
    std::string name;           // local computer's name at open
    std::mutex reading;         // one reader of the buffer at a time
    RecvBuffer buffer;
    std::atomic<bool> endOfData{false};
    std::unique_ptr<tls::Session> tls;  // set once a TLS handshake succeeded
};

// Notes the error for NETLASTERROR and gives it back.
int note(int error);
// The layer's number for the socket call that just failed.
int socketError();
// WSAStartup for version 2; each true is matched by one cleanUp. Both take
// one lock of the library: Winsock's start-up count is not safe against calls
// made at the same moment on several threads (under Wine a lost count lets a
// clean-up close every socket another thread still holds).
bool startUp();
void cleanUp();

// Frees a number reserved for an open that did not happen; a number that is
// really open stays as it is.
void abandon(int handle);
// A number reserved for a new connection of this kind: 0, or why not.
int checkFresh(int handle, Kind kind);
// The open connection of this kind under the number, noting 52 or 54 when there
// is none.
std::shared_ptr<Connection> connection(int handle, Kind kind);
void registerConnection(int handle, std::shared_ptr<Connection> c);

std::string localName();
const hostent* lookUp(std::string_view host);
std::uint32_t firstAddress(const hostent* h);

// select on one socket: 1 ready, 0 timed out, or a negative error number.
int waitFor(SOCKET s, bool writable, timeval* limit);
timeval limitOf(int timeoutMs);
// Connected TCP sockets are kept non-blocking: a read takes what is already
// there without a wait, and waits with select only when nothing is. For the
// caller this is the same as a select before every recv, minus one system call
// per read, which under load is most of the cost.
bool makeNonBlocking(SOCKET s);
// The wait left until a deadline, at most `limit`; zero once it has passed.
timeval limitUntil(Deadline until, const timeval& limit);

// All of the bytes on the socket, each wait for room of at most the
// connection's wait (error 24 when one passes): 0 or the error number.
int sendAll(const Connection& c, std::string_view bytes);

class SocketFeed final : public Feed {
public:
    explicit SocketFeed(const Connection& c, const Deadline* until = nullptr)
        : socket_(c.socket), limit_(limitOf(c.timeoutMs)), until_(until) {}
    long fetch(char* into, long capacity) override;

private:
    SOCKET socket_;
    timeval limit_;
    const Deadline* until_;
};

// The socket as a TLS session sees it.
class SocketWire final : public tls::Wire {
public:
    explicit SocketWire(const Connection& c) : c_(c) {}
    long fetch(char* into, long capacity, long waitMs) override;
    int put(std::string_view bytes) override { return sendAll(c_, bytes); }
    void putAtOnce(std::string_view bytes) override;
    long waitMs() const override;

private:
    const Connection& c_;
};

}  // namespace zl::net::sock
