/*
 * Gives each open Windows file a number in the library-wide table, and swaps a finished temporary
 * file over a target. The number is reserved before CreateFileA, then attached or released by its
 * outcome, and close frees it. A Replacement is used in the order create, writes through file(),
 * replaceTarget; abandoning it before that deletes the temporary file. Failures hand their cause
 * to vb::because together with the value to return.
 */
#include "core/numberedfile_win.hpp"

#include <algorithm>
#include <atomic>
#include <cstdio>

#include "core/codepage.hpp"
#include "core/handles.hpp"
#include "core/paths.hpp"
#include "frame/calllayer.hpp"

namespace zl {

bool NumberedFile::open(const std::string& name, DWORD access, DWORD share, DWORD creation, DWORD attributes) {
    close();
    error_ = 0;
    // Reserved before the open, so a full table fails without creating or emptying a file; error_
    // stays 0 then.
    int n = handles::reserve(handles::Kind::DiskFile);
    if (n == 0) return vb::because(ERROR_TOO_MANY_OPEN_FILES, false);  // every number in use
    auto r = winCall([&] { return CreateFileA(name.c_str(), access, share, nullptr, creation, attributes, nullptr); });
    // Judged by the handle: OPEN_ALWAYS on an existing file reports 183 and succeeds.
    if (r.value == INVALID_HANDLE_VALUE) {
        error_ = r.error;
        handles::release(n);
        return vb::because(r.cause(), false);
    }
    handle_ = r.value;
    number_ = n;
    // Only the recorded name is shortened: where a cut at 255 would split a two-byte character,
    // 254 bytes are kept.
    handles::attach(n, reinterpret_cast<std::uintptr_t>(handle_), std::string_view(name).substr(0, activeCodePage().cut(name, 255)));
    return true;
}

bool NumberedFile::openUnshared(const std::string& name) {
    if (open(name, GENERIC_READ | GENERIC_WRITE, 0, OPEN_ALWAYS)) return true;
    // Any failure of the first open leads here, and openError() then tells of this second try.
    if (!open(name, GENERIC_READ, 0, OPEN_ALWAYS)) return false;
    vb::because(0);  // read-only is enough: the refused write access is no failure
    return true;
}

void NumberedFile::close() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    HANDLE h = handle_;
    // Cleared first, so a second close does nothing; the number is freed only after CloseHandle,
    // so no other open gets it before then.
    handle_ = INVALID_HANDLE_VALUE;
    winCall([&] { return CloseHandle(h); });
    handles::release(number_);
    number_ = 0;
}

std::int64_t NumberedFile::read(char* buf, std::uint32_t size) {
    std::uint32_t got = 0;
    while (got < size) {
        DWORD n = 0;
        auto r = winCall([&] { return ReadFile(handle_, buf + got, size - got, &n, nullptr); });
        // A failure gives -1 even when earlier rounds have already put bytes into buf.
        if (!r.value) return vb::because(r.cause(), -1);
        if (n == 0) break;
        got += n;
    }
    return got;
}

bool NumberedFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // Pieces of at most 16 MiB keep the count within a DWORD.
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1u << 24));
        DWORD n = 0;
        auto r = winCall([&] { return WriteFile(handle_, bytes.data(), chunk, &n, nullptr); });
        // Success with nothing written is a failure too, or the loop might never end.
        if (!r.value || n == 0) return vb::because(r.value ? ERROR_WRITE_FAULT : r.cause(), false);
        bytes.remove_prefix(n);
    }
    return true;
}

bool NumberedFile::seekEnd() {
    LARGE_INTEGER zero{};
    auto r = winCall([&] { return SetFilePointerEx(handle_, zero, nullptr, FILE_END); });
    return r.value ? true : vb::because(r.cause(), false);
}

bool NumberedFile::size(std::uint64_t& out) {
    LARGE_INTEGER s{};
    auto r = winCall([&] { return GetFileSizeEx(handle_, &s); });
    if (!r.value) return vb::because(r.cause(), false);
    out = static_cast<std::uint64_t>(s.QuadPart);
    return true;
}

bool NumberedFile::onDisk() { return winCall([&] { return GetFileType(handle_); }).value == FILE_TYPE_DISK; }

bool NumberedFile::flush() {
    auto r = winCall([&] { return FlushFileBuffers(handle_); });
    return r.value ? true : vb::because(r.cause(), false);
}

// ---- Replacement ----

namespace {
std::atomic<unsigned> tempCounter{0};
}  // namespace

bool Replacement::create(DWORD attributes) {
    abandon();
    // The name of the folder is kept as the target writes it: "C:name" lies in
    // drive C's current folder, and so does "C:~zl....tmp".
    const std::string folder = folderOfFile(target_, activeCodePage());
    for (int attempt = 0; attempt < 64; ++attempt) {
        char name[40];
        std::snprintf(name, sizeof name, "~zl%lx-%x.tmp", static_cast<unsigned long>(GetCurrentProcessId()),
                      tempCounter.fetch_add(1));
        std::string candidate = folder + name;
        if (file_.open(candidate, GENERIC_WRITE, 0, CREATE_NEW, attributes)) {
            vb::because(0);  // a name taken before is no failure
            // Set only after CREATE_NEW succeeded, so abandon never deletes a file that was there
            // before.
            temp_ = candidate;
            return true;
        }
        DWORD e = file_.openError();
        // Only a taken name earns another try; with no free number the error is 0 and the loop
        // ends at once.
        if (e != ERROR_FILE_EXISTS && e != ERROR_ALREADY_EXISTS) return false;
    }
    return false;
}

bool Replacement::replaceTarget() {
    if (temp_.empty()) return false;
    // Opened without sharing, the file could not be moved while still open.
    file_.close();
    auto moved = winCall([&] {
        return MoveFileExA(temp_.c_str(), target_.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
    });
    if (!moved.value) {
        // Comes before vb::because, as a failed delete reports a cause of its own and the move's
        // must come last.
        abandon();
        return vb::because(moved.cause(), false);
    }
    temp_.clear();  // it is the target now
    return true;
}

void Replacement::abandon() {
    file_.close();
    if (temp_.empty()) return;
    deleteFile(temp_);
    temp_.clear();
}

bool deleteFile(const std::string& name) {
    auto r = winCall([&] { return DeleteFileA(name.c_str()); });
    return r.value ? true : vb::because(r.cause(), false);
}

}  // namespace zl
