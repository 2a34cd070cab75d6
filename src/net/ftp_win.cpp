#include <windows.h>

#include <algorithm>
#include <chrono>
#include <new>
#include <string>

#include "files/errors.hpp"
#include "frame/calllayer.hpp"
#include "frame/vb.hpp"
#include "net/ftpclient.hpp"
#include "net/handles.hpp"
#include "net/netlayer.hpp"
#include "net/tlsrecord.hpp"
#include "text/textfile_win.hpp"

namespace zl::ftp {

namespace {

constexpr int kTimeout = 60000;

// ---- the connection layer, as the client uses it ----------------------------
namespace link {

struct Opened {
    int handle = -1;
    int error = 0;
};

Opened openTcp(std::string_view host, int port) {
    int h = handles::reserve(handles::Kind::Tcp);
    if (h == 0) return {-1, net::kInUse};
    int err = net::NETOPENTCP(h, host, port, {}, false, kTimeout);
    if (err) return {-1, err};
    return {h, 0};
}

bool send(int handle, std::string_view bytes) { return net::NETSEND(handle, bytes); }

struct Read {
    std::string text;
    bool failed = false;  // the layer noted an error (time-out, not open)
};

Read readLine(int handle) {
    Read r{net::NETREADLINE(handle), false};
    r.failed = net::NETLASTERROR() != 0;
    return r;
}

Read readLine(int handle, net::Deadline until) {
    Read r{net::NETREADLINE(handle, until), false};
    r.failed = net::NETLASTERROR() != 0;
    return r;
}

Read recv(int handle, long n) {
    Read r{net::NETRECV(handle, n), false};
    r.failed = net::NETLASTERROR() != 0;
    return r;
}

void close(int handle) { net::NETCLOSE(handle, net::CloseKind::Any); }

// TLS on an open connection: for the control connection against the host's
// name; for a data connection as the control connection's sibling.
tls::Failure secure(int handle, std::string_view name, int control = 0) {
    return net::NETSTARTTLS(handle, name, control);
}

bool isSecure(int handle) { return net::NETISTLS(handle); }

}  // namespace link
constexpr DWORD kBlock = 8192;

// ---- the last reply ----------------------------------------------------------
std::int32_t lastReplyCode = 0;
vb::OwnedString lastReplyText;

// ---- commands and replies ------------------------------------------------------

// A command goes out in one piece with CR LF. False when the send failed.
bool command(int handle, std::string_view text) {
    std::string line(text);
    line += "\r\n";
    return link::send(handle, line);
}

// An argument with a line break would smuggle in a second command: refuse it
// before anything is sent.
bool refuseLineBreaks(std::initializer_list<std::string_view> args) {
    for (auto a : args) {
        if (hasLineBreak(a)) {
            FTPSETSTATUS(statusLine(0, "Line break in argument"));
            return true;
        }
    }
    return false;
}

// One reading of a reply on the control connection. All its lines must come
// within one wait of the connection from its start, however many of them
// arrive: a server that keeps sending continuation lines or noise is given up
// on then, and the step fails as it does against a silent server (a "" line).
class Reply {
public:
    explicit Reply(int handle) : handle_(handle), until_(net::deadlineAfter(kTimeout)) {}
    link::Read line() {
        if (over()) return {{}, true};
        link::Read r = link::readLine(handle_, until_);
        if (over()) return {{}, true};
        return r;
    }
    std::string text() { return line().text; }

private:
    bool over() const { return std::chrono::steady_clock::now() >= until_; }
    int handle_;
    net::Deadline until_;
};

std::string oneLine(int handle) { return Reply(handle).text(); }

std::string wholeReply(int handle) {
    Reply reply(handle);
    std::string line = reply.text();
    while (hasContinuation(line)) line = reply.text();
    return line;
}

// Reads until a line with the wanted code; every line is recorded. A refusal
// (4xx/5xx without continuation) ends the wait at once instead of waiting out
// the time-out.
bool searchFor(int handle, int wanted, std::string* found = nullptr) {
    Reply reply(handle);
    for (;;) {
        std::string line = reply.text();
        FTPSETSTATUS(line);
        if (line.empty()) return false;
        if (FTPREPLYCODE(line) == wanted) {
            if (found) *found = std::move(line);
            return true;
        }
        if (isRefusal(line)) return false;
    }
}

// After the data connection of an accepted transfer is dropped early, the
// server still owes its completion reply; read it so that it does not answer
// the next command.
void drainCompletion(int handle, int transferCode) {
    if (transferCode >= 100 && transferCode <= 199) (void)oneLine(handle);
}

// The data connection of one exchange: closed, and its number freed, on every
// way out of a list or a transfer (an exception included).
class DataConnection {
public:
    explicit DataConnection(int handle) : handle_(handle) {}
    DataConnection(const DataConnection&) = delete;
    DataConnection& operator=(const DataConnection&) = delete;
    ~DataConnection() { close(); }
    bool failed() const { return handle_ == -1; }
    int handle() const { return handle_; }
    void close() {
        if (handle_ != -1) link::close(handle_);
        handle_ = -1;
    }

private:
    int handle_;
};

struct WaitCursor {
    WaitCursor() {
        HANDLE wait = LoadImageA(nullptr, MAKEINTRESOURCEA(32514), IMAGE_CURSOR, 0, 0, 0x9040);
        SetCursor(static_cast<HCURSOR>(wait));
    }
    ~WaitCursor() { SetCursor(nullptr); }
};

// ---- local files -------------------------------------------------------------

std::string localName(std::string_view name) {
    std::string n(trimSpaces(name));
    if (n.size() > 255) n.resize(255);
    return n;
}

// A local file opened under a number of the library's handle numbering, with
// the client's open rules and error numbers.
class LocalFile {
public:
    // Opens as the library opens its files: read/write, no sharing, then read
    // only; or, with `createNew`, a new file that must not exist yet. The
    // library's error number on failure, else 0.
    int open(const std::string& name, bool createNew) {
        if (name.empty() || name.find_first_of("*?") != std::string::npos) return 64;
        bool ok = createNew ? file_.open(name, GENERIC_READ | GENERIC_WRITE, 0, CREATE_NEW)
                            : file_.open(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS) ||
                                  file_.open(name, GENERIC_READ, 0, OPEN_ALWAYS);
        if (ok) return 0;
        const DWORD error = file_.openError();
        if (error == 0 && !file_.isOpen()) return zl::localFileError(ERROR_TOO_MANY_OPEN_FILES);
        return zl::localOpenError(name, error ? error : ERROR_ACCESS_DENIED);
    }

