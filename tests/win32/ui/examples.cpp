// The examples of the windows reference page, call for call. A UserForm is a
// top-level window of the test's thread, made the active window as a form is when
// the user works in it.
#include <gtest/gtest.h>

#include <winsock.h>

#include <string>

#include "example.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto userAction() { return fn<int32_t()>("ZLGETUSERACTION"); }
auto msgBox() { return fn<LongPtr(BSTR*, int32_t, BSTR*)>("ZLMSGBOX"); }
auto controlThread() { return fn<int32_t(LongPtr, uint8_t)>("ZLCONTROLTHREAD"); }

// UserFormN.Show vbModeless: a visible top-level window, then the active one.
struct UserForm {
    HWND w;
    explicit UserForm(const char* caption, int x = 200, int y = 150)
        : w(CreateWindowA("STATIC", caption, WS_OVERLAPPEDWINDOW | WS_VISIBLE, x, y, 320, 240, nullptr, nullptr, nullptr,
                          nullptr)) {
        pump();
    }
    ~UserForm() { DestroyWindow(w); }
    // w = ZLGETVBADIALOG() while the user works in this form. Other test programs
    // on the same display may take the activation between two calls, so the form
    // is made active again (a few times at most) until the call sees it.
    LongPtr active() const {
        LongPtr got = 0;
        for (int i = 0; i < 20 && wnd(got) != w; ++i) {
            SetForegroundWindow(w);
            SetActiveWindow(w);
            pump();
            got = fn<LongPtr()>("ZLGETVBADIALOG")();
        }
        return got;
    }
    // The form's first paint done (Wine maps and exposes a new window over a few rounds).
    static void pump() {
        MSG m;
        for (int i = 0; i < 5; ++i) {
            while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
            Sleep(20);
        }
    }
};

struct Found {
    std::string title;
    HWND window = nullptr;
};

BOOL CALLBACK byTitle(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<Found*>(p);
    char t[256] = {};
    GetWindowTextA(w, t, sizeof t);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId() && f->title == t && IsWindowVisible(w)) {
        f->window = w;
        return FALSE;
    }
    return TRUE;
}

// The user: waits for the box of this caption and presses a button.
void press(const char* title, int button) {
    Found f{title};
    for (int i = 0; i < 200 && !f.window; ++i) {
        EnumWindows(byTitle, reinterpret_cast<LPARAM>(&f));
        if (!f.window) Sleep(25);
    }
    ASSERT_NE(f.window, nullptr) << "no box " << title;
    PostMessageA(f.window, WM_COMMAND, button, 0);
}

// Do While ZLGETUSERACTION() = -1: DoEvents: Loop (bounded, so a lost box fails the test).
int32_t waitForAnswer() {
    for (int i = 0; i < 400 && userAction()() == -1; ++i) Sleep(25);
    return userAction()();
}

}  // namespace

TEST(Example, ZLMSGBOX) {
    VbString text("Backup finished"), title("Backup");
    LongPtr t = msgBox()(text.ref(), 64, title.ref());  // vbInformation
    ASSERT_NE(t, 0);
    EXPECT_EQ(userAction()(), -1);
    press("Backup", IDOK);
    EXPECT_EQ(waitForAnswer(), 1);
    WaitForSingleObject(at(t), 5000);
    EXPECT_EQ(controlThread()(t, 0), -1);
    DWORD flags = 0;
    EXPECT_FALSE(GetHandleInformation(at(t), &flags));  // closed
}

TEST(Example, ZLGETUSERACTION) {
    VbString text("Delete the old files?"), title("Clean up");
    LongPtr t = msgBox()(text.ref(), 4 + 32, title.ref());  // vbYesNo + vbQuestion
    ASSERT_NE(t, 0);
    press("Clean up", IDYES);
    EXPECT_EQ(waitForAnswer(), 6);  // vbYes
    WaitForSingleObject(at(t), 5000);
    EXPECT_EQ(controlThread()(t, 0), -1);
}

TEST(Example, ZLGETVBADIALOG) {
    UserForm form("UserForm1");
    LongPtr w = form.active();
    EXPECT_NE(w, 0);
    EXPECT_EQ(wnd(w), form.w);
}

