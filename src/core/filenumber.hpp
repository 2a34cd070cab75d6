// Which Windows handle a library number stands for when a text-file function
// is asked about it.
#pragma once

#include <cstdint>
#include <optional>

namespace zl {

// The Windows handle of a number that is open as a disk file right now; nothing
// for serial ports, connections, free numbers and opens still in progress.
std::optional<std::uintptr_t> openDiskFile(int number);

}  // namespace zl
