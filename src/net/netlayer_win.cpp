// The connection layer over WSOCK32.
#include <winsock.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "core/handles.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "net/netlayer.hpp"
#include "net/netsocket_win.hpp"
#include "net/tls.hpp"

namespace zl::net {
namespace {

using namespace sock;

// Decrypted bytes for the line and byte-run readers.
class TlsFeed final : public Feed {
public:
    // Keeps only references: the connection and the deadline behind `until` must outlive the feed,
    // and the connection must already have a session, since `*c.tls` is taken here unchecked.
    TlsFeed(Connection& c, const Deadline* until) : session_(*c.tls), wire_(c), until_(until) {}
    long fetch(char* into, long capacity) override {
        using namespace std::chrono;
        // The connection's wait as whole milliseconds: a time-out of 60000 splits into 58 s and
        // 622592 us, which gives 58622.
        const long most = wire_.waitMs();
        if (!until_) return mapped(session_.fetch(wire_, into, capacity, most));
        // The session counts its wait in whole milliseconds of the tick count,
        // which can end it a little before the deadline: the rest is waited
        // out, so that a read cut by the deadline finds it passed (a reply
        // reader would otherwise take the cut line for a whole one).
        const Deadline end = std::min(*until_, steady_clock::now() + milliseconds(most));
        for (;;) {
            // Rounded up, so that 0.4 ms left asks for 1 ms; rounded down it would ask for 0 and
            // the loop would spin until the deadline. A deadline already past gives 0, one try
            // without a wait.
            const long long left = ceil<milliseconds>(end - steady_clock::now()).count();
            long got = session_.fetch(wire_, into, capacity, static_cast<long>(std::max<long long>(left, 0)));
            // Bytes, a close and errors leave at once; a time-out goes round again while `end` is
            // still ahead.
            if (got != tls::Wire::kTimedOut || steady_clock::now() >= end) return mapped(got);
        }
    }

private:
    // The wire and the Feed each have their own time-out constant, and the readers know the
    // Feed's; other results pass unchanged.
    static long mapped(long got) { return got == tls::Wire::kTimedOut ? kTimedOutFetch : got; }
    tls::Session& session_;
    SocketWire wire_;
    const Deadline* until_;
};

// Runs a read with the connection's feed (the socket's, or the TLS session's),
// waiting no later than `until` when one is given.
template <class Read>
auto withFeed(Connection& c, const Deadline* until, Read read) {
    // The feed lives on the stack for this one read, so `read` must not keep it. The casts hand
    // both branches the same argument type, which lets `auto` settle on one return type.
    if (c.tls) {
        TlsFeed feed(c, until);
        return read(static_cast<Feed&>(feed));
    }
    SocketFeed feed(c, until);
    return read(static_cast<Feed&>(feed));
}

// The steps of an open after start-up; on failure the socket is closed here.
int openTcp(Connection& c, std::string_view host, int port, std::string_view service, bool listener) {
    if (port == -1) {
        // A string_view need not end in a zero byte, which getservbyname requires.
        std::string s(service);
        const servent* e = getservbyname(s.c_str(), "tcp");
        if (!e) return socketError();
        // The service entry holds the port in network order: port 80 reads as 20480 on a
        // little-endian machine until ntohs turns it back.
        port = ntohs(static_cast<u_short>(e->s_port));
    }
    // A port outside 0..65535 would silently become another one.
    if (port < 0 || port > 65535) return kSocketFailed;
    std::uint32_t address = firstAddress(lookUp(host));
    if (address == 0) return socketError();
    // Closed on every failure below; the error is read before that.
    zl::OwnedSocket s{socket(AF_INET, SOCK_STREAM, IPPROTO_TCP)};
    if (!s) return socketError();
    // With SO_DONTLINGER closesocket returns at once, and bytes still queued are sent in the
    // background.
    BOOL yes = TRUE;
    if (setsockopt(s.get(), SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&yes), sizeof yes) != 0)
        return socketError();
    c.name = localName();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = address;
    // A listener stays blocking, because NETACCEPT waits inside accept. A client turns
    // non-blocking only once connected, so connect itself blocks for as long as the system lets
    // it, whatever the connection's time-out is.
    if (listener) {
        if (bind(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return socketError();
        if (listen(s.get(), 5) != 0) return socketError();
    } else if (connect(s.get(), reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 || !makeNonBlocking(s.get())) {
        return socketError();
    }
    // From here the connection holds the raw socket and NETCLOSE closes it; before this point the
    // OwnedSocket closes it on each return.
    c.socket = s.release();
    c.listener = listener;
    c.address = address;
    c.port = port;
    return kOk;
}

// The frame of every open: Winsock started, the number checked, then the
// steps; on failure Winsock is let go and a number reserved for this open freed.
template <class Steps>
int openUnder(int handle, Kind kind, int timeoutMs, Steps&& steps) {
    const auto fpu = zl::onExit(vb::fpuReset);  // every way out restores the FPU mode
    lastError = kOk;
    if (!startUp()) {
        abandon(handle);
        return note(kNoWinsock);
    }
    // Kept apart from `error`, because the clean-up below must know whether the number itself was
    // refused.
    const int refused = checkFresh(handle, kind);
    int error = refused;
    auto c = std::make_shared<Connection>();
    c->timeoutMs = timeoutMs;
    if (!error) error = steps(*c);
    if (error) {
        // The steps have already closed their socket and turned its failure into a number, so
        // ending Winsock here cannot change what is reported.
        cleanUp();
        // A number in use belongs to a live connection and must stay; other failures free the
        // reservation.
        if (refused != kInUse) abandon(handle);
        return note(error);
    }
    // The start-up is not released on success: the open connection holds it until NETCLOSE calls
    // cleanUp.
    registerConnection(handle, std::move(c));
    return kOk;
}

// A UDP socket, bound to the port unless it is -1; on failure the socket is closed here.
int openUdp(Connection& c, int port) {
    if (port != -1 && (port < 0 || port > 65535)) return kSocketFailed;
    // This socket stays blocking, so NETSENDTO and NETRECVFROM call select before they touch it.
    zl::OwnedSocket s{socket(AF_INET, SOCK_DGRAM, 0)};
    if (!s) return socketError();
    c.name = localName();
    // Unbound with -1: Windows Sockets then picks a local port at the first sendto.
    if (port != -1) {
        sockaddr_in at{};
        at.sin_family = AF_INET;
        at.sin_port = htons(static_cast<u_short>(port));
        at.sin_addr.s_addr = htonl(INADDR_ANY);
        if (bind(s.get(), reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) return socketError();
    }
    c.socket = s.release();
    return kOk;
}

}  // namespace

int NETOPENTCP(int handle, std::string_view host, int port, std::string_view service, bool listener,
               int timeoutMs) {
    return openUnder(handle, Kind::Tcp, timeoutMs,
                     [&](Connection& c) { return openTcp(c, host, port, service, listener); });
}

int NETACCEPT(int listener, int fresh) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    if (listener < 0 || fresh < 0) {
        abandon(fresh);
        return note(kNotOpen);
    }
    // Checked before accept, so that a bad number does not first wait for a client and then drop
    // it.
    if (int e = checkFresh(fresh, Kind::Tcp)) {
        if (e != kInUse) abandon(fresh);
        return note(e);
    }
    // The shared pointer keeps the listener's record alive while accept blocks, even if another
    // thread closes the number meanwhile. On failure connection() has already noted the error,
    // hence the plain return of lastError.
    auto server = connection(listener, Kind::Tcp);
    if (!server) {
        abandon(fresh);
        return lastError;
    }
    zl::OwnedSocket s{accept(server->socket, nullptr, nullptr)};
    if (!s) {
        abandon(fresh);
        return note(socketError());
    }
    // The readers and sendAll try the socket first and wait only on WSAEWOULDBLOCK; on a blocking
    // socket recv would hang past its time-out.
    if (!makeNonBlocking(s.get())) {
        int e = socketError();
        abandon(fresh);
        return note(e);
    }
    // The accepted connection needs a start-up of its own, since NETCLOSE releases one for each
    // connection, the listener's included.
    if (!startUp()) {
        abandon(fresh);
        return note(kNoWinsock);
    }
    auto c = std::make_shared<Connection>();
    c->socket = s.release();
    // These are the listener's address and port, not the client's: accept was not asked for the
    // peer.
    c->address = server->address;
    c->port = server->port;
    c->timeoutMs = server->timeoutMs;
    c->name = server->name;
    registerConnection(fresh, std::move(c));
    return kOk;
}

int NETOPENUDP(int handle, int port, int timeoutMs) {
    return openUnder(handle, Kind::Udp, timeoutMs, [&](Connection& c) { return openUdp(c, port); });
}

// Does not take the `reading` lock, so a send is not held up by a read waiting on the same
// connection.
bool NETSEND(int handle, std::string_view bytes) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    auto c = connection(handle, Kind::Tcp);
    if (!c) return false;
    if (c->listener) {  // never writable: fail now rather than after the whole wait
        note(kSocketFailed);
        return false;
    }
    int error;
    if (c->tls) {
        SocketWire wire(*c);
        error = c->tls->send(wire, bytes);
    } else {
        error = sendAll(*c, bytes);
    }
    // A failure does not mean that nothing went out: sendAll may have sent part of the bytes
    // before it stopped.
    if (error) note(error);
    return error == kOk;
}

namespace {

std::string readLineOn(int handle, const Deadline* until) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    auto c = connection(handle, Kind::Tcp);
    if (!c) return {};
    // Held through the wait as well: the buffer and the end-of-data flag are shared by the
    // readers, and two reads at once would mix their bytes.
    std::lock_guard<std::mutex> g(c->reading);
    // Each line read starts the flag afresh, while NETRECV only ever sets it.
    c->endOfData = false;
    ReadResult r = withFeed(*c, until, [&](Feed& feed) { return readLine(c->buffer, feed); });
    if (r.endOfData) c->endOfData = true;
    if (r.error) note(r.error);
    // A member of a local is not moved on return by itself; without std::move the text would be
    // copied.
    return std::move(r.text);
}

}  // namespace

std::string NETREADLINE(int handle) { return readLineOn(handle, nullptr); }

std::string NETREADLINE(int handle, Deadline until) { return readLineOn(handle, &until); }

// Uses the same split by 1024 as the socket waits, so a deadline made from a connection's time-out
// is as long as one of its own waits.
Deadline deadlineAfter(int timeoutMs) {
    WaitTime w = waitTime(timeoutMs);
    return std::chrono::steady_clock::now() + std::chrono::seconds(w.sec) + std::chrono::microseconds(w.usec);
}

void NETRECV(int handle, long n, ByteRun& out) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    // Cleared before the handle is looked up, so a refused call also leaves `out` empty; storage
    // on loan stays lent.
    out.clear();
    auto c = connection(handle, Kind::Tcp);
    if (!c) return;
    std::lock_guard<std::mutex> g(c->reading);
    bool end = false;
    int error = withFeed(*c, nullptr, [&](Feed& feed) { return receiveUpTo(c->buffer, feed, n, out, end); });
    if (end) c->endOfData = true;
    if (error) note(error);
}

