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

// A file opened for reading under a number of the library-wide numbering;
// closed and the number freed on destruction.
class NumberedReader {
public:
    NumberedReader() = default;
    NumberedReader(const NumberedReader&) = delete;
    NumberedReader& operator=(const NumberedReader&) = delete;
    ~NumberedReader();

    bool open(const std::string& name);
    // Both halves of the size; nullopt when it cannot be read.
    std::optional<std::uint64_t> size();
    // Up to `size` bytes; fewer only at the end of the file; -1 on failure.
    std::int64_t read(void* buffer, std::uint32_t size);

private:
    HANDLE handle_ = INVALID_HANDLE_VALUE;
    int number_ = 0;
};

}  // namespace zl::files
