// The FTP exports: thin wrappers over the client in ftp_win.cpp and the one
// upload through the system's WinInet client in upload_win.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "frame/vb.hpp"
#include "net/ftpclient.hpp"

using namespace zl::ftp;
using vb::Long;

namespace {

constexpr DWORD kExtendedError = 12003;  // ERROR_INTERNET_EXTENDED_ERROR, as WinInet gives it

// A call that did what was asked leaves 0. A failed one keeps the socket, TLS
// or local-file error recorded where it broke off; otherwise the status text
// says more, as WinInet's ERROR_INTERNET_EXTENDED_ERROR says.
template <class R>
R outcome(R result, bool failed) {
    if (!failed) return vb::answer(result);
    if (!vb::recorded()) vb::because(kExtendedError);
    return result;
}

bool replyOk() {
    const Long code = lastReply().code;
    return code >= 200 && code < 300;
}

}  // namespace

ZL_EXPORT Long __stdcall ZLFTPCONNECT(const char* host, const char* user, const char* password) {
    return vb::guard<Long>(-1, [&] { 
        const Long h = connect(vb::byval(host), vb::byval(user), vb::byval(password));
        return outcome(h, h == -1);
     });
}

ZL_EXPORT Long __stdcall ZLFTPSTATUSCODE() {
    return vb::guard<Long>(0, [&]() -> Long {
        return lastReply().code;
    });
}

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

ZL_EXPORT Long __stdcall ZLFTPCHANGEDIR(Long handle, const char* path) {
    return vb::guard<Long>(0, [&] { const Long r = FTPCWD(handle, trimSpaces(vb::byval(path))); return outcome(r, r == 0); });
}

ZL_EXPORT BSTR __stdcall ZLFTPCURDIR(Long handle) {
    return vb::guard<BSTR>(nullptr, [&] { 
        const std::string dir = currentDir(handle);
        return vb::result(outcome(dir, dir.empty()));
     });
}

ZL_EXPORT Long __stdcall ZLFTPMAKEDIR(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { const Long r = simpleCommand(handle, "MKD", vb::byval(name), 257); return outcome(r, r == 0); });
}

ZL_EXPORT Long __stdcall ZLFTPREMOVEDIR(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { const Long r = simpleCommand(handle, "RMD", vb::byval(name), 250); return outcome(r, r == 0); });
}

ZL_EXPORT Long __stdcall ZLFTPFILEDELETE(Long handle, const char* name) {
    return vb::guard<Long>(0, [&] { const Long r = simpleCommand(handle, "DELE", vb::byval(name), 250); return outcome(r, r == 0); });
}

ZL_EXPORT Long __stdcall ZLFTPFILERENAME(Long handle, const char* oldName, const char* newName) {
    return vb::guard<Long>(0, [&] { const Long r = rename(handle, vb::byval(oldName), vb::byval(newName)); return outcome(r, r == 0); });
}

// ---- listings ----------------------------------------------------------------

namespace {

// Folders and Files store only the name of an entry, the other two the whole listing line.
enum class Pick { Folders, FolderLines, Files, FileLines };

// Whether the export lists the line (the marks it looks at are ASCII, so this
// holds for a line as the server sent it too).
bool accepts(Pick pick, const std::string& line) {
    const bool folder = isFolderLine(line);
    switch (pick) {
    case Pick::Folders:
    case Pick::FolderLines:
        return folder;
    case Pick::Files:
        return !line.empty() && !folder && !lineName(line).empty();
    case Pick::FileLines:
        return !line.empty() && !folder;
    }
    return false;
}

// The shared procedure of the four lists: entries numbered from 0 go to the
// elements of the same subscript where these exist; all entries are counted.
Long fillList(Long handle, const char* host, SAFEARRAY** list, Pick pick) {
    const vb::ArrayView view = vb::stringArray(list);
    const Listing listing = FTPLIST(handle, trimSpaces(vb::byval(host)));
    if (listing.failed()) return -1;  // nothing is written from a listing cut short
    const bool names = pick == Pick::Folders || pick == Pick::Files;
    std::vector<std::string> written;
    std::int64_t first = -1;  // subscript of written[0]
    Long i = -1;
    for (const std::string& line : listing.lines) {
        if (!accepts(pick, line)) continue;
        ++i;
        if (view.contains(i)) {
            if (first < 0) first = i;
            written.push_back(names ? lineName(line) : line);
        }
    }
    long leftOut = 0;
    for (const std::string& line : listing.leftOut) leftOut += accepts(pick, line) ? 1 : 0;
    if (leftOut > 0) noteLeftOut(leftOut);
    std::stable_sort(written.begin(), written.end(), [](const std::string& a, const std::string& b) {
        return listLess(a, b);
    });
    for (std::size_t k = 0; k < written.size(); ++k) view.storeText(first + static_cast<std::int64_t>(k), written[k]);
    return i;
}

}  // namespace

ZL_EXPORT Long __stdcall ZLFTPFOLDERLIST(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { 
        const Long n = fillList(handle, host, list, Pick::Folders);
        return outcome(n, n == -1 && !replyOk());  // an empty listing is an answer
     });
}

ZL_EXPORT Long __stdcall ZLFTPFOLDERLISTEX(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { 
        const Long n = fillList(handle, host, list, Pick::FolderLines);
        return outcome(n, n == -1 && !replyOk());  // an empty listing is an answer
     });
}

ZL_EXPORT Long __stdcall ZLFTPFILELIST(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { 
        const Long n = fillList(handle, host, list, Pick::Files);
        return outcome(n, n == -1 && !replyOk());  // an empty listing is an answer
     });
}

ZL_EXPORT Long __stdcall ZLFTPFILELISTEX(Long handle, const char* host, SAFEARRAY** list) {
    return vb::guard<Long>(-1, [&] { 
        const Long n = fillList(handle, host, list, Pick::FileLines);
        return outcome(n, n == -1 && !replyOk());  // an empty listing is an answer
     });
}

ZL_EXPORT BSTR __stdcall ZLFTPFILEPARSENAME(const char* line) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(parseName(vb::byval(line))); });
}

// ---- transfers -----------------------------------------------------------------

ZL_EXPORT Long __stdcall ZLFTPFILEUPLOAD(Long handle, vb::LongPtr window, const char* host, const char* remoteFile,
                                         const char* localFile, Long mode) {
    return vb::guard<Long>(0, [&] {
        const Long r = upload(handle, window, vb::byval(host), vb::byval(remoteFile), vb::byval(localFile), mode);
        return outcome(r, r == 0);
    });
}

ZL_EXPORT Long __stdcall ZLFTPFILEDOWNLOAD(Long handle, vb::LongPtr window, const char* host, const char* remoteFile,
                                           const char* localFile, Long mode) {
    return vb::guard<Long>(0, [&] {
        const Long r = download(handle, window, vb::byval(host), vb::byval(remoteFile), vb::byval(localFile), mode);
        return outcome(r, r == 0);
    });
}

ZL_EXPORT Long __stdcall ZLFILEUPLOAD(const char* server, const char* user, const char* password,
                                      const char* localFile, const char* remoteFile, vb::Integer* flags) {
    return vb::guard<Long>(1, [&] {
        const DWORD how = flags ? static_cast<DWORD>(static_cast<LONG>(*flags)) : 0;
        return systemUpload(vb::byval(server), vb::byval(user), vb::byval(password), vb::byval(localFile),
                            vb::byval(remoteFile), how);
    });
}
