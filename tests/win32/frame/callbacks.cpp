#include <gtest/gtest.h>

#include <atomic>

#include "vbcall.hpp"

#include <objbase.h>

using namespace vbt;

namespace {

struct MessageInfo {
    int window, message, wParam, lParam;
};

int asLong(const void* p) { return static_cast<int>(reinterpret_cast<uintptr_t>(p)); }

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
    auto end = fn<int(int)>("ZLENDCALLBACK");
    auto result = fn<int(MessageInfo*)>("ZLRESULTCALLBACK");
    MessageInfo info{1, 2, 3, 4};
    EXPECT_EQ(result(&info), 0);
    EXPECT_EQ(info.window | info.message | info.wParam | info.lParam, 0);
    HWND w = makeWindow();
    WNDPROC before = reinterpret_cast<WNDPROC>(GetWindowLongA(w, GWL_WNDPROC));
    EXPECT_EQ(end(asLong(w)), 0);
    EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongA(w, GWL_WNDPROC)), before);
    DestroyWindow(w);
}

TEST(Callbacks, SubclassRoundTripOnARealWindow) {
    auto start = fn<int(int)>("ZLSTARTCALLBACK");
    auto end = fn<int(int)>("ZLENDCALLBACK");
    auto result = fn<int(MessageInfo*)>("ZLRESULTCALLBACK");
    HWND w = makeWindow();
    ASSERT_NE(w, nullptr);
    const int original = GetWindowLongA(w, GWL_WNDPROC);
    const int first = start(asLong(w));
    EXPECT_EQ(first, original);
    const int ours = GetWindowLongA(w, GWL_WNDPROC);
    EXPECT_NE(ours, original);
    // Watching the same window again keeps the procedure saved first.
    EXPECT_EQ(start(asLong(w)), original);
    EXPECT_EQ(SendMessageA(w, WM_USER + 7, 11, 22), 4242);  // passed on, answered by the window
    MessageInfo info{};
    result(&info);
    EXPECT_EQ(info.window, asLong(w));
    EXPECT_EQ(info.message, WM_USER + 7);
    EXPECT_EQ(info.wParam, 11);
    EXPECT_EQ(info.lParam, 22);
    MessageInfo again{};
    result(&again);
    EXPECT_EQ(again.message, WM_USER + 7);  // not cleared by reading
    // Ending the watch on a window that is not watched changes nothing there.
    HWND other = makeWindow();
    const int otherProc = GetWindowLongA(other, GWL_WNDPROC);
    EXPECT_EQ(end(asLong(other)), 0);
    EXPECT_EQ(GetWindowLongA(other, GWL_WNDPROC), otherProc);
    DestroyWindow(other);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), ours);
    EXPECT_EQ(end(asLong(w)), ours);
    EXPECT_EQ(GetWindowLongA(w, GWL_WNDPROC), original);
    EXPECT_EQ(SendMessageA(w, WM_USER + 7, 0, 0), 4242);
    DestroyWindow(w);
    EXPECT_EQ(start(0), 0);  // not a window
}

TEST(Threads, SuspendedThreadResumedAndItsExitCode) {
    auto call = fn<int(int, unsigned char)>("ZLCALLTHREAD");
    auto control = fn<int(int, unsigned char)>("ZLCONTROLTHREAD");
    ran = 0;
    int h = call(asLong(reinterpret_cast<void*>(&threadProc)), 1);
    ASSERT_NE(h, 0);
    Sleep(50);
    EXPECT_EQ(ran.load(), 0);  // created suspended
    EXPECT_EQ(control(h, 3), 259);  // STILL_ACTIVE
    EXPECT_EQ(control(h, 2), 1);    // previous suspend count
    WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h)), 5000);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_EQ(control(h, 3), 0);
    EXPECT_EQ(control(h, 9), 0);
    EXPECT_EQ(control(h, 0), -1);

    EXPECT_EQ(call(asLong(reinterpret_cast<void*>(&threadProc)), 2), 0);
    EXPECT_EQ(call(0, 0), 0);
    int h2 = call(asLong(reinterpret_cast<void*>(&threadProc)), 0);
    ASSERT_NE(h2, 0);
    WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h2)), 5000);
    EXPECT_EQ(ran.load(), 2);
    EXPECT_EQ(control(h2, 0), -1);
    int h3 = call(asLong(reinterpret_cast<void*>(&comProc)), 0);
    ASSERT_NE(h3, 0);
    WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h3)), 5000);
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
