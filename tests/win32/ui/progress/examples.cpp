// The examples of the progress reference page, call for call. A UserForm is a
// top-level window of the test's thread, made the active window; DoEvents is a
// round of this thread's messages.
#include <gtest/gtest.h>

#include <string>

#include "example.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto setBar() { return fn<LongPtr(LongPtr, int32_t, int32_t, int32_t, int32_t, int32_t, BSTR*)>("ZLSETPROGRESSBAR"); }
auto paintBar() { return fn<void(LongPtr, int32_t, int32_t, int32_t, int32_t)>("ZLPROGRESSBAR"); }
auto delBar() { return fn<void(LongPtr)>("ZLDELPROGRESSBAR"); }
auto getVbaDialog() { return fn<LongPtr()>("ZLGETVBADIALOG"); }

constexpr int32_t vbBlue = 0xFF0000, vbWhite = 0xFFFFFF, vbRed = 0x0000FF;

void doEvents() {
    MSG m;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(20);
    }
}

// SetBar's title is a String ByRef: a VB variable holding it.
LongPtr newBar(LongPtr owner, int32_t left, int32_t top, int32_t style, const char* title) {
    VbString t(title);
    return setBar()(owner, left, top, 200, 12, style, t.ref());
}

struct UserForm {
    HWND w = CreateWindowA("STATIC", "UserForm1", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 150, 480, 200, nullptr,
                           nullptr, nullptr, nullptr);
    UserForm() { doEvents(); }
    ~UserForm() { DestroyWindow(w); }
    // ZLGETVBADIALOG() while the user works in this form. Other test programs on
    // the same display may take the activation between two calls, so the form is
    // made active again (a few times at most) until the call sees it.
    LongPtr active() const {
        LongPtr got = 0;
        for (int i = 0; i < 20 && wnd(got) != w; ++i) {
            SetForegroundWindow(w);
            SetActiveWindow(w);
            doEvents();
            got = getVbaDialog()();
        }
        return got;
    }
};

// A pixel of the bar's client area, a fraction of the way across its middle row.
COLORREF across(LongPtr bar, double fraction) {
    RECT c;
    GetClientRect(wnd(bar), &c);
    HDC dc = GetDC(wnd(bar));
    COLORREF p = GetPixel(dc, static_cast<int>(c.right * fraction), c.bottom / 2);
    ReleaseDC(wnd(bar), dc);
    return p;
}

}  // namespace

TEST(Example, ZLSETPROGRESSBAR) {
    UserForm form;
    LongPtr owner = form.active();
    ASSERT_EQ(wnd(owner), form.w);
    LongPtr bar = newBar(owner, 20, 20, 2, "");  // zlBarSunken
    EXPECT_NE(bar, 0);
    EXPECT_EQ(GetWindow(wnd(bar), GW_OWNER), form.w);
    EXPECT_EQ(newBar(form.active(), 20, 40, 9, ""), 0);
    delBar()(bar);
    EXPECT_FALSE(IsWindow(wnd(bar)));
}

TEST(Example, ZLPROGRESSBAR) {
    LongPtr bar = newBar(0, 20, 20, 7, "Working");  // zlBarCaptioned
    ASSERT_NE(bar, 0);
    for (int32_t i = 0; i <= 50; i += 10) {
        paintBar()(bar, vbBlue, vbWhite, i, 0);  // zlFillFromLeft
        doEvents();
    }
    EXPECT_EQ(across(bar, 0.25), static_cast<COLORREF>(vbBlue));
    EXPECT_EQ(across(bar, 0.75), static_cast<COLORREF>(vbWhite));
    delBar()(bar);
}

TEST(Example, ZLMOVEPROGRESSBAR) {
    LongPtr bar = newBar(0, 20, 20, 3, "");  // zlBarThinBorder
    ASSERT_NE(bar, 0);
    fn<void(LongPtr, int32_t, int32_t)>("ZLMOVEPROGRESSBAR")(bar, 300, 200);
    RECT r;
    GetWindowRect(wnd(bar), &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 200);
    delBar()(bar);
}

TEST(Example, ZLDELPROGRESSBAR) {
    LongPtr one = newBar(0, 20, 20, 0, "");  // zlBarPopup
    LongPtr two = newBar(0, 20, 40, 0, "");
    ASSERT_TRUE(one && two);
    delBar()(one);
    EXPECT_FALSE(IsWindow(wnd(one)));
    doEvents();
    paintBar()(two, vbRed, vbWhite, 100, 0);
    EXPECT_EQ(across(two, 0.1), static_cast<COLORREF>(vbRed));
    EXPECT_EQ(across(two, 0.9), static_cast<COLORREF>(vbRed));
    delBar()(two);
}

TEST(Example, ZLCOPYFILEPROGRESSBAR) {
    UserForm form;
    const std::string src = tempFile("zl-big.dat"), dst = tempFile("zl-big-copy.dat");
    ASSERT_TRUE(writeFile(src, std::string(40000, 'x')));
    kill(dst);
    ProgressDef p{};
    p.hParent = form.active();
    ASSERT_EQ(wnd(p.hParent), form.w);
    p.Left = 20, p.Top = 20, p.Width = 200, p.Height = 12;
    p.Style = 7, p.Mode = 0, p.ForeColor = vbBlue, p.BackColor = vbWhite;
    EXPECT_EQ(vfn<int32_t(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR")(&p, src, dst,
                                                                                                      "Copying"),
              0);
    EXPECT_EQ(readFile(dst), std::string(40000, 'x'));  // FileLen(dst) = 40000, byte for byte
    kill(src);
    kill(dst);
}

TEST(Example, ZLFILECOPYASYNC) {
    auto userAction = fn<int32_t()>("ZLGETUSERACTION");
    const std::string src = tempFile("zl-big.dat"), dst = tempFile("zl-big-async.dat");
    ASSERT_TRUE(writeFile(src, std::string(40000, 'x')));
    kill(dst);
    LongPtr t = vfn<LongPtr(const char*, const char*)>("ZLFILECOPYASYNC")(dst, src);
    ASSERT_NE(t, 0);
    for (int i = 0; i < 400 && userAction() != 1; ++i) doEvents();  // zlCopyEnded, bounded
    EXPECT_EQ(userAction(), 1);
    EXPECT_EQ(readFile(dst).size(), 40000u);
    WaitForSingleObject(at(t), 5000);
    EXPECT_EQ(fn<int32_t(LongPtr, uint8_t)>("ZLCONTROLTHREAD")(t, 0), -1);
    kill(src);
    kill(dst);
}
