/*
 * Answers questions about a name by running the shared search with a callback that stores its
 * result and returns false to stop.
 */
#include "core/find_win.hpp"

namespace zl::find {

std::optional<WIN32_FIND_DATAA> first(const std::string& name) {
    std::optional<WIN32_FIND_DATAA> found;
    each(name, [&](const WIN32_FIND_DATAA& fd) {
        found = fd;
        return false;
    });
    return found;
}

bool firstIsFile(const std::string& name) {
    auto fd = first(name);
    return fd && !(fd->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool findsVisibleFile(const std::string& name) {
    constexpr DWORD kSkip = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM;
    bool found = false;
    each(name, [&](const WIN32_FIND_DATAA& fd) {
        // Overwritten for each entry; the search stops at the first true, so false remains only
        // when none qualified.
        found = !(fd.dwFileAttributes & kSkip);
        return !found;
    });
    return found;
}

}  // namespace zl::find
