/*
 * Looks a number up in the shared handle table; a zero handle counts as nothing.
 */
#include "core/filenumber.hpp"

#include "core/handles.hpp"

namespace zl {

std::optional<std::uintptr_t> openDiskFile(int number) {
    auto os = handles::osHandle(number, handles::Kind::DiskFile);
    if (!os || *os == 0) return std::nullopt;
    return os;
}

}  // namespace zl
