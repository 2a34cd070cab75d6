// The FTP client's control connection: the last reply, login (with TLS when the
// host asks for it), directory commands and listings.
#include <windows.h>

#include <new>
#include <optional>
#include <string>

#include "frame/shared.hpp"
#include "frame/vb.hpp"
#include "net/ftpclient.hpp"
#include "net/ftpwire_win.hpp"

namespace zl::ftp {

namespace {

// ---- the last reply ----------------------------------------------------------
SharedValue<Status> lastReplyStatus;

struct WaitCursor {
    WaitCursor() {
        HANDLE wait = LoadImageA(nullptr, MAKEINTRESOURCEA(32514), IMAGE_CURSOR, 0, 0, 0x9040);
        SetCursor(static_cast<HCURSOR>(wait));
    }
    ~WaitCursor() { SetCursor(nullptr); }
};

}  // namespace

// ---- last reply and setting ----------------------------------------------------

void FTPSETSTATUS(std::string_view line) {
    lastReplyStatus.set(statusOf(line));
}

Status lastReply() { return lastReplyStatus.get(); }

std::string anonymousPassword() {
    const char* const name = "ZORLIT_FTP_ANONYMOUS_PASSWORD";
    // Sized by the variable itself: a long setting is sent whole, never swapped
    // for the default.
    DWORD need = GetEnvironmentVariableA(name, nullptr, 0);
    if (need > 1) {
        std::string value(need, '\0');
        DWORD n = GetEnvironmentVariableA(name, value.data(), need);
        if (n > 0 && n < need) {
            value.resize(n);
            return value;
        }
    }
    return "mirth";
}

// ---- control connection -------------------------------------------------------

namespace {

// TLS on the control connection; a failure is recorded and closes it.
bool secureControl(int handle, const std::string& name) {
    tls::Failure f = link::secure(handle, name);
    if (f == tls::Failure::None) return true;
    FTPSETSTATUS(tls::failureLine(f));
    link::close(handle);
    return false;
}

// After a login over TLS the data connections are protected too. A server
// that will not protect them fails the connect, so that no listing or file
// ever travels in the clear.
bool protectData(int handle) {
    for (const char* c : {"PBSZ 0", "PROT P"}) {
        command(handle, c);
        std::string reply = wholeReply(handle);
        if (FTPREPLYCODE(reply) != 200) {
            FTPSETSTATUS(reply);
            return false;
        }
    }
    return true;
}

// Servers that name files in UTF-8 say so in FEAT; they are asked to after the
// login. One that refuses OPTS UTF8 ON (pyftpdlib: "501 Invalid argument.")
// speaks UTF-8 all the same. Neither reply becomes the last reply: the login's
// stays.
bool askUtf8(int handle) {
    if (!command(handle, "FEAT")) return false;
    Reply features(handle);
    if (!listsUtf8(features)) return false;
    command(handle, "OPTS UTF8 ON");
    (void)wholeReply(handle);
    return true;
}

}  // namespace

int connect(std::string_view host, std::string_view user, std::string_view password) {
    WaitCursor cursor;
    std::string_view u = trimSpaces(user), p = trimSpaces(password);
    std::string pass = p.empty() ? anonymousPassword() : std::string(p);
    if (refuseLineBreaks({u, pass})) return -1;
    HostPort hp = splitHost(trimSpaces(host));
    if (hp.port < 0) {
        FTPSETSTATUS(statusLine(57, "Unable to open socket"));
        return -1;
    }
    link::Opened c = link::openTcp(hp.name, hp.port);
    if (c.error) {
        FTPSETSTATUS(statusLine(c.error, "Unable to open socket"));
        return -1;
    }
    if (hp.security == Security::Implicit && !secureControl(c.handle, hp.name)) return -1;
    Reply greeting(c.handle);
    if (Greeting g = readGreeting(greeting); !g.ok) {
        FTPSETSTATUS(g.line);
        link::close(c.handle);
        return -1;
    }
    if (hp.security == Security::Explicit) {
        // Nothing more goes out in the clear: a refusal ends the connect here.
        command(c.handle, "AUTH TLS");
        std::string reply = wholeReply(c.handle);
        if (FTPREPLYCODE(reply) != 234) {
            FTPSETSTATUS(reply);
            link::close(c.handle);
            return -1;
        }
        if (!secureControl(c.handle, hp.name)) return -1;
    }
    command(c.handle, u.empty() ? std::string("USER anonymous") : "USER " + std::string(u));
    std::string reply = wholeReply(c.handle);
    if (FTPREPLYCODE(reply) == 331) {
        command(c.handle, "PASS " + pass);
        reply = wholeReply(c.handle);
    }
    FTPSETSTATUS(reply);
    if (FTPREPLYCODE(reply) == 230 && (hp.security == Security::Plain || protectData(c.handle))) {
        const bool utf8 = askUtf8(c.handle);
        names::remember(c.handle, utf8);
        // The login's reply came before the server said how it speaks.
        if (utf8) FTPSETSTATUS(names::toCallerAnyway(reply));
        return c.handle;
    }
    link::close(c.handle);
    return -1;
}

void quit(int handle) {
    command(handle, "QUIT");
    FTPSETSTATUS(wholeReply(handle));
    names::remember(handle, false);
    link::close(handle);
}

int FTPCWD(int handle, std::string_view dir) {
    if (refuseLineBreaks({dir})) return 0;
    command(handle, "CWD " + std::string(dir));
    return searchFor(handle, 250) ? 1 : 0;
}

std::string currentDir(int handle) {
    command(handle, "PWD");
    std::string line, raw;
    if (!searchFor(handle, 257, &line, &raw)) return {};
    if (!names::utf8(handle)) return quotedPath(line);
    // A path the code page cannot hold is no path the caller could send back.
    return names::toCaller(quotedPath(raw)).value_or(std::string());
}

int simpleCommand(int handle, std::string_view verb, std::string_view name, int success) {
    std::string_view n = trimSpaces(name);
    if (refuseLineBreaks({n})) return 0;
    command(handle, std::string(verb) + " " + std::string(n));
    std::string line = oneLine(handle);
    FTPSETSTATUS(line);
    return FTPREPLYCODE(line) == success ? 1 : 0;
}

int rename(int handle, std::string_view oldName, std::string_view newName) {
    std::string_view from = trimSpaces(oldName), to = trimSpaces(newName);
    if (refuseLineBreaks({from, to})) return 0;
    command(handle, "RNFR " + std::string(from));
    std::string line = oneLine(handle);
    int result = 0;
    if (FTPREPLYCODE(line) == 350) {
        command(handle, "RNTO " + std::string(to));
        line = oneLine(handle);
        result = FTPREPLYCODE(line) == 250 ? 1 : 0;
    }
    FTPSETSTATUS(line);
    return result;
}

// ---- data connections and listings ----------------------------------------------

void FTPSETTYPE(int handle, bool ascii) {
    command(handle, ascii ? "TYPE A" : "TYPE I");
    FTPSETSTATUS(oneLine(handle));
}

int FTPPASSIVE(int handle, std::string_view host) {
    command(handle, "PASV");
    Reply reply(handle);
    Search s = searchCode(reply, 227);
    if (s.outcome == Search::Refused) FTPSETSTATUS(s.line);
    if (s.outcome != Search::Found) return -1;
    // The server's own address in the reply is not used: the caller's host is.
    link::Opened d = link::openTcp(splitHost(host).name, passivePort(s.line));
    return d.error ? -1 : d.handle;
}

Listing FTPLIST(int handle, std::string_view host) {
    Listing out;
    DataConnection data(FTPPASSIVE(handle, host));
    if (!data) return out;
    FTPSETTYPE(handle, true);
    bool ok = command(handle, "LIST");
    link::Read first = ok ? Reply(handle).line() : link::Read{{}, true};
    if (!first.failed && isRefusal(first.text)) {
        // Refused: no listing will come over the data connection.
        data.reset();
        FTPSETSTATUS(first.text);
        return out;
    }
    ok = ok && !first.failed;
    if (ok) {
        if (std::string why = secureData(handle, data); !why.empty()) {
            data.reset();
            drainCompletion(handle, FTPREPLYCODE(first.text));
            FTPSETSTATUS(why);
            return out;
        }
    }
    ListingBound bound;
    const bool utf8 = names::utf8(handle);
    while (ok) {
        link::Read r = link::readLine(data.get());
        // A reset, a time-out or a TLS session cut short: the listing is not whole.
        if (r.failed) {
            out.incomplete = true;
            break;
        }
        if (link::endedInLine(data.get(), r) || trimSpaces(r.text).empty()) break;
        if (!bound.take(r.text.size())) {
            out.tooLong = true;
            break;
        }
        if (isDotEntry(r.text)) continue;
        try {
            if (utf8) {
                // A name is never handed over as another name: a line the code
                // page cannot hold is left out, and counted by the list.
                std::optional<std::string> held = names::toCaller(r.text);
                if (!held) {
                    out.leftOut.push_back(std::move(r.text));
                    continue;
                }
                r.text = std::move(*held);
            }
            out.lines.push_back(std::move(r.text));
        } catch (const std::bad_alloc&) {
            out.tooLong = true;  // no memory for more: as a listing past the bound
            break;
        }
    }
    if (out.tooLong) {
        // The server is still sending: the closed data connection ends its
        // transfer, and its completion reply is read so that it answers no
        // later command.
        out.lines = {};
        out.leftOut = {};
        data.reset();
        (void)oneLine(handle);
        FTPSETSTATUS(statusLine(0, "Listing too long"));
        return out;
    }
    if (out.incomplete) {
        out.lines = {};
        out.leftOut = {};
        data.reset();
        drainCompletion(handle, FTPREPLYCODE(first.text));
        FTPSETSTATUS(statusLine(0, "Listing incomplete"));
        return out;
    }
    std::string done = afterData(handle, data);
    FTPSETSTATUS(done);
    return out;
}

void noteLeftOut(long count) {
    Status last = lastReply();
    FTPSETSTATUS(statusLine(last.code, last.text + leftOutNote(count, names::codePage())));
}

}  // namespace zl::ftp
