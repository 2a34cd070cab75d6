// userAction: the answer of the threaded message box, also the progress flag of
// the asynchronous copy (0 while copying, 1 when done). One 32-bit value shared by
// the caller's thread and the threads that set it.
#pragma once

#include <atomic>
#include <cstdint>

namespace zl {

inline std::atomic<std::int32_t>& userAction() {
    static std::atomic<std::int32_t> value{0};
    return value;
}

}  // namespace zl