std::string NETRECV(int handle, long n) {
    ByteRun out;
    NETRECV(handle, n, out);
    return std::string(out.view());
}

bool NETSENDTO(int handle, std::string_view bytes, std::uint32_t address, int port) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    auto c = connection(handle, Kind::Udp);
    if (!c) return false;
    // Stored before the checks, so the record shows the last destination asked for even when the
    // send is refused.
    c->address = address;
    c->port = port;
    // Address 0 is what a host that did not resolve gives; some stacks would
    // deliver it to this computer instead of failing.
    if (address == 0 || port < 0 || port > 65535) {
        note(kSocketFailed);
        return false;
    }
    // Without a limit select waits until the socket is writable or fails, so 0 does not come back
    // here.
    int w = waitFor(c->socket, true, nullptr);
    if (w < 0) {
        note(-w);
        return false;
    }
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = address;
    int sent = sendto(c->socket, bytes.data(), static_cast<int>(bytes.size()), 0, reinterpret_cast<sockaddr*>(&to),
                      sizeof to);
    if (sent == SOCKET_ERROR) {
        note(socketError());
        return false;
    }
    if (static_cast<std::size_t>(sent) != bytes.size()) {
        note(kSocketFailed);
        return false;
    }
    return true;
}

Datagram NETRECVFROM(int handle) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    Datagram d;
    auto c = connection(handle, Kind::Udp);
    if (!c) return d;
    std::lock_guard<std::mutex> g(c->reading);
    timeval limit = limitOf(c->timeoutMs);
    int w = waitFor(c->socket, false, &limit);
    if (w <= 0) {
        note(w == 0 ? kTimedOut : -w);
        return d;
    }
    sockaddr_in from{};
    int fromLen = sizeof from;
    // The receive buffer serves as scratch space: `filled` is not called, so it counts as empty
    // afterwards. Its 65536 bytes exceed the largest IPv4 UDP payload, 65507, so a datagram is not
    // cut.
    char* area = c->buffer.fillArea();
    int got = recvfrom(c->socket, area, kBufferSize, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (got == SOCKET_ERROR) {
        note(socketError());
        return d;
    }
    // An empty datagram is valid: `data` is "" but the sender is filled in and the error number
    // stays 0, unlike after a time-out.
    d.data.assign(area, static_cast<std::size_t>(got));
    d.address = from.sin_addr.s_addr;
    d.port = ntohs(from.sin_port);
    return d;
}

