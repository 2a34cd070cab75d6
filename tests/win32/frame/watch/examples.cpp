// The message-watch examples of docs/frame.md, in a program of their own: the
// watch is one per process, and the frame program checks its state before any.
#include <gtest/gtest.h>

#include "vbcall.hpp"

using namespace vbt;

namespace {

// The window a VBA example gets from ZLGETVBADIALOG (the active window): here one of
// the test's own, made active.
HWND activeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZorlitExampleForm";
    RegisterClassA(&wc);
    HWND w = CreateWindowA("ZorlitExampleForm", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                           nullptr, wc.hInstance, nullptr);
    SetActiveWindow(w);
    return w;
}

}  // namespace

TEST(Example, ZLSTARTCALLBACK) {
    HWND form = activeWindow();
    const LongPtr w = fn<LongPtr()>("ZLGETVBADIALOG")();
    ASSERT_EQ(w, ptr(form));
    auto start = fn<LongPtr(LongPtr)>("ZLSTARTCALLBACK");
    auto end = fn<LongPtr(LongPtr)>("ZLENDCALLBACK");
    const LongPtr before = start(w);
    EXPECT_NE(before, 0);
    EXPECT_EQ(start(w), before);
    EXPECT_NE(end(w), 0);
    DestroyWindow(form);
}
TEST(Example, ZLENDCALLBACK) {
    HWND form = activeWindow();
    const LongPtr w = fn<LongPtr()>("ZLGETVBADIALOG")();
    ASSERT_EQ(w, ptr(form));
    fn<LongPtr(LongPtr)>("ZLSTARTCALLBACK")(w);
    auto end = fn<LongPtr(LongPtr)>("ZLENDCALLBACK");
    EXPECT_NE(end(w), 0);
    EXPECT_EQ(end(w), 0);
    DestroyWindow(form);
}
TEST(Example, ZLRESULTCALLBACK) {
    HWND form = activeWindow();
    const LongPtr w = fn<LongPtr()>("ZLGETVBADIALOG")();
    ASSERT_EQ(w, ptr(form));
    fn<LongPtr(LongPtr)>("ZLSTARTCALLBACK")(w);
    SendMessageA(form, WM_USER + 5, 1, 2);  // a message the window gets meanwhile
    MessageInfo mi{};
    EXPECT_EQ(fn<int(MessageInfo*)>("ZLRESULTCALLBACK")(&mi), 0);
    EXPECT_EQ(mi.Message, WM_USER + 5);
    EXPECT_EQ(mi.Window, w);
    fn<LongPtr(LongPtr)>("ZLENDCALLBACK")(w);
    DestroyWindow(form);
}
