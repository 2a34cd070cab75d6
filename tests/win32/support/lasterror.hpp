// Err.LastDllError as VB sees it: GetLastError read right after the call, with
// nothing in between. The thread's last error is set to a stale value first, so
// a call that forgets to set it is caught.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <utility>
#include <vector>

namespace vbt {

// No Windows call gives this (the customer bit is set).
constexpr DWORD kStaleError = 0x2000BEEF;

// The result of call() and the last error right after it.
template <class F>
auto withLastError(F&& call) {
    SetLastError(kStaleError);
    auto result = call();
    const DWORD error = GetLastError();
    return std::pair{result, error};
}

// The last error right after a call that returns nothing (a Sub).
template <class F>
DWORD lastErrorOf(F&& call) {
    SetLastError(kStaleError);
    call();
    return GetLastError();
}

// One row of a table: makes the call, checks its result, gives the last error.
struct Case {
    const char* what;
    std::function<DWORD()> call;
    DWORD expected;
};

inline void expectCauses(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.call(), c.expected);
    }
}

}  // namespace vbt
