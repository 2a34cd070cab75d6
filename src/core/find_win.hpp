// Directory searches: FindFirstFileA/FindNextFileA in one place, and the two
// questions the families ask of a name.
#pragma once

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"

namespace zl::find {

inline std::string_view nameOf(const WIN32_FIND_DATAA& fd) {
    return std::string_view(fd.cFileName, strnlen(fd.cFileName, sizeof fd.cFileName));
}

// Calls onEntry(entry) for each entry the pattern finds until it returns false;
// false when the search cannot start (its Windows error recorded as the cause:
// 2 when nothing matches, 3 for a folder that does not exist). Only the first call can meet a drive
// without a medium: it runs through the call layer, without error boxes.
template <class F>
bool each(const std::string& pattern, F&& onEntry) {
    WIN32_FIND_DATAA fd;
    auto started = winCall([&] { return FindFirstFileA(pattern.c_str(), &fd); });
    OwnedFind search{started.value};
    if (!search) return vb::because(started.cause(), false);
    do {
        if (!onEntry(static_cast<const WIN32_FIND_DATAA&>(fd))) break;
    } while (FindNextFileA(search.get(), &fd));
    return true;
}

// The first entry a search for the name finds, if any.
std::optional<WIN32_FIND_DATAA> first(const std::string& name);

// Whether the first entry found is a file, not a folder (whatever its other attributes).
bool firstIsFile(const std::string& name);

// Whether any entry found is a file that is neither hidden nor a system file.
bool findsVisibleFile(const std::string& name);

}  // namespace zl::find
