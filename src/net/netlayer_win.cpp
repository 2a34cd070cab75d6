// The connection layer over WSOCK32.
#include <winsock.h>

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <mutex>

#include "frame/vb.hpp"
#include "net/handles.hpp"
#include "net/netlayer.hpp"
#include "net/tls.hpp"

namespace zl::net {
namespace {

using handles::Kind;

thread_local int lastError = kOk;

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

// Each exit of a layer operation restores the library's FPU mode.
struct FpuRestore {
    ~FpuRestore() { vb::fpuReset(); }
};

int note(int error) {
    lastError = error;
    return error;
}

int socketError() { return WSAGetLastError() == WSAEINPROGRESS ? kInProgress : kSocketFailed; }

bool startUp() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 0), &data) != 0) return false;
    if (LOBYTE(data.wVersion) != 2) {
        WSACleanup();
        return false;
    }
    return true;
}

// Frees a number reserved for an open that did not happen; a number that is
// really open stays as it is.
void abandon(int handle) {
    handles::take(handle, [](const handles::Entry& e) { return e.os == 0; });
}

// A number reserved for a new connection of this kind: 0, or why not.
int checkFresh(int handle, Kind kind) {
    if (handle < 0) return kNotOpen;
    auto e = handles::find(handle);
    if (!e) return kNotOpen;
    if (e->os != 0) return kInUse;
    if (e->kind != kind) return kWrongKind;
    return kOk;
}

// The open connection of this kind under the number, noting 52 or 54 when there
// is none.
std::shared_ptr<Connection> connection(int handle, Kind kind) {
    if (handle < 0) {
        note(kNotOpen);
        return nullptr;
    }
    auto e = handles::find(handle);
    if (!e || e->os == 0) {
        note(kNotOpen);
        return nullptr;
    }
    if (e->kind != kind || !e->record) {
        note(kWrongKind);
        return nullptr;
    }
    return std::static_pointer_cast<Connection>(e->record);
}

void registerConnection(int handle, std::shared_ptr<Connection> c) {
    auto socket = static_cast<std::uintptr_t>(c->socket);
    std::string name = c->name;
    handles::attach(handle, socket, name, std::move(c));
}

std::string localName() {
    char buf[257] = {};
    if (gethostname(buf, 256) != 0) return {};
    buf[256] = 0;
    return buf;
}

const hostent* lookUp(std::string_view host) {
    std::string name(host);
    if (name.empty()) name = localName();  // the local computer
    return gethostbyname(name.c_str());
}

std::uint32_t firstAddress(const hostent* h) {
    if (!h || h->h_addrtype != AF_INET || h->h_length != 4 || !h->h_addr_list || !h->h_addr_list[0]) return 0;
    std::uint32_t a;
    std::memcpy(&a, h->h_addr_list[0], 4);
    return a;
}

// select on one socket: 1 ready, 0 timed out, or a negative error number.
int waitFor(SOCKET s, bool writable, timeval* limit) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval copy;  // select may change what it is given
    timeval* wait = limit ? &(copy = *limit) : nullptr;
    int r = select(0, writable ? nullptr : &set, writable ? &set : nullptr, nullptr, wait);
    if (r == SOCKET_ERROR) return -socketError();
    return r > 0 ? 1 : 0;
}

timeval limitOf(int timeoutMs) {
    WaitTime w = waitTime(timeoutMs);
    timeval tv;
    tv.tv_sec = w.sec;
    tv.tv_usec = w.usec;
    return tv;
}

