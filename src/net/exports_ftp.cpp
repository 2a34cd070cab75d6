// The FTP exports: thin wrappers over the client in ftp_win.cpp, plus the one
// upload through the system's WinInet client.
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>
#include <vector>

#include "frame/vb.hpp"
#include "net/ftpclient.hpp"

using namespace zl::ftp;
using vb::Long;

// connect returns -1 for every failed step, and guard is given the same value, so callers have one
// failure value to test. Otherwise the result is the handle that the other exports take.
ZL_EXPORT Long __stdcall ZLFTPCONNECT(const char* host, const char* user, const char* password) {
    return vb::guard<Long>(-1, [&] { return connect(vb::byval(host), vb::byval(user), vb::byval(password)); });
}

// The status is shared by the whole library, not kept per handle, so this is the code of whichever
// reply was recorded last.
ZL_EXPORT Long __stdcall ZLFTPSTATUSCODE() { return lastReply().code; }

// The text is what follows the three-digit code, trimmed: "250 Done" gives "Done". It is a
// separate read from the code, so a command run between the two calls can change it.
ZL_EXPORT BSTR __stdcall ZLFTPSTATUSMSG() {
    return vb::guard<BSTR>(nullptr, [] { return vb::result(lastReply().text); });
}

// quit waits for the reply to QUIT and records it before closing the connection, so the handle
// must not be used afterwards.
ZL_EXPORT void __stdcall ZLFTPQUIT(Long handle) {
    vb::guard([&] { quit(handle); });
}

// The path is trimmed here because FTPCWD sends its argument as given, while simpleCommand and
// rename trim theirs.
ZL_EXPORT Long __stdcall ZLFTPCHANGEDIR(Long handle, const char* path) {
    return vb::guard<Long>(0, [&] { return FTPCWD(handle, trimSpaces(vb::byval(path))); });
}

ZL_EXPORT BSTR __stdcall ZLFTPCURDIR(Long handle) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(currentDir(handle)); });
}

// The reply code must match exactly: MKD succeeds with 257, the two deletions below with 250, and
// another 2xx code gives 0.
ZL_EXPORT Long __stdcall ZLFTPMAKEDIR(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { return simpleCommand(handle, "MKD", vb::byval(name), 257); });
}

ZL_EXPORT Long __stdcall ZLFTPREMOVEDIR(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { return simpleCommand(handle, "RMD", vb::byval(name), 250); });
}

ZL_EXPORT Long __stdcall ZLFTPFILEDELETE(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { return simpleCommand(handle, "DELE", vb::byval(name), 250); });
}

// RNTO goes out only after the server answers RNFR with 350. The recorded status is that of the
// last step tried.
ZL_EXPORT Long __stdcall ZLFTPFILERENAME(Long handle, const char* oldName, const char* newName) {
    return vb::guard<Long>(0, [&] { return rename(handle, vb::byval(oldName), vb::byval(newName)); });
}

// ---- listings ----------------------------------------------------------------

namespace {

// Folders and Files store only the name of an entry, the other two the whole listing line.
enum class Pick { Folders, FolderLines, Files, FileLines };

// The caller's String array. VB String arrays carry FADF_BSTR; an array of
// another type with 4-byte elements (Long, Single) must never have its values
// freed and replaced as if they were strings, so it gets nothing written.
vb::ArrayView stringArray(SAFEARRAY** list) {
    SAFEARRAY* sa = vb::descriptor(list);
    // An empty view does not stop the listing: fillList goes on and still returns its count.
    if (!sa || !(sa->fFeatures & FADF_BSTR)) return {};
    return vb::array<BSTR>(list);
}

// The shared procedure of the four lists: entries numbered from 0 go to the
// elements of the same subscript where these exist; all entries are counted.
Long fillList(Long handle, const char* host, SAFEARRAY** list, Pick pick) {
    const vb::ArrayView view = stringArray(list);
    // The host is needed again because FTPPASSIVE opens the data connection to it, not to the
    // address in the server's reply.
    const Listing listing = FTPLIST(handle, trimSpaces(vb::byval(host)));
    if (listing.tooLong) return -1;  // nothing is written from a listing cut short
    const std::vector<std::string>& lines = listing.lines;
    std::vector<std::string> written;
    std::int64_t first = -1;  // subscript of written[0]
    // Holds the number of the latest match, so the result is a last subscript, not a count: three
    // matches return 2, none returns -1.
    Long i = -1;
    for (const std::string& line : lines) {
        bool folder = isFolderLine(line);
        std::string entry;
        // Each continue goes on to the next line of the listing, so a line of the wrong kind uses
        // up no number.
        switch (pick) {
        case Pick::Folders:
            if (!folder) continue;
            entry = lineName(line);
            break;
        case Pick::FolderLines:
            if (!folder) continue;
            entry = line;
            break;
        case Pick::Files:
            if (line.empty() || folder) continue;
            entry = lineName(line);
            // A line such as "total 48" has fewer than nine fields and so no name. It is skipped
            // here, but FileLines keeps and numbers it.
            if (entry.empty()) continue;
            break;
        case Pick::FileLines:
            if (line.empty() || folder) continue;
            entry = line;
            break;
        }
        ++i;
        // The number is taken before this test, so entries beyond the array still count: with
        // elements 0 to 1 and three matches, two are stored and 2 is returned.
        if (view.contains(i)) {
            if (first < 0) first = i;
            written.push_back(std::move(entry));
        }
    }
    // Only the stored entries are sorted. An array that is too small therefore holds the first
    // ones the server sent, in order, not the alphabetically first. Names that differ only in case
    // keep the server's order.
    std::stable_sort(written.begin(), written.end(), [](const std::string& a, const std::string& b) {
        return listLess(a, b);
    });
    // The stored entries took consecutive subscripts from first on, so the sorted ones fill the
    // same elements again.
    for (std::size_t k = 0; k < written.size(); ++k) view.storeText(first + static_cast<std::int64_t>(k), written[k]);
    return i;
}

}  // namespace

