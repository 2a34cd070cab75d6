#include "files/walk_win.hpp"

#include <cstring>

#include "frame/calllayer.hpp"
#include "net/handles.hpp"

namespace zl::files {

namespace {
struct FindCloser {
    HANDLE h;
    ~FindCloser() { FindClose(h); }
};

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

}  // namespace zl::files