// Connected TCP sockets are kept non-blocking: a read takes what is already
// there without a wait, and waits with select only when nothing is. For the
// caller this is the same as a select before every recv, minus one system call
// per read, which under load is most of the cost.
bool makeNonBlocking(SOCKET s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

// The wait left until a deadline, at most `limit`; zero once it has passed.
timeval limitUntil(Deadline until, const timeval& limit) {
    using namespace std::chrono;
    const auto left = duration_cast<microseconds>(until - steady_clock::now()).count();
    const long long whole = static_cast<long long>(limit.tv_sec) * 1000000 + limit.tv_usec;
    const long long wait = std::clamp<long long>(left, 0, whole);
    timeval tv;
    tv.tv_sec = static_cast<long>(wait / 1000000);
    tv.tv_usec = static_cast<long>(wait % 1000000);
    return tv;
}

class SocketFeed final : public Feed {
public:
    explicit SocketFeed(const Connection& c, const Deadline* until = nullptr)
        : socket_(c.socket), limit_(limitOf(c.timeoutMs)), until_(until) {}
    long fetch(char* into, long capacity) override {
        for (bool waited = false;;) {
            int r = recv(socket_, into, static_cast<int>(capacity), 0);
            if (r != SOCKET_ERROR) return r;
            if (WSAGetLastError() != WSAEWOULDBLOCK) return -socketError();
            if (waited) return kTimedOutFetch;  // readable, yet nothing: as a time-out
            timeval limit = until_ ? limitUntil(*until_, limit_) : limit_;
            int w = waitFor(socket_, false, &limit);
            if (w == 0) return kTimedOutFetch;
            if (w < 0) return w;
            waited = true;
        }
    }

private:
    SOCKET socket_;
    timeval limit_;
    const Deadline* until_;
};

// All of the bytes on the socket, each wait for room of at most the
// connection's wait (error 24 when one passes): 0 or the error number.
int sendAll(const Connection& c, std::string_view bytes) {
    timeval limit = limitOf(c.timeoutMs);
    int w = waitFor(c.socket, true, &limit);
    if (w <= 0) return w == 0 ? kTimedOut : -w;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    do {
        int chunk = static_cast<int>(std::min<std::size_t>(left, 1u << 30));
        int sent = send(c.socket, p, chunk, 0);
        if (sent == SOCKET_ERROR) {
            // The socket is non-blocking: a full send buffer waits for room, at
            // most one wait without progress, so a peer that never reads cannot
            // hold the caller for ever.
            if (WSAGetLastError() == WSAEWOULDBLOCK) {
                int again = waitFor(c.socket, true, &limit);
                if (again > 0) continue;
                return again < 0 ? -again : kTimedOut;
            }
            return socketError();
        }
        p += sent;
        left -= static_cast<std::size_t>(sent);
    } while (left > 0);
    return kOk;
}

// The socket as a TLS session sees it.
class SocketWire final : public tls::Wire {
public:
    explicit SocketWire(const Connection& c) : c_(c) {}
    long fetch(char* into, long capacity, long waitMs) override {
        for (bool waited = false;;) {
            int r = recv(c_.socket, into, static_cast<int>(capacity), 0);
            if (r != SOCKET_ERROR) return r;
            if (WSAGetLastError() != WSAEWOULDBLOCK) return -socketError();
            if (waited) return Wire::kTimedOut;  // readable, yet nothing: as a time-out
            timeval tv;
            tv.tv_sec = waitMs / 1000;
            tv.tv_usec = (waitMs % 1000) * 1000;
            int w = waitFor(c_.socket, false, &tv);
            if (w == 0) return Wire::kTimedOut;
            if (w < 0) return w;
            waited = true;
        }
    }
    int put(std::string_view bytes) override { return sendAll(c_, bytes); }
    void putAtOnce(std::string_view bytes) override {
        send(c_.socket, bytes.data(), static_cast<int>(bytes.size()), 0);
    }
    long waitMs() const override {
        WaitTime w = waitTime(c_.timeoutMs);
        return w.sec * 1000 + w.usec / 1000;
    }

private:
    const Connection& c_;
};

// Decrypted bytes for the line and byte-run readers.
class TlsFeed final : public Feed {
public:
    TlsFeed(Connection& c, const Deadline* until) : session_(*c.tls), wire_(c), until_(until) {}
    long fetch(char* into, long capacity) override {
        long wait = wire_.waitMs();
        if (until_) {
            using namespace std::chrono;
            const long long left = duration_cast<milliseconds>(*until_ - steady_clock::now()).count();
            wait = static_cast<long>(std::clamp<long long>(left, 0, wait));
        }
        long got = session_.fetch(wire_, into, capacity, wait);
        return got == tls::Wire::kTimedOut ? kTimedOutFetch : got;
    }

private:
    tls::Session& session_;
    SocketWire wire_;
    const Deadline* until_;
};

// Runs a read with the connection's feed (the socket's, or the TLS session's),
// waiting no later than `until` when one is given.
template <class Read>
auto withFeed(Connection& c, const Deadline* until, Read read) {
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
        std::string s(service);
        const servent* e = getservbyname(s.c_str(), "tcp");
        if (!e) return socketError();
        port = ntohs(static_cast<u_short>(e->s_port));
    }
    // A port outside 0..65535 would silently become another one.
    if (port < 0 || port > 65535) return kSocketFailed;
    std::uint32_t address = firstAddress(lookUp(host));
    if (address == 0) return socketError();
    SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) return socketError();
    auto fail = [&] {
        int e = socketError();
        closesocket(s);
        return e;
    };
    BOOL yes = TRUE;
    if (setsockopt(s, SOL_SOCKET, SO_DONTLINGER, reinterpret_cast<const char*>(&yes), sizeof yes) != 0) return fail();
    c.name = localName();
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<u_short>(port));
    to.sin_addr.s_addr = address;
    if (listener) {
        if (bind(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) return fail();
        if (listen(s, 5) != 0) return fail();
    } else if (connect(s, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0 || !makeNonBlocking(s)) {
        return fail();
    }
    c.socket = s;
    c.listener = listener;
    c.address = address;
    c.port = port;
    return kOk;
}

}  // namespace

