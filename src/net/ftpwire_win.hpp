// The FTP client's wire: the connection layer as the client uses it, commands,
// replies read within one wait, and the data connection of one exchange. Shared
// by the control-connection side (ftp_win.cpp) and the transfers
// (ftptransfer_win.cpp); not part of the client's interface.
#pragma once

#include <windows.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <string_view>

#include "frame/owned.hpp"
#include "net/ftpnames_win.hpp"
#include "net/ftpreply.hpp"
#include "net/netlayer.hpp"
#include "net/tlsrecord.hpp"

namespace zl::ftp {

constexpr int kTimeout = 60000;
constexpr DWORD kBlock = 8192;

namespace link {

struct Opened {
    int handle = -1;
    int error = 0;
};

Opened openTcp(std::string_view host, int port);
bool send(int handle, std::string_view bytes);

using Read = ReplyLine;

Read readLine(int handle);
Read readLine(int handle, net::Deadline until);
// True when the line just read was cut by the end of a TLS session (its close
// notify): it had no line end. (Over plain FTP the connection's end is the end
// of the data, and such a line stands.)
bool endedInLine(int handle, const Read& r);
Read recv(int handle, long n);
void close(int handle);

// TLS on an open connection: for the control connection against the host's
// name; for a data connection as the control connection's sibling.
tls::Failure secure(int handle, std::string_view name, int control = 0);
bool isSecure(int handle);

}  // namespace link

// A command goes out in one piece with CR LF (in UTF-8 to a server that names
// files so). False when the send failed.
bool command(int handle, std::string_view text);

// An argument with a line break would smuggle in a second command: refuse it
// (recording why) before anything is sent.
bool refuseLineBreaks(std::initializer_list<std::string_view> args);

// One reading of a reply on the control connection, within one wait of the
// connection from its start (see ftpreply.hpp). From a server that speaks
// UTF-8 the lines come in the caller's code page; raw() is the last line as
// the server sent it.
class Reply {
public:
    explicit Reply(int handle)
        : source_{handle, names::utf8(handle), {}}, reader_(source_, clock_, net::deadlineAfter(kTimeout)) {}
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    link::Read line() { return reader_.line(); }
    std::string text() { return reader_.text(); }
    const std::string& raw() const { return source_.raw; }

private:
    struct Lines {
        int handle;
        bool utf8;
        std::string raw;
        link::Read operator()(net::Deadline until) {
            link::Read r = link::readLine(handle, until);
            raw = r.text;
            if (utf8) r.text = names::toCallerAnyway(r.text);
            return r;
        }
    };
    struct Clock {
        net::Deadline now() const { return std::chrono::steady_clock::now(); }
    };
    Lines source_;
    Clock clock_;
    ReplyReader<Lines, Clock> reader_;
};

std::string oneLine(int handle);
std::string wholeReply(int handle);

// Reads until a line with the wanted code; every line is recorded. A refusal
// (4xx/5xx without continuation) ends the wait at once instead of waiting out
// the time-out.
// `raw`: the found line as the server sent it.
bool searchFor(int handle, int wanted, std::string* found = nullptr, std::string* raw = nullptr);

// After the data connection of an accepted transfer is dropped early, the
// server still owes its completion reply; read it so that it does not answer
// the next command.
void drainCompletion(int handle, int transferCode);

// The data connection of one exchange: closed, and its number freed, on every
// way out of a list or a transfer (an exception included); -1 is none.
struct DataCloser {
    using handle = int;
    static int none() noexcept { return -1; }
    static void close(int h) noexcept { link::close(h); }
};
using DataConnection = Owned<DataCloser>;

// The completion reply after the data of a list or download, and the data
// connection closed. A TLS server may wait for the end of the data
// connection's session before it replies (vsftpd does), so that one is ended
// first; a plain one is closed after the reply, as always.
std::string afterData(int control, DataConnection& data);

// On a TLS control connection the data connection is protected as well. Its
// handshake comes once the transfer command is accepted, since servers start
// theirs only then. "" when all is well, else the status line to record.
std::string secureData(int control, const DataConnection& data);

}  // namespace zl::ftp
