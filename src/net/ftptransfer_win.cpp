// The FTP client's transfers: a local file up, a remote file down (into a
// replacement beside the local one), with progress in a caller's window.
#include <windows.h>

#include <algorithm>
#include <string>

#include "core/codepage.hpp"
#include "core/errors.hpp"
#include "core/find_win.hpp"
#include "core/numberedfile_win.hpp"
#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "net/codes.hpp"
#include "net/ftpclient.hpp"
#include "net/ftpwire_win.hpp"

namespace zl::ftp {

namespace {

std::string localName(std::string_view name) {
    std::string n(trimSpaces(name));
    if (n.size() > 255) n.resize(activeCodePage().cut(n, 255));  // whole characters
    return n;
}

// The library's error number for a local open that failed; a failure without a
// Windows error means every library number is in use.
int openFailure(const std::string& name, const NumberedFile& file) {
    const DWORD error = file.openError();
    if (error == 0) return zl::localFileError(ERROR_TOO_MANY_OPEN_FILES);
    return zl::localOpenError(name, error);
}

// A local file to upload, opened by the library's rule (read/write without
// sharing, else read only). The library's error number on failure, else 0.
class LocalFile {
public:
    int open(const std::string& name) {
        if (name.empty() || name.find_first_of("*?") != std::string::npos) return 64;
        return file_.openUnshared(name) ? 0 : openFailure(name, file_);
    }

    std::int64_t size() {
        std::uint64_t s = 0;
        return file_.size(s) ? static_cast<std::int64_t>(s) : 0;
    }

    bool read(char* into, DWORD count) { return file_.read(into, count) == static_cast<std::int64_t>(count); }
    void close() { file_.close(); }

private:
    NumberedFile file_;
};

// Whether an existing local file could be replaced: not read-only and not in use.
// 0 when it can (or does not exist); otherwise the reason as a status line.
std::string replaceProblem(const std::string& name) {
    auto attrs = winCall([&] { return GetFileAttributesA(name.c_str()); });
    if (attrs.value == INVALID_FILE_ATTRIBUTES) return {};
    if (attrs.value & FILE_ATTRIBUTE_DIRECTORY) return statusLine(zl::localOpenError(name, ERROR_ACCESS_DENIED), "Local File Open Error");
    if (attrs.value & FILE_ATTRIBUTE_READONLY) return vb::because(ERROR_ACCESS_DENIED, statusLine(0, "Local File Can't be deleted"));
    auto opened = winCall([&] {
        return CreateFileA(name.c_str(), GENERIC_WRITE | DELETE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    });
    OwnedFile probe{opened.value};
    if (!probe) return vb::because(opened.cause(), statusLine(0, "Local File Can't be deleted"));
    return {};
}

void setProgress(HWND window, const std::string& text) {
    SetWindowTextA(window, text.c_str());
    UpdateWindow(window);
}

}  // namespace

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
    if (!find::findsVisibleFile(local)) {
        FTPSETSTATUS(statusLine(1, "Local File Not Found"));
        return vb::because(vb::recorded() ? vb::recorded() : ERROR_FILE_NOT_FOUND, 0);
    }
    LocalFile file;
    if (int err = file.open(local)) {
        FTPSETSTATUS(statusLine(err, "Local File Access Error"));
        return 0;
    }
    FTPSETTYPE(handle, mode == zlFtpAscii);
    DataConnection data(FTPPASSIVE(handle, trimSpaces(host)));
    if (!data) return 0;
    command(handle, "STOR " + rp.name);
    std::string reply = oneLine(handle);
    int storCode = FTPREPLYCODE(reply);
    if (storCode < 100 || storCode > 299) {
        data.reset();
        FTPSETSTATUS(reply);
        return 0;
    }
    if (std::string why = secureData(handle, data); !why.empty()) {
        data.reset();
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
            broken = !link::send(data.get(), std::string_view(run.data() + at, n));
            if (broken) break;
            sent += n;
            // Only full blocks show progress; the last short one does not.
            if (n == kBlock && window > 0) setProgress(vb::window(window), uploadProgress(sent, size));
        }
    }
    data.reset();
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
    if (!data) return 0;
    FTPSETTYPE(handle, mode == zlFtpAscii);

    command(handle, "SIZE " + rp.name);
    auto sized = sizeReply(oneLine(handle));
    command(handle, "RETR " + rp.name);
    std::string reply = oneLine(handle);
    int retrCode = FTPREPLYCODE(reply);
    if (retrCode > 299) {
        data.reset();
        FTPSETSTATUS(reply);
        return 0;
    }
    auto giveUp = [&](const std::string& status) {
        data.reset();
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
    Replacement part(local);
    if (!part.create()) return giveUp(statusLine(openFailure(local, part.file()), "Local File Open Error"));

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
    bool writeFailed = false, cut = false;
    for (;;) {
        link::Read r = link::recv(data.get(), kBlock);
        // A reset, a time-out or a TLS session cut short is no end of the data
        // (bytes that came with the error are not kept either).
        if (r.failed) {
            cut = true;
            break;
        }
        if (r.text.empty()) break;
        if (!part.file().write(r.text)) {
            writeFailed = true;
            break;
        }
        received += static_cast<std::int64_t>(r.text.size());
        total = std::min(received, size);
        if (window != 0) setProgress(vb::window(window), downloadProgress(total, size));
    }
    if (writeFailed || cut) {
        part.abandon();
        return giveUp(statusLine(0, writeFailed ? "Local File Write Error" : "Transfer incomplete"));
    }
    std::string done = afterData(handle, data);
    part.file().close();

    int doneCode = FTPREPLYCODE(done);
    bool completed = doneCode == 226 || doneCode == 250;
    // In TYPE A a server may widen line ends, so only a short transfer is
    // incomplete there; in TYPE I the count must match exactly.
    bool whole = !known || received == size || (mode == zlFtpAscii && received > size);
    if (completed && whole) {
        if (part.replaceTarget()) {
            FTPSETSTATUS(done);
            return 1;
        }
        FTPSETSTATUS(statusLine(0, "Local File Can't be deleted"));
        return 0;
    }
    part.abandon();
    // A completion that never came (the server died, or stayed silent) is an
    // incomplete transfer too, not a reply of code 0.
    FTPSETSTATUS(completed || doneCode == 0 ? statusLine(0, "Transfer incomplete") : done);
    return 0;
}

}  // namespace zl::ftp