int NETOPENTCP(int handle, std::string_view host, int port, std::string_view service, bool listener,
               int timeoutMs) {
    FpuRestore fpu;
    lastError = kOk;
    if (!startUp()) {
        abandon(handle);
        return note(kNoWinsock);
    }
    int refused = checkFresh(handle, Kind::Tcp);
    int error = refused;
    auto c = std::make_shared<Connection>();
    c->timeoutMs = timeoutMs;
    if (!error) error = openTcp(*c, host, port, service, listener);
    if (error) {
        WSACleanup();
        if (refused != kInUse) abandon(handle);
        return note(error);
    }
    registerConnection(handle, std::move(c));
    return kOk;
}

int NETACCEPT(int listener, int fresh) {
    FpuRestore fpu;
    lastError = kOk;
    if (listener < 0 || fresh < 0) {
        abandon(fresh);
        return note(kNotOpen);
    }
    if (int e = checkFresh(fresh, Kind::Tcp)) {
        if (e != kInUse) abandon(fresh);
        return note(e);
    }
    auto server = connection(listener, Kind::Tcp);
    if (!server) {
        abandon(fresh);
        return lastError;
    }
    SOCKET s = accept(server->socket, nullptr, nullptr);
    if (s == INVALID_SOCKET) {
        abandon(fresh);
        return note(socketError());
    }
    if (!makeNonBlocking(s)) {
        int e = socketError();
        closesocket(s);
        abandon(fresh);
        return note(e);
    }
    if (!startUp()) {
        closesocket(s);
        abandon(fresh);
        return note(kNoWinsock);
    }
    auto c = std::make_shared<Connection>();
    c->socket = s;
    c->address = server->address;
    c->port = server->port;
    c->timeoutMs = server->timeoutMs;
    c->name = server->name;
    registerConnection(fresh, std::move(c));
    return kOk;
}

int NETOPENUDP(int handle, int port, int timeoutMs) {
    FpuRestore fpu;
    lastError = kOk;
    if (!startUp()) {
        abandon(handle);
        return note(kNoWinsock);
    }
    int refused = checkFresh(handle, Kind::Udp);
    int error = refused;
    auto c = std::make_shared<Connection>();
    c->timeoutMs = timeoutMs;
    if (!error && port != -1 && (port < 0 || port > 65535)) error = kSocketFailed;
    if (!error) {
        SOCKET s = socket(AF_INET, SOCK_DGRAM, 0);
        if (s == INVALID_SOCKET) {
            error = socketError();
        } else {
            c->name = localName();
            if (port != -1) {
                sockaddr_in at{};
                at.sin_family = AF_INET;
                at.sin_port = htons(static_cast<u_short>(port));
                at.sin_addr.s_addr = htonl(INADDR_ANY);
                if (bind(s, reinterpret_cast<sockaddr*>(&at), sizeof at) != 0) error = socketError();
            }
            if (error)
                closesocket(s);
            else
                c->socket = s;
        }
    }
    if (error) {
        WSACleanup();
        if (refused != kInUse) abandon(handle);
        return note(error);
    }
    registerConnection(handle, std::move(c));
    return kOk;
}

bool NETSEND(int handle, std::string_view bytes) {
    FpuRestore fpu;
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
    if (error) note(error);
    return error == kOk;
}

namespace {

std::string readLineOn(int handle, const Deadline* until) {
    FpuRestore fpu;
    lastError = kOk;
    auto c = connection(handle, Kind::Tcp);
    if (!c) return {};
    std::lock_guard<std::mutex> g(c->reading);
    c->endOfData = false;
    ReadResult r = withFeed(*c, until, [&](Feed& feed) { return readLine(c->buffer, feed); });
    if (r.endOfData) c->endOfData = true;
    if (r.error) note(r.error);
    return std::move(r.text);
}

}  // namespace

std::string NETREADLINE(int handle) { return readLineOn(handle, nullptr); }

