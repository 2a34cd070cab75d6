#include "net/netsocket_win.hpp"

#include <algorithm>
#include <chrono>
#include <cstring>

#include "frame/vb.hpp"

namespace zl::net::sock {

thread_local int lastError = kOk;

// The export's cause follows the layer's number: a bad number is a refused
// argument, a wait that ended is ERROR_TIMEOUT, a failed socket call keeps the
// Windows Sockets error socketError recorded.
int note(int error) {
    lastError = error;
    switch (error) {
        case kOk: break;
        case kTimedOut: vb::because(ERROR_TIMEOUT); break;
        case kNotOpen:
        case kWrongKind:
        case kInUse: vb::refused(); break;
        case kNoWinsock: vb::because(WSASYSNOTREADY); break;
        default:
            if (!vb::recorded()) vb::refused();  // a port or address out of range
            break;
    }
    return error;
}

int socketError() {
    const int e = WSAGetLastError();
    vb::because(e ? static_cast<DWORD>(e) : static_cast<DWORD>(WSAEINVAL));
    return e == WSAEINPROGRESS ? kInProgress : kSocketFailed;
}

namespace {
std::mutex winsockCount;
}

bool startUp() {
    std::lock_guard<std::mutex> g(winsockCount);
    WSADATA data;
    if (int e = WSAStartup(MAKEWORD(2, 0), &data)) return vb::because(e, false);
    if (LOBYTE(data.wVersion) != 2) {
        WSACleanup();
        return false;
    }
    return true;
}

void cleanUp() {
    std::lock_guard<std::mutex> g(winsockCount);
    WSACleanup();
}

void abandon(int handle) {
    handles::take(handle, [](const handles::Entry& e) { return e.os == 0; });
}

int checkFresh(int handle, Kind kind) {
    if (handle < 0) return kNotOpen;
    auto e = handles::find(handle);
    if (!e) return kNotOpen;
    // A non-zero os marks a number that is already open. This is tested before the kind, so an
    // open number gives kInUse whatever its kind.
    if (e->os != 0) return kInUse;
    if (e->kind != kind) return kWrongKind;
    return kOk;
}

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
    // Socket and name are read beforehand because arguments are evaluated in no fixed order, and
    // std::move(c) might already have emptied c.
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

// The result belongs to Winsock and is overwritten by the thread's next lookup, so callers copy
// what they need at once. Null means the lookup failed.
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

int waitFor(SOCKET s, bool writable, timeval* limit) {
    fd_set set;
    FD_ZERO(&set);
    FD_SET(s, &set);
    timeval copy;  // select may change what it is given
    timeval* wait = limit ? &(copy = *limit) : nullptr;
    int r = select(0, writable ? nullptr : &set, writable ? &set : nullptr, nullptr, wait);
    // Negated so that an error cannot be taken for "ready"; callers turn the sign back. Winsock
    // ignores the first argument of select.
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

bool makeNonBlocking(SOCKET s) {
    u_long on = 1;
    return ioctlsocket(s, FIONBIO, &on) == 0;
}

timeval limitUntil(Deadline until, const timeval& limit) {
    using namespace std::chrono;
    const auto left = duration_cast<microseconds>(until - steady_clock::now()).count();
    const long long whole = static_cast<long long>(limit.tv_sec) * 1000000 + limit.tv_usec;
    // With a limit of 5 s and 1.25 s left, `wait` is 1250000, which splits into 1 s and 250000 µs.
    // A deadline that has passed gives zero, and select then only polls.
    const long long wait = std::clamp<long long>(left, 0, whole);
    timeval tv;
    tv.tv_sec = static_cast<long>(wait / 1000000);
    tv.tv_usec = static_cast<long>(wait % 1000000);
    return tv;
}

long SocketFeed::fetch(char* into, long capacity) {
    using namespace std::chrono;
    // With a deadline the wait ends at it, or after the connection's wait if
    // that comes first. A time-out before then (a timer that fires early)
    // waits out the rest: a read cut by the deadline finds it passed.
    Deadline end{};
    if (until_) {
        const microseconds most(limit_.tv_sec * 1000000LL + limit_.tv_usec);
        end = std::min(*until_, steady_clock::now() + most);
    }
    for (bool waited = false;;) {
        int r = recv(socket_, into, static_cast<int>(capacity), 0);
        if (r != SOCKET_ERROR) return r;
        if (WSAGetLastError() != WSAEWOULDBLOCK) return -socketError();
        if (waited) return kTimedOutFetch;  // readable, yet nothing: as a time-out
        timeval limit = until_ ? limitUntil(end, limit_) : limit_;
        int w = waitFor(socket_, false, &limit);
        if (w == 0 && until_ && steady_clock::now() < end) continue;
        if (w == 0) return kTimedOutFetch;
        if (w < 0) return w;
        waited = true;
    }
}

int sendAll(const Connection& c, std::string_view bytes) {
    timeval limit = limitOf(c.timeoutMs);
    int w = waitFor(c.socket, true, &limit);
    if (w <= 0) return w == 0 ? kTimedOut : -w;
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    do {
        // send takes an int, so a longer run goes out in pieces of at most 1 GiB. If send takes 3
        // of 5 bytes, p moves on by 3 and the loop runs again for the other 2.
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

long SocketWire::fetch(char* into, long capacity, long waitMs) {
    for (bool waited = false;;) {
        int r = recv(c_.socket, into, static_cast<int>(capacity), 0);
        if (r != SOCKET_ERROR) return r;
        if (WSAGetLastError() != WSAEWOULDBLOCK) return -socketError();
        if (waited) return Wire::kTimedOut;  // readable, yet nothing: as a time-out
        timeval tv;
        // 2500 ms becomes 2 s and 500000 µs. The wait comes from the caller here, because a
        // session spreads one wait over several fetches.
        tv.tv_sec = waitMs / 1000;
        tv.tv_usec = (waitMs % 1000) * 1000;
        int w = waitFor(c_.socket, false, &tv);
        if (w == 0) return Wire::kTimedOut;
        if (w < 0) return w;
        waited = true;
    }
}

// The result is dropped on purpose: on a non-blocking socket send takes what fits and returns, and
// the close goes on either way.
void SocketWire::putAtOnce(std::string_view bytes) { send(c_.socket, bytes.data(), static_cast<int>(bytes.size()), 0); }

long SocketWire::waitMs() const {
    WaitTime w = waitTime(c_.timeoutMs);
    return w.sec * 1000 + w.usec / 1000;
}

}  // namespace zl::net::sock