TEST(Example, ZLSCREENCHANGE) {
    auto change = fn<int32_t(int16_t, int16_t)>("ZLSCREENCHANGE");
    const int before = GetSystemMetrics(SM_CXSCREEN);
    EXPECT_EQ(change(1025, 768), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), before);
}

TEST(Example, ZLMOVEWINDOW) {
    UserForm form("UserForm1");
    LongPtr w = form.active();
    ASSERT_EQ(wnd(w), form.w);
    RECT before;
    GetWindowRect(form.w, &before);
    fn<void(LongPtr, int32_t, int32_t)>("ZLMOVEWINDOW")(w, 100, 50);
    RECT r;
    GetWindowRect(form.w, &r);
    EXPECT_EQ(r.left, 100);
    EXPECT_EQ(r.top, 50);
    EXPECT_EQ(r.right - r.left, before.right - before.left);
}

TEST(Example, ZLMAKEMDICLIENT) {
    UserForm form1("UserForm1");
    LongPtr parent = form1.active();
    UserForm form2("UserForm2", 300, 200);
    LongPtr child = form2.active();
    ASSERT_EQ(wnd(parent), form1.w);
    ASSERT_EQ(wnd(child), form2.w);
    fn<void(LongPtr, LongPtr)>("ZLMAKEMDICLIENT")(child, parent);
    EXPECT_EQ(GetAncestor(form2.w, GA_PARENT), form1.w);
    EXPECT_EQ(GetWindowLongA(form2.w, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_MDICHILD);
    SetParent(form2.w, nullptr);
}

TEST(Example, ZLMAKECHILD) {
    UserForm form1("UserForm1");
    LongPtr parent = form1.active();
    UserForm form2("UserForm2", 300, 200);
    LongPtr child = form2.active();
    ASSERT_EQ(wnd(child), form2.w);
    fn<void(LongPtr, LongPtr, int32_t, int32_t)>("ZLMAKECHILD")(child, parent, 10, 10);
    EXPECT_EQ(GetAncestor(form2.w, GA_PARENT), form1.w);
    RECT r;
    GetWindowRect(form2.w, &r);
    POINT tl{r.left, r.top};
    ScreenToClient(form1.w, &tl);
    EXPECT_EQ(tl.x, 10);
    EXPECT_EQ(tl.y, 10);
    SetParent(form2.w, nullptr);
}

TEST(Example, ZLGRADIENT) {
    UserForm form("UserForm1");
    LongPtr w = form.active();
    ASSERT_EQ(wnd(w), form.w);
    const int32_t vbBlue = 0xFF0000, vbBlack = 0;
    fn<void(LongPtr, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, int32_t)>("ZLGRADIENT")(
        w, vbBlue, vbBlack, 0, 0, 200, 100, 1, 0);
    HDC dc = GetDC(form.w);
    const COLORREF top = GetPixel(dc, 100, 0), bottom = GetPixel(dc, 100, 99);
    ReleaseDC(form.w, dc);
    // Blue at the top edge, about black at the bottom (the first band laid is empty,
    // so the bottom row has the colour of a step or two; a 16-bit screen keeps the top bits).
    EXPECT_GE(GetBValue(top), 0xF0) << std::hex << top;
    EXPECT_LT(GetRValue(top) + GetGValue(top), 0x20) << std::hex << top;
    EXPECT_LE(GetBValue(bottom), 8) << std::hex << bottom;
    EXPECT_EQ(GetRValue(bottom) + GetGValue(bottom), 0) << std::hex << bottom;
}

TEST(Example, ZLOWNERFROMHANDLE) {
    auto owner = fn<BSTR(int16_t)>("ZLOWNERFROMHANDLE");
    int32_t h = fn<int32_t(int32_t)>("ZLOPENTCPSERVER")(47329);
    ASSERT_GT(h, 0);
    WSADATA wsa;
    WSAStartup(MAKEWORD(2, 0), &wsa);
    char name[256] = {};
    gethostname(name, sizeof name);
    WSACleanup();
    EXPECT_EQ(take(owner(static_cast<int16_t>(h))), name);
    fn<void(int32_t)>("ZLCLOSETCP")(h);
    EXPECT_EQ(take(owner(static_cast<int16_t>(h))), "");
}
