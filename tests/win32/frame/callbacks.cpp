#include <gtest/gtest.h>

#include <atomic>

#include "vbcall.hpp"

#include <objbase.h>

using namespace vbt;

namespace {

// The window's procedure as the pointer-sized value the library saves and returns.
LongPtr procOf(HWND w) { return GetWindowLongPtrA(w, GWLP_WNDPROC); }

LRESULT CALLBACK plainProc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_USER + 7) return 4242;  // the window's own answer must still come through
    return DefWindowProcA(h, m, w, l);
}

HWND makeWindow() {
    WNDCLASSA wc{};
    wc.lpfnWndProc = plainProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZorlitTestWatch";
    RegisterClassA(&wc);
    return CreateWindowA("ZorlitTestWatch", "watch", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                         wc.hInstance, nullptr);
}

std::atomic<int> ran{0};
void __stdcall threadProc() { ran += 1; }

// S_FALSE when the thread's COM was initialised before the procedure ran.
std::atomic<long> comState{-1};
void __stdcall comProc() {
    HRESULT hr = CoInitialize(nullptr);
    comState = hr;
    if (SUCCEEDED(hr)) CoUninitialize();
}

}  // namespace

TEST(Callbacks, NothingWatchedYet) {
    auto end = fn<LongPtr(LongPtr)>("ZLENDCALLBACK");
    auto result = fn<int(MessageInfo*)>("ZLRESULTCALLBACK");
    MessageInfo info{};
    info.Window = 1;
    info.Message = 2;
    info.WParam = 3;
    info.LParam = 4;
    EXPECT_EQ(result(&info), 0);
    EXPECT_EQ(info.Window | info.Message | info.WParam | info.LParam, 0);
    HWND w = makeWindow();
    const LongPtr before = procOf(w);
    EXPECT_EQ(end(ptr(w)), 0);
    EXPECT_EQ(procOf(w), before);
    DestroyWindow(w);
}

TEST(Callbacks, SubclassRoundTripOnARealWindow) {
    auto start = fn<LongPtr(LongPtr)>("ZLSTARTCALLBACK");
    auto end = fn<LongPtr(LongPtr)>("ZLENDCALLBACK");
    auto result = fn<int(MessageInfo*)>("ZLRESULTCALLBACK");
    HWND w = makeWindow();
    ASSERT_NE(w, nullptr);
    const LongPtr original = procOf(w);
    const LongPtr first = start(ptr(w));
    EXPECT_EQ(first, original);
    const LongPtr ours = procOf(w);
    EXPECT_NE(ours, original);
    // Watching the same window again keeps the procedure saved first.
    EXPECT_EQ(start(ptr(w)), original);
    // Message parameters arrive whole: in 64 bits, beyond what a Long holds.
    const LongPtr wide = sizeof(LongPtr) == 8 ? static_cast<LongPtr>(0x123456789ABCLL) : 22;
    EXPECT_EQ(SendMessageA(w, WM_USER + 7, 11, wide), 4242);  // passed on, answered by the window
    MessageInfo info{};
    result(&info);
    EXPECT_EQ(info.Window, ptr(w));
    EXPECT_EQ(info.Message, WM_USER + 7);
    EXPECT_EQ(info.WParam, 11);
    EXPECT_EQ(info.LParam, wide);
    MessageInfo again{};
    result(&again);
    EXPECT_EQ(again.Message, WM_USER + 7);  // not cleared by reading
    // Ending the watch on a window that is not watched changes nothing there.
    HWND other = makeWindow();
    const LongPtr otherProc = procOf(other);
    EXPECT_EQ(end(ptr(other)), 0);
    EXPECT_EQ(procOf(other), otherProc);
    DestroyWindow(other);
    EXPECT_EQ(procOf(w), ours);
    EXPECT_EQ(end(ptr(w)), ours);
    EXPECT_EQ(procOf(w), original);
    EXPECT_EQ(SendMessageA(w, WM_USER + 7, 0, 0), 4242);
    DestroyWindow(w);
    EXPECT_EQ(start(0), 0);  // not a window
}

TEST(Threads, SuspendedThreadResumedAndItsExitCode) {
    auto call = fn<LongPtr(LongPtr, unsigned char)>("ZLCALLTHREAD");
    auto control = fn<int(LongPtr, unsigned char)>("ZLCONTROLTHREAD");
    ran = 0;
    LongPtr h = call(ptr(&threadProc), 1);
    ASSERT_NE(h, 0);
    Sleep(50);
    EXPECT_EQ(ran.load(), 0);  // created suspended
    EXPECT_EQ(control(h, 3), 259);  // STILL_ACTIVE
    EXPECT_EQ(control(h, 2), 1);    // previous suspend count
    WaitForSingleObject(at(h), 5000);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(control(h, 3), 0);
    EXPECT_EQ(control(h, 9), 0);
    EXPECT_EQ(control(h, 0), -1);

    EXPECT_EQ(call(ptr(&threadProc), 2), 0);
    EXPECT_EQ(call(0, 0), 0);
    LongPtr h2 = call(ptr(&threadProc), 0);
    ASSERT_NE(h2, 0);
    WaitForSingleObject(at(h2), 5000);
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(control(h2, 0), -1);
    LongPtr h3 = call(ptr(&comProc), 0);
    ASSERT_NE(h3, 0);
    WaitForSingleObject(at(h3), 5000);
    EXPECT_EQ(comState.load(), S_FALSE);  // the thread runs with COM already initialised
    EXPECT_EQ(control(h3, 0), -1);
    EXPECT_EQ(control(0, 1), -1);
    EXPECT_EQ(control(0, 0), 0);
}

TEST(Time, IntervalsWithSignedParts) {
    auto interval = fn<BSTR(int)>("ZLTIMEINTERVAL");
    struct {
        int seconds;
        const char* text;
    } rows[] = {{3725, "01:02:05"}, {0, "00:00:00"}, {59, "00:00:59"}, {360000, "100:00:00"}, {-5, "00:00:-5"}, {-65, "00:-1:-5"}};
    for (auto& r : rows) EXPECT_EQ(take(interval(r.seconds)), r.text) << r.seconds;
}