ZL_EXPORT Long __stdcall ZLFTPFOLDERLIST(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { return fillList(handle, host, list, Pick::Folders); });
}

ZL_EXPORT Long __stdcall ZLFTPFOLDERLISTEX(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { return fillList(handle, host, list, Pick::FolderLines); });
}

ZL_EXPORT Long __stdcall ZLFTPFILELIST(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { return fillList(handle, host, list, Pick::Files); });
}

ZL_EXPORT Long __stdcall ZLFTPFILELISTEX(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { return fillList(handle, host, list, Pick::FileLines); });
}

ZL_EXPORT BSTR __stdcall ZLFTPFILEPARSENAME(const char* line) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(parseName(vb::byval(line))); });
}

// ---- transfers -----------------------------------------------------------------

ZL_EXPORT Long __stdcall ZLFTPFILEUPLOAD(Long handle, vb::LongPtr window, const char* host, const char* remoteFile,
                                         const char* localFile, Long mode) {
    return vb::guard<Long>(0, [&] {
        return upload(handle, window, vb::byval(host), vb::byval(remoteFile), vb::byval(localFile), mode);
    });
}

ZL_EXPORT Long __stdcall ZLFTPFILEDOWNLOAD(Long handle, vb::LongPtr window, const char* host, const char* remoteFile,
                                           const char* localFile, Long mode) {
    return vb::guard<Long>(0, [&] {
        return download(handle, window, vb::byval(host), vb::byval(remoteFile), vb::byval(localFile), mode);
    });
}

namespace {

// Owns one WinInet handle and closes it on scope exit; null is allowed. It must not be copied, as
// both copies would close the same handle.
struct InternetHandle {
    HINTERNET h;
    ~InternetHandle() {
        if (h) InternetCloseHandle(h);
    }
};

// At most 255 characters, as the fixed 256-byte fields of the login hold.
std::string field(std::string_view text) { return std::string(text.substr(0, 255)); }

}  // namespace

// Works without a handle from ZLFTPCONNECT and leaves the last reply alone. The result is reversed
// against the other exports: 0 is success, 1 failure.
ZL_EXPORT Long __stdcall ZLFILEUPLOAD(const char* server, const char* user, const char* password,
                                      const char* localFile, const char* remoteFile, vb::Integer* flags) {
    return vb::guard<Long>(1, [&]() -> Long {
        std::string u = field(vb::byval(user));
        if (u.empty()) u = "anonymous";
        std::string p = field(vb::byval(password));
        // The default is filled in after the cut to 255 characters, so a longer configured
        // password stays whole.
        if (p.empty()) p = anonymousPassword();
        std::string remote = field(vb::byval(remoteFile));
        std::replace(remote.begin(), remote.end(), '\\', '/');
        std::string local(vb::byval(localFile));
        // The system client sends these in its commands: no line breaks.
        for (std::string_view a : {std::string_view(u), std::string_view(p), std::string_view(remote)})
            if (hasLineBreak(a)) return 1;
        HostPort hp = splitHost(vb::byval(server));
        // WinInet's FTP client has no TLS: a protected host gets nothing sent.
        if (hp.port < 0 || hp.security != Security::Plain) return 1;
        // Only a plain host gets this far, so a ":" can only introduce a port, already checked to
        // be 1 to 65535. Without one, WinInet uses the default port of the service.
        const INTERNET_PORT port = vb::byval(server).find(':') == std::string_view::npos
                                       ? INTERNET_INVALID_PORT_NUMBER
                                       : static_cast<INTERNET_PORT>(hp.port);
        // The sign is extended, so an Integer of -1 becomes 0xFFFFFFFF. A null pointer means no
        // flags.
        const DWORD how = flags ? static_cast<DWORD>(static_cast<LONG>(*flags)) : 0;

        // WinInet may leave the FPU in another mode; every way out restores ours.
        struct FpuRestore {
            // Declared before the two handles, this object is destroyed after them, so the reset
            // also follows the InternetCloseHandle calls.
            ~FpuRestore() { vb::fpuReset(); }
        } fpu;
        Long result = 1;
        InternetHandle internet{InternetOpenA("FTP", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
        if (!internet.h) return 1;
        // Declared after the session handle, the connection is closed before the session it
        // belongs to.
        InternetHandle connection{InternetConnectA(internet.h, hp.name.c_str(), port, u.c_str(), p.c_str(),
                                                   INTERNET_SERVICE_FTP, 0, 0)};
        if (!connection.h) return 1;
        if (FtpPutFileA(connection.h, local.c_str(), remote.c_str(), how, 0)) result = 0;
        return result;
    });
}