std::string NETREADLINE(int handle, Deadline until) { return readLineOn(handle, &until); }

Deadline deadlineAfter(int timeoutMs) {
    WaitTime w = waitTime(timeoutMs);
    return std::chrono::steady_clock::now() + std::chrono::seconds(w.sec) + std::chrono::microseconds(w.usec);
}

void NETRECV(int handle, long n, ByteRun& out) {
    FpuRestore fpu;
    lastError = kOk;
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
    FpuRestore fpu;
    lastError = kOk;
    auto c = connection(handle, Kind::Udp);
    if (!c) return false;
    c->address = address;
    c->port = port;
    // Address 0 is what a host that did not resolve gives; some stacks would
    // deliver it to this computer instead of failing.
    if (address == 0 || port < 0 || port > 65535) {
        note(kSocketFailed);
        return false;
    }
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
    FpuRestore fpu;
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
    char* area = c->buffer.fillArea();
    int got = recvfrom(c->socket, area, kBufferSize, 0, reinterpret_cast<sockaddr*>(&from), &fromLen);
    if (got == SOCKET_ERROR) {
        note(socketError());
        return d;
    }
    d.data.assign(area, static_cast<std::size_t>(got));
    d.address = from.sin_addr.s_addr;
    d.port = ntohs(from.sin_port);
    return d;
}

bool NETCLOSE(int handle, CloseKind kind) {
    FpuRestore fpu;
    lastError = kOk;
    auto fits = [kind](const handles::Entry& e) {
        if (e.os == 0 || !e.record) return false;
        if (e.kind != Kind::Tcp && e.kind != Kind::Udp) return false;
        return kind == CloseKind::Any || (kind == CloseKind::Tcp) == (e.kind == Kind::Tcp);
    };
    auto e = handles::take(handle, fits);
    if (!e) {
        auto now = handle < 0 ? std::nullopt : handles::find(handle);
        note(now && now->os != 0 ? kWrongKind : kNotOpen);
        return false;
    }
    auto c = std::static_pointer_cast<Connection>(e->record);
    if (c->tls) {  // the peer learns that the session ended, not that it was cut
        SocketWire wire(*c);
        c->tls->close(wire);
    }
    closesocket(c->socket);
    WSACleanup();
    return true;
}

std::uint32_t NETRESOLVE(std::string_view host, int n) {
    FpuRestore fpu;
    if (!startUp()) return 0;
    std::uint32_t a = 0;
    const hostent* h = n >= 1 ? lookUp(host) : nullptr;
    if (h && h->h_addrtype == AF_INET && h->h_length == 4 && h->h_addr_list) {
        for (int i = 0; h->h_addr_list[i]; ++i) {
            if (i + 1 == n) {
                std::memcpy(&a, h->h_addr_list[i], 4);
                break;
            }
        }
    }
    WSACleanup();
    return a;
}

std::string NETHOSTNAME(std::uint32_t address) {
    FpuRestore fpu;
    if (!startUp()) return {};
    std::string name;
    if (address == 0) {
        name = localName();
    } else if (const hostent* h = gethostbyaddr(reinterpret_cast<const char*>(&address), 4, AF_INET)) {
        if (h->h_name) name = h->h_name;
    }
    WSACleanup();
    return name;
}

tls::Failure NETSTARTTLS(int handle, std::string_view serverName, int sibling) {
    FpuRestore fpu;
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
    if (c->listener || c->tls) {
        note(kWrongKind);
        return tls::Failure::Handshake;
    }
    // Whatever already came after the last line read belongs to the handshake.
    std::string held;
    c->buffer.moveTo(held, c->buffer.held());
    SocketWire wire(*c);
    tls::Started s = tls::handshake(wire, held, serverName, other ? other->tls.get() : nullptr);
    if (!s.session) {
        note(kSocketFailed);
        return s.failure;
    }
    c->tls = std::move(s.session);
    return tls::Failure::None;
}

bool NETISTLS(int handle) {
    auto e = handle < 0 ? std::nullopt : handles::find(handle);
    if (!e || !e->record || e->kind != Kind::Tcp) return false;
    return std::static_pointer_cast<Connection>(e->record)->tls != nullptr;
}

int NETLASTERROR() { return lastError; }

bool NETENDOFDATA(int handle) {
    auto e = handle < 0 ? std::nullopt : handles::find(handle);
    if (!e || !e->record || (e->kind != Kind::Tcp && e->kind != Kind::Udp)) return false;
    return std::static_pointer_cast<Connection>(e->record)->endOfData;
}

}  // namespace zl::net
