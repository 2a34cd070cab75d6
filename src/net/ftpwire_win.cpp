/*
 * Carries FTP commands and replies between the client and the net layer. The link functions pair
 * what a net call returns with the error it left, and the reply functions each build a Reply,
 * whose construction starts one wait. A download calls secureData once its command is accepted,
 * then receives, then calls afterData; one given up early uses drainCompletion instead.
 */
#include "net/ftpwire_win.hpp"

#include "core/handles.hpp"
#include "frame/vb.hpp"
#include "net/ftpclient.hpp"

namespace zl::ftp {

namespace link {

Opened openTcp(std::string_view host, int port) {
    int h = handles::reserve(handles::Kind::Tcp);
    // A reservation of 0 means no handle number was given, so nothing is opened.
    if (h == 0) return {-1, net::kInUse};
    int err = net::NETOPENTCP(h, host, port, {}, false, kTimeout);
    if (err) return {-1, err};
    return {h, 0};
}

bool send(int handle, std::string_view bytes) { return net::NETSEND(handle, bytes); }

Read readLine(int handle) {
    Read r{net::NETREADLINE(handle), false};
    // Empty text could be a blank line or a failure, so the error is read straight after the call.
    r.failed = net::NETLASTERROR() != 0;
    return r;
}

Read readLine(int handle, net::Deadline until) {
    Read r{net::NETREADLINE(handle, until), false};
    r.failed = net::NETLASTERROR() != 0;
    // A reply line that the end of a TLS session cut is no reply.
    if (!r.failed && endedInLine(handle, r)) return {{}, true};
    return r;
}

bool endedInLine(int handle, const Read& r) {
    return !r.text.empty() && net::NETENDOFDATA(handle) && net::NETISTLS(handle);
}

Read recv(int handle, long n) {
    Read r{net::NETRECV(handle, n), false};
    // Empty text without a failure is the end of the data, on which download leaves its loop.
    r.failed = net::NETLASTERROR() != 0;
    return r;
}

void close(int handle) { net::NETCLOSE(handle, net::CloseKind::Any); }

tls::Failure secure(int handle, std::string_view name, int control) {
    return net::NETSTARTTLS(handle, name, control);
}

bool isSecure(int handle) { return net::NETISTLS(handle); }

}  // namespace link

// The text is not checked here: callers pass arguments through refuseLineBreaks first.
bool command(int handle, std::string_view text) {
    std::string line = names::utf8(handle) ? names::toServer(text) : std::string(text);
    line += "\r\n";
    return link::send(handle, line);
}

bool refuseLineBreaks(std::initializer_list<std::string_view> args) {
    for (auto a : args) {
        if (hasLineBreak(a)) {
            FTPSETSTATUS(statusLine(0, "Line break in argument"));
            vb::refused();
            return true;
        }
    }
    return false;
}

// Each call starts a fresh 60-second wait and takes a single line; continuation lines stay unread,
// which is what wholeReply is for.
std::string oneLine(int handle) { return Reply(handle).text(); }

std::string wholeReply(int handle) {
    Reply reply(handle);
    return wholeReply(reply);
}

bool searchFor(int handle, int wanted, std::string* found, std::string* raw) {
    Reply reply(handle);
    Search s = searchCode(reply, wanted, [](const std::string& line) { FTPSETSTATUS(line); });
    // Without a match the out-parameters stay untouched. With one, raw() is still the found line,
    // since the search reads nothing past it.
    if (s.outcome != Search::Found) return false;
    if (raw) *raw = reply.raw();
    if (found) *found = std::move(s.line);
    return true;
}

void drainCompletion(int handle, int transferCode) {
    // After 150 a second reply is due. After 226, or 0 for no reply, none is, and reading would
    // only sit out the wait.
    if (transferCode >= 100 && transferCode <= 199) (void)oneLine(handle);
}

std::string afterData(int control, DataConnection& data) {
    if (!link::isSecure(data.get())) {
        std::string done = oneLine(control);
        data.reset();
        return done;
    }
    data.reset();
    return oneLine(control);
}

std::string secureData(int control, const DataConnection& data) {
    if (!link::isSecure(control)) return {};
    tls::Failure f = link::secure(data.get(), {}, control);
    return f == tls::Failure::None ? std::string() : std::string(tls::failureLine(f));
}

}  // namespace zl::ftp