bool NETCLOSE(int handle, CloseKind kind) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    auto fits = [kind](const handles::Entry& e) {
        if (e.os == 0 || !e.record) return false;
        if (e.kind != Kind::Tcp && e.kind != Kind::Udp) return false;
        // Compares two yes/no answers: asked for Udp, a TCP entry gives false == true and is
        // refused, a UDP entry gives false == false and fits.
        return kind == CloseKind::Any || (kind == CloseKind::Tcp) == (e.kind == Kind::Tcp);
    };
    auto e = handles::take(handle, fits);
    if (!e) {
        // Nothing was taken, so the number is looked up again for the reason: an open entry is of
        // the wrong kind, while a missing or merely reserved one is not open.
        auto now = handle < 0 ? std::nullopt : handles::find(handle);
        note(now && now->os != 0 ? kWrongKind : kNotOpen);
        return false;
    }
    auto c = std::static_pointer_cast<Connection>(e->record);
    // Must come before closesocket, as the close notify still travels over this socket.
    if (c->tls) {  // the peer learns that the session ended, not that it was cut
        SocketWire wire(*c);
        c->tls->close(wire);
    }
    closesocket(c->socket);
    cleanUp();
    return true;
}

std::uint32_t NETRESOLVE(std::string_view host, int n) {
    const auto fpu = zl::onExit(vb::fpuReset);
    if (!startUp()) return vb::because(WSASYSNOTREADY, 0u);
    std::uint32_t a = 0;
    // The hostent belongs to Windows Sockets, so the address is copied out before cleanUp. An n
    // below 1 skips the lookup and ends as a refused argument.
    const hostent* h = n >= 1 ? lookUp(host) : nullptr;
    if (n >= 1 && !h) vb::because(WSAGetLastError() ? WSAGetLastError() : WSAHOST_NOT_FOUND);
    if (h && h->h_addrtype == AF_INET && h->h_length == 4 && h->h_addr_list) {
        // The list ends with a null pointer. For n = 2 the entry at i = 1 is copied; with a single
        // address the loop ends first and `a` stays 0.
        for (int i = 0; h->h_addr_list[i]; ++i) {
            if (i + 1 == n) {
                std::memcpy(&a, h->h_addr_list[i], 4);
                break;
            }
        }
    }
    if (n < 1 || (h && a == 0)) vb::refused();  // no n-th address
    cleanUp();
    return a;
}

