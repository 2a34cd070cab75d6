// The Windows call layer for file, port, directory, copy and process calls:
// no critical-error boxes, and the last error read right after the call.
// The error mode is set per thread, so a call that blocks on one thread never
// holds up the file work of another.
#pragma once

#include <windows.h>

#include <type_traits>

#include "frame/vb.hpp"

namespace zl {

template <class T>
struct WinResult {
    T value;
    DWORD error;  // GetLastError right after the call (cleared before it)
    // The error as an export's cause: ERROR_INTERNAL_ERROR should Windows have left none.
    DWORD cause() const { return error ? error : ERROR_INTERNAL_ERROR; }
};

template <class F>
auto winCall(F&& call) -> WinResult<std::invoke_result_t<F>> {
    DWORD previous = 0;
    SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous);
    SetLastError(0);
    auto value = call();
    DWORD error = GetLastError();
    SetThreadErrorMode(previous, nullptr);
    vb::fpuReset();
    return {value, error};
}

}  // namespace zl
