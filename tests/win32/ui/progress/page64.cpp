// The example of docs/64-bit.md: a bar owned by the active window, its handle a LongPtr.
#include <gtest/gtest.h>

#include "vbcall.hpp"

using namespace vbt;

// Makes a window active, gets its handle back from the library and passes it on as the owner of a
// progress bar, which is painted at 40 percent and deleted. GetWindow and IsWindow confirm that
// the handles, carried as LongPtr, still name the right windows.
TEST(PageExample, SixtyFourBitBarOnTheActiveWindow) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZorlitPage64Form";
    RegisterClassA(&wc);
    HWND form = CreateWindowA("ZorlitPage64Form", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                              nullptr, wc.hInstance, nullptr);
    ASSERT_NE(form, nullptr);
    // Must come before ZLGETVBADIALOG, which is expected to return the window active at that
    // moment.
    SetActiveWindow(form);
    const LongPtr owner = fn<LongPtr()>("ZLGETVBADIALOG")();
    EXPECT_EQ(owner, ptr(form));
    VbString title;
    const LongPtr bar = fn<LongPtr(LongPtr, int, int, int, int, int, BSTR*)>("ZLSETPROGRESSBAR")(owner, 10, 10, 150, 12, 3,
                                                                                              title.ref());
    ASSERT_NE(bar, 0);
    EXPECT_TRUE(IsWindow(wnd(bar)));
    EXPECT_EQ(GetWindow(wnd(bar), GW_OWNER), form);
    fn<void(LongPtr, int, int, int, int)>("ZLPROGRESSBAR")(bar, 0x00FF00, 0xFFFFFF, 40, 0);
    fn<void(LongPtr)>("ZLDELPROGRESSBAR")(bar);
    EXPECT_FALSE(IsWindow(wnd(bar)));
    DestroyWindow(form);
}