std::string NETHOSTNAME(std::uint32_t address) {
    const auto fpu = zl::onExit(vb::fpuReset);
    if (!startUp()) return vb::because(WSASYSNOTREADY, std::string());
    std::string name;
    if (address == 0) {
        name = localName();
    } else if (const hostent* h = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET)) {
        if (h->h_name) name = h->h_name;
    } else {
        vb::because(WSAGetLastError() ? WSAGetLastError() : WSAHOST_NOT_FOUND);
    }
    cleanUp();
    return name;
}

tls::Failure NETSTARTTLS(int handle, std::string_view serverName, int sibling) {
    const auto fpu = zl::onExit(vb::fpuReset);
    lastError = kOk;
    auto c = connection(handle, Kind::Tcp);
    if (!c) return tls::Failure::Handshake;
    std::shared_ptr<Connection> other;
    if (sibling != 0) {
        other = connection(sibling, Kind::Tcp);
        if (!other || !other->tls) {
            note(kWrongKind);
            return tls::Failure::Handshake;
        }
    }
    std::lock_guard<std::mutex> g(c->reading);
    // Tested under the lock, so of two threads starting TLS on one connection the second finds the
    // first one's session and is refused.
    if (c->listener || c->tls) {
        note(kWrongKind);
        return tls::Failure::Handshake;
    }
    // Whatever already came after the last line read belongs to the handshake.
    std::string held;
    // The buffer must be empty from here on, because later reads fill it with decrypted bytes.
    // After a failed handshake these bytes are not put back.
    c->buffer.moveTo(held, c->buffer.held());
    SocketWire wire(*c);
    tls::Started s = tls::handshake(wire, held, serverName, other ? other->tls.get() : nullptr);
    if (!s.session) {
        // The certificate's fault by its CERT_E_ value; a handshake by the status
        // or socket error recorded where it broke off.
        switch (s.failure) {
            case tls::Failure::NotTrusted: vb::because(static_cast<DWORD>(CERT_E_UNTRUSTEDROOT)); break;
            case tls::Failure::NameMismatch: vb::because(static_cast<DWORD>(CERT_E_CN_NO_MATCH)); break;
            case tls::Failure::Expired: vb::because(static_cast<DWORD>(CERT_E_EXPIRED)); break;
            default: if (!vb::recorded()) vb::because(static_cast<DWORD>(SEC_E_INTERNAL_ERROR)); break;
        }
        // Comes after the cause is recorded: for this number note() adds a cause only when there
        // is none yet.
        note(kSocketFailed);
        return s.failure;
    }
    // A set `tls` is what switches withFeed, NETSEND and NETCLOSE over to the session.
    c->tls = std::move(s.session);
    return tls::Failure::None;
}

bool NETISTLS(int handle) {
    auto e = handle < 0 ? std::nullopt : handles::find(handle);
    if (!e || !e->record || e->kind != Kind::Tcp) return false;
    return std::static_pointer_cast<Connection>(e->record)->tls != nullptr;
}

// Kept per thread and reset when the next operation starts, so ask on the same thread and before
// that. NETISTLS and NETENDOFDATA leave it alone.
int NETLASTERROR() { return lastError; }

// A closed or merely reserved number gives false, so ask before NETCLOSE.
bool NETENDOFDATA(int handle) {
    auto e = handle < 0 ? std::nullopt : handles::find(handle);
    if (!e || !e->record || (e->kind != Kind::Tcp && e->kind != Kind::Udp)) return false;
    return std::static_pointer_cast<Connection>(e->record)->endOfData;
}

}  // namespace zl::net
