/*
 * Runs directory searches and reads whole or partial files through winCall, so a missing medium
 * raises no error box. searchAll feeds a folder walk entry by entry, while findFirst keeps one
 * entry and closes its search at once. NumberedReader ties a Windows handle to a library number:
 * open comes first, then size and read, and destruction gives both back.
 */
#include "files/walk_win.hpp"

#include <cstring>

#include "frame/calllayer.hpp"
#include "net/handles.hpp"

namespace zl::files {

namespace {
// Ends the search on every way out of searchAll, also when onEntry throws. It is built only after
// the handle proved valid.
struct FindCloser {
    HANDLE h;
    ~FindCloser() { FindClose(h); }
};

// The view points into fd, so the next FindNextFileA overwrites it; an onEntry that keeps a name
// must copy it.
std::string_view nameOf(const WIN32_FIND_DATAA& fd) {
    return std::string_view(fd.cFileName, strnlen(fd.cFileName, sizeof fd.cFileName));
}
}  // namespace

bool searchAll(const std::string& pattern, const std::function<void(const walk::Found&)>& onEntry) {
    WIN32_FIND_DATAA fd;
    // Only the first call can meet a drive without a medium: it runs without error boxes.
    auto first = winCall([&] { return FindFirstFileA(pattern.c_str(), &fd); });
    if (first.value == INVALID_HANDLE_VALUE) return false;
    FindCloser closer{first.value};
    do {
        onEntry({nameOf(fd), fd.dwFileAttributes, fd.nFileSizeLow});
    } while (FindNextFileA(first.value, &fd));
    return true;
}

std::optional<WIN32_FIND_DATAA> findFirst(const std::string& name) {
    WIN32_FIND_DATAA fd;
    auto r = winCall([&] { return FindFirstFileA(name.c_str(), &fd); });
    if (r.value == INVALID_HANDLE_VALUE) return std::nullopt;
    FindClose(r.value);
    return fd;
}

bool ISPLAINFILE(const std::string& name) {
    auto fd = findFirst(name);
    return fd && !(fd->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The number is released after the handle is closed, so nobody can be given it while the file is
// still open.
NumberedReader::~NumberedReader() {
    if (handle_ == INVALID_HANDLE_VALUE) return;
    HANDLE h = handle_;
    winCall([&] { return CloseHandle(h); });
    handles::release(number_);
}

bool NumberedReader::open(const std::string& name) {
    int n = handles::reserve(handles::Kind::DiskFile);
    if (n == 0) return false;  // every number in use
    auto r = winCall([&] {
        return CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    });
    if (r.value == INVALID_HANDLE_VALUE) {
        handles::release(n);
        return false;
    }
    handle_ = r.value;
    number_ = n;
    handles::attach(n, reinterpret_cast<std::uintptr_t>(handle_), std::string_view(name).substr(0, 255));
    return true;
}

std::optional<std::uint64_t> NumberedReader::size() {
    DWORD high = 0;
    auto r = winCall([&] { return GetFileSize(handle_, &high); });
    // 0xFFFFFFFF is also a valid low half: only the error says it failed.
    if (r.value == INVALID_FILE_SIZE && r.error != 0) return std::nullopt;
    return (std::uint64_t(high) << 32) | r.value;
}

// ReadFile may deliver less than asked, so the loop goes on until the buffer is full or a read of
// 0 bytes marks the end. A failure returns -1 even when earlier rounds got bytes.
std::int64_t NumberedReader::read(void* buffer, std::uint32_t size) {
    auto p = static_cast<unsigned char*>(buffer);
    std::uint32_t got = 0;
    while (got < size) {
        DWORD n = 0;
        auto r = winCall([&] { return ReadFile(handle_, p + got, size - got, &n, nullptr); });
        if (!r.value) return -1;
        if (n == 0) break;
        got += n;
    }
    return got;
}

}  // namespace zl::files
