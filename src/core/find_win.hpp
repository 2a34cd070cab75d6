// Directory searches and files read under a library handle, for the file,
// folder, disk, version and checksum exports.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "files/walk.hpp"

namespace zl::files {

// FindFirstFileA/FindNextFileA over a pattern; false when the search cannot start.
bool searchAll(const std::string& pattern, const std::function<void(const walk::Found&)>& onEntry);

// The first entry a search for the name finds, if any.
std::optional<WIN32_FIND_DATAA> findFirst(const std::string& name);

// Is there a file (not a folder) under this name: the first entry found decides.
bool ISPLAINFILE(const std::string& name);

}  // namespace zl::files
