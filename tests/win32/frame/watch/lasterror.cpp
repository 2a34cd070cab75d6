// Err.LastDllError after the message-watch functions (the watch is one per
// process, so they are checked in this program of their own).
#include <gtest/gtest.h>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

TEST(LastError, MessageWatch) {
    auto start = fn<LongPtr(LongPtr)>("ZLSTARTCALLBACK");
    auto end = fn<LongPtr(LongPtr)>("ZLENDCALLBACK");
    auto result = fn<int(MessageInfo*)>("ZLRESULTCALLBACK");
    HWND w = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr);
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    const LongPtr window = ptr(w), noWindow = ptr(gone);
    MessageInfo info{};
    expectCauses({
        {"ZLENDCALLBACK with nothing watched", [&] { return withLastError([&] { return end(window); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLSTARTCALLBACK of no window", [&] {
             auto [r, e] = withLastError([&] { return start(noWindow); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLSTARTCALLBACK", [&] { return withLastError([&] { return start(window); }).second; }, 0},
        {"ZLRESULTCALLBACK", [&] { return withLastError([&] { return result(&info); }).second; }, 0},
        {"ZLENDCALLBACK of no window", [&] { return withLastError([&] { return end(noWindow); }).second; }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLENDCALLBACK", [&] {
             auto [r, e] = withLastError([&] { return end(window); });
             EXPECT_NE(r, 0);
             return e;
         }, 0},
    });
    DestroyWindow(w);
}