    std::int64_t size() {
        std::uint64_t s = 0;
        return file_.size(s) ? static_cast<std::int64_t>(s) : 0;
    }

    bool read(char* into, DWORD count) { return file_.read(into, count) == static_cast<std::int64_t>(count); }
    bool write(const char* from, DWORD count) { return file_.write(std::string_view(from, count)); }
    void close() { file_.close(); }

private:
    textfile::NumberedFile file_;
};

// The folder part of a local name, with its separator ("" for a bare name).
std::string localFolder(const std::string& name) {
    auto cut = name.find_last_of("\\/:");
    return cut == std::string::npos ? std::string() : name.substr(0, cut + 1);
}

// Whether an existing local file could be replaced: not read-only and not in use.
// 0 when it can (or does not exist); otherwise the reason as a status line.
std::string replaceProblem(const std::string& name) {
    auto attrs = winCall([&] { return GetFileAttributesA(name.c_str()); });
    if (attrs.value == INVALID_FILE_ATTRIBUTES) return {};
    if (attrs.value & FILE_ATTRIBUTE_DIRECTORY) return statusLine(zl::localOpenError(name, ERROR_ACCESS_DENIED), "Local File Open Error");
    if (attrs.value & FILE_ATTRIBUTE_READONLY) return statusLine(0, "Local File Can't be deleted");
    auto probe = winCall([&] {
        return CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    if (probe.value == INVALID_HANDLE_VALUE) return statusLine(0, "Local File Can't be deleted");
    CloseHandle(probe.value);
    return {};
}

void setProgress(HWND window, const std::string& text) {
    SetWindowTextA(window, text.c_str());
    UpdateWindow(window);
}

}  // namespace

// ---- last reply and setting ----------------------------------------------------

void FTPSETSTATUS(std::string_view line) {
    Status s = statusOf(line);
    lastReplyText.assign(s.text);
    lastReplyCode = s.code;
}

Status lastReply() { return {lastReplyCode, lastReplyText.str()}; }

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
    for (;;) {
        std::string line = greeting.text();
        if (FTPREPLYCODE(line) != 220) {
            FTPSETSTATUS(line);
            link::close(c.handle);
            return -1;
        }
        if (!hasContinuation(line)) break;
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
    if (FTPREPLYCODE(reply) == 230 && (hp.security == Security::Plain || protectData(c.handle))) return c.handle;
    link::close(c.handle);
    return -1;
}

void quit(int handle) {
    command(handle, "QUIT");
    FTPSETSTATUS(wholeReply(handle));
    link::close(handle);
}

int FTPCWD(int handle, std::string_view dir) {
    if (refuseLineBreaks({dir})) return 0;
    command(handle, "CWD " + std::string(dir));
    return searchFor(handle, 250) ? 1 : 0;
}

std::string currentDir(int handle) {
    command(handle, "PWD");
    std::string line;
    if (!searchFor(handle, 257, &line)) return {};
    return quotedPath(line);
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

namespace {

// The completion reply after the data of a list or download, and the data
// connection closed. A TLS server may wait for the end of the data
// connection's session before it replies (vsftpd does), so that one is ended
// first; a plain one is closed after the reply, as always.
std::string afterData(int control, DataConnection& data) {
    if (!link::isSecure(data.handle())) {
        std::string done = oneLine(control);
        data.close();
        return done;
    }
    data.close();
    return oneLine(control);
}

// On a TLS control connection the data connection is protected as well. Its
// handshake comes once the transfer command is accepted, since servers start
// theirs only then. "" when all is well, else the status line to record.
std::string secureData(int control, const DataConnection& data) {
    if (!link::isSecure(control)) return {};
    tls::Failure f = link::secure(data.handle(), {}, control);
    return f == tls::Failure::None ? std::string() : std::string(tls::failureLine(f));
}

}  // namespace

void FTPSETTYPE(int handle, bool ascii) {
    command(handle, ascii ? "TYPE A" : "TYPE I");
    FTPSETSTATUS(oneLine(handle));
}

int FTPPASSIVE(int handle, std::string_view host) {
    command(handle, "PASV");
    Reply reply(handle);
    std::string line;
    for (;;) {
        line = reply.text();
        if (line.empty()) return -1;
        if (FTPREPLYCODE(line) == 227) break;
        if (isRefusal(line)) {
            FTPSETSTATUS(line);
            return -1;
        }
    }
    // The server's own address in the reply is not used: the caller's host is.
    link::Opened d = link::openTcp(splitHost(host).name, passivePort(line));
    return d.error ? -1 : d.handle;
}

Listing FTPLIST(int handle, std::string_view host) {
    Listing out;
    DataConnection data(FTPPASSIVE(handle, host));
    if (data.failed()) return out;
    FTPSETTYPE(handle, true);
    bool ok = command(handle, "LIST");
    link::Read first = ok ? Reply(handle).line() : link::Read{{}, true};
    if (!first.failed && isRefusal(first.text)) {
        // Refused: no listing will come over the data connection.
        data.close();
        FTPSETSTATUS(first.text);
        return out;
    }
    ok = ok && !first.failed;
    if (ok) {
        if (std::string why = secureData(handle, data); !why.empty()) {
            data.close();
            drainCompletion(handle, FTPREPLYCODE(first.text));
            FTPSETSTATUS(why);
            return out;
        }
    }
    ListingBound bound;
    while (ok) {
        link::Read r = link::readLine(data.handle());
        if (r.failed || trimSpaces(r.text).empty()) break;
        if (!bound.take(r.text.size())) {
            out.tooLong = true;
            break;
        }
        if (isDotEntry(r.text)) continue;
        try {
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
        data.close();
        (void)oneLine(handle);
        FTPSETSTATUS(statusLine(0, "Listing too long"));
        return out;
    }
    std::string done = afterData(handle, data);
    FTPSETSTATUS(done);
    return out;
}

// ---- transfers -------------------------------------------------------------------

int FTPWALKPATH(int handle, std::string_view path) {
    for (const std::string& step : walkSteps(path))
        if (!FTPCWD(handle, step)) return 0;
    return 1;
}

// The transfers' common start: the remote name checked for line breaks and split,
// and its folder walked into when it names one.
bool enterRemoteFolder(int handle, std::string_view remoteFile, RemotePath& rp) {
    std::string_view remote = trimSpaces(remoteFile);
    if (refuseLineBreaks({remote})) return false;
    rp = splitRemote(remote);
    return remote.find('/') == std::string_view::npos || FTPWALKPATH(handle, rp.folder);
}

int upload(int handle, std::intptr_t window, std::string_view host, std::string_view remoteFile,
           std::string_view localFile, int mode) {
    std::string local = localName(localFile);
    RemotePath rp;
    if (!enterRemoteFolder(handle, remoteFile, rp)) return 0;
    if (!textfile::findsPlainFile(local)) {
        FTPSETSTATUS(statusLine(1, "Local File Not Found"));
        return 0;
    }
    LocalFile file;
    if (int err = file.open(local, false)) {
        FTPSETSTATUS(statusLine(err, "Local File Access Error"));
        return 0;
    }
    FTPSETTYPE(handle, mode == 1);
    DataConnection data(FTPPASSIVE(handle, trimSpaces(host)));
    if (data.failed()) return 0;
    command(handle, "STOR " + rp.name);
    std::string reply = oneLine(handle);
    int storCode = FTPREPLYCODE(reply);
    if (storCode < 100 || storCode > 299) {
        data.close();
        FTPSETSTATUS(reply);
        return 0;
    }
    if (std::string why = secureData(handle, data); !why.empty()) {
        data.close();
        drainCompletion(handle, storCode);
        FTPSETSTATUS(why);
        return 0;
    }
    const std::int64_t size = file.size();
    // The file is read ahead in runs of blocks (one disk call per run instead
    // of per block); with a window the progress still moves block by block.
    constexpr DWORD kRun = 32 * kBlock;
    std::string run(kRun, '\0');
    std::int64_t sent = 0;
    bool broken = false;
    while (sent < size && !broken) {
        const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(kRun, size - sent));
        if (!file.read(run.data(), want)) {
            broken = true;
            break;
        }
        // Without a window there is no progress to show between blocks, and one
        // send per run lets the server take the data in larger reads.
        const DWORD step = window > 0 ? kBlock : want;
        for (DWORD at = 0; at < want && !broken; at += step) {
            const DWORD n = std::min(step, want - at);
            broken = !link::send(data.handle(), std::string_view(run.data() + at, n));
            if (broken) break;
            sent += n;
            // Only full blocks show progress; the last short one does not.
            if (n == kBlock && window > 0) setProgress(vb::window(window), uploadProgress(sent, size));
        }
    }
    data.close();
    if (broken) {
        file.close();
        drainCompletion(handle, storCode);
        FTPSETSTATUS(statusLine(0, "Transfer incomplete"));
        return 0;
    }
    std::string done = oneLine(handle);
    file.close();
    const int doneCode = FTPREPLYCODE(done);
    if (doneCode == 226) {
        FTPSETSTATUS(done);
        return 1;
    }
    // No completion reply (the server went away or stayed silent): the server
    // never confirmed the data.
    FTPSETSTATUS(doneCode == 0 ? statusLine(0, "Transfer incomplete") : statusLine(doneCode, "Unable to upload file."));
    return 0;
}

int download(int handle, std::intptr_t window, std::string_view host, std::string_view remoteFile,
             std::string_view localFile, int mode) {
    std::string local = localName(localFile);
    RemotePath rp;
    if (!enterRemoteFolder(handle, remoteFile, rp)) return 0;
    DataConnection data(FTPPASSIVE(handle, trimSpaces(host)));
    if (data.failed()) return 0;
    FTPSETTYPE(handle, mode == 1);

    command(handle, "SIZE " + rp.name);
    auto sized = sizeReply(oneLine(handle));
    command(handle, "RETR " + rp.name);
    std::string reply = oneLine(handle);
    int retrCode = FTPREPLYCODE(reply);
    if (retrCode > 299) {
        data.close();
        FTPSETSTATUS(reply);
        return 0;
    }
    auto giveUp = [&](const std::string& status) {
        data.close();
        drainCompletion(handle, retrCode);
        FTPSETSTATUS(status);
        return 0;
    };

    if (std::string why = secureData(handle, data); !why.empty()) return giveUp(why);

    // The data goes into a new file beside the local one, which is replaced
    // only by a complete transfer: a failed download never costs the old file.
    if (std::string problem = replaceProblem(local); !problem.empty()) return giveUp(problem);
    if (local.empty() || local.find_first_of("*?") != std::string::npos)
        return giveUp(statusLine(64, "Local File Open Error"));
    LocalFile part;
    std::string partName;
    int err = zl::localFileError(ERROR_FILE_EXISTS);
    for (int attempt = 0; attempt < 16; ++attempt) {
        char tail[64];
        std::snprintf(tail, sizeof tail, "~zl%lx%lx%x.part", GetCurrentProcessId(), GetTickCount(), attempt);
        partName = localFolder(local) + tail;
        if (GetFileAttributesA(partName.c_str()) != INVALID_FILE_ATTRIBUTES) continue;
        err = part.open(partName, true);
        break;
    }
    if (err) return giveUp(statusLine(err, "Local File Open Error"));

    bool known = sized.has_value();
    std::int64_t size = 0;
    if (sized) {
        size = *sized;
    } else {
        RetrCount rc = retrCount(reply);
        size = rc.value;
        known = rc.named;
    }

    std::int64_t received = 0, total = 0;
    bool writeFailed = false;
    for (;;) {
        link::Read r = link::recv(data.handle(), kBlock);
        if (r.text.empty()) break;
        if (!part.write(r.text.data(), static_cast<DWORD>(r.text.size()))) {
            writeFailed = true;
            break;
        }
        received += static_cast<std::int64_t>(r.text.size());
        total = std::min(received, size);
        if (window != 0) setProgress(vb::window(window), downloadProgress(total, size));
    }
    if (writeFailed) {
        part.close();
        DeleteFileA(partName.c_str());
        return giveUp(statusLine(0, "Local File Write Error"));
    }
    std::string done = afterData(handle, data);
    part.close();

    int doneCode = FTPREPLYCODE(done);
    bool completed = doneCode == 226 || doneCode == 250;
    // In TYPE A a server may widen line ends, so only a short transfer is
    // incomplete there; in TYPE I the count must match exactly.
    bool whole = !known || received == size || (mode == 1 && received > size);
    if (completed && whole) {
        auto moved = winCall([&] { return MoveFileExA(partName.c_str(), local.c_str(), MOVEFILE_REPLACE_EXISTING); });
        if (moved.value) {
            FTPSETSTATUS(done);
            return 1;
        }
        DeleteFileA(partName.c_str());
        FTPSETSTATUS(statusLine(0, "Local File Can't be deleted"));
        return 0;
    }
    DeleteFileA(partName.c_str());
    // A completion that never came (the server died, or stayed silent) is an
    // incomplete transfer too, not a reply of code 0.
    FTPSETSTATUS(completed || doneCode == 0 ? statusLine(0, "Transfer incomplete") : done);
    return 0;
}

}  // namespace zl::ftp
