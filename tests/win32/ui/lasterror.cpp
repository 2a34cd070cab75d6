// Err.LastDllError after the dialogs and the window helpers: ERROR_CANCELLED for
// a dialog the user ended, 1400 for a window that is none, 87 for a refused
// argument, 0 after a call that did what was asked.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

// Checks the last error that each dialog and window call leaves, by running it in a table row
// beside the code expected. A modal dialog holds up the thread that called it, so a second thread
// looks through the top-level windows with findBox and posts a button command to the box. Windows
// keeps the last error per thread, so what that second thread does cannot disturb the value being
// tested. In the window helper table a later row uses the handle an earlier one stored, so the
// rows depend on their order.
BOOL CALLBACK findBox(HWND w, LPARAM found) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    // Fifteen characters and the terminator fit; a longer class name is cut short but still cannot
    // equal the six characters of "#32770".
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    // TRUE tells EnumWindows to go on, so other programs' windows, hidden ones and those not of
    // the Windows dialog class are passed over.
    if (pid != GetCurrentProcessId() || !IsWindowVisible(w) || std::string(cls) != "#32770") return TRUE;
    *reinterpret_cast<HWND*>(found) = w;
    return FALSE;
}

// The first dialog box of this process to show up, or null after 10 s.
HWND waitForBox() {
    // 400 rounds of 25 ms give the 10 s.
    for (int i = 0; i < 400; ++i) {
        HWND found = nullptr;
        EnumWindows(findBox, reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(25);
    }
    return nullptr;
}

// Presses a button of the dialog the call shows, from a thread of its own, and
// gives the last error right after the call.
template <class F>
DWORD answered(int button, F&& call) {
    std::thread driver([button] {
        // With no box in time nothing is posted and the thread ends, so the join does not wait on
        // it for good. The message is posted, not sent, so this thread never waits for the dialog
        // to handle it.
        if (HWND box = waitForBox())
            PostMessageA(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(box, button)));
    });
    // The call runs on this thread, and its error is stored before the join, which could change
    // the thread's last error.
    const DWORD e = lastErrorOf(call);
    driver.join();
    return e;
}

using FileDlg = int(const char*, BSTR*, const char*, const char*, const char*, int*);

}  // namespace

TEST(LastError, DialogsTheUserEnds) {
    // Matched by CoUninitialize after the table, on the same thread.
    CoInitialize(nullptr);
    auto open = fn<FileDlg>("ZLGETOPENFILEDLG");
    auto save = fn<FileDlg>("ZLGETSAVEFILEDLG");
    auto color = fn<int()>("ZLGETCOLORDLG");
    auto folder = fn<BSTR()>("ZLGETFOLDERDLG");
    // The record crosses the call as raw memory: 256 bytes of name, then six ints, 280 bytes
    // without padding. The order and sizes of the fields must stay.
    struct FontChoice {
        char face[256];
        int size, bold, italic, underline, strikeOut, color;
    };
    auto font = fn<void(FontChoice*)>("ZLGETFONTDLG");
    char own[MAX_PATH];
    GetModuleFileNameA(nullptr, own, MAX_PATH);
    // One string starts as the path of this running program, a file sure to exist, for the row
    // that confirms the open dialog.
    VbString name, existing(own);
    int flags = 0;
    // Zeroed, so a face name found after the table was put there by a call.
    FontChoice choice{};
    expectCauses({
        {"ZLGETOPENFILEDLG confirmed", [&] { return answered(IDOK, [&] { EXPECT_EQ(open("", existing.ref(), "", "", "", &flags), 1); }); }, 0},
        {"ZLGETOPENFILEDLG cancelled", [&] { return answered(IDCANCEL, [&] { EXPECT_EQ(open("", name.ref(), "", "", "", &flags), 0); }); }, ERROR_CANCELLED},
        {"ZLGETSAVEFILEDLG cancelled", [&] { return answered(IDCANCEL, [&] { EXPECT_EQ(save("", name.ref(), "", "", "", &flags), 0); }); }, ERROR_CANCELLED},
        {"ZLGETCOLORDLG cancelled", [&] { return answered(IDCANCEL, [&] { EXPECT_EQ(color(), -1); }); }, ERROR_CANCELLED},
        {"ZLGETCOLORDLG confirmed on black: -1 is the colour's answer", [&] { return answered(IDOK, [&] { EXPECT_EQ(color(), -1); }); }, 0},
        {"ZLGETFOLDERDLG cancelled", [&] { return answered(IDCANCEL, [&] { EXPECT_EQ(folder(), nullptr); }); }, ERROR_CANCELLED},
        {"ZLGETFONTDLG cancelled", [&] { return answered(IDCANCEL, [&] { font(&choice); }); }, ERROR_CANCELLED},
        {"ZLGETFONTDLG confirmed", [&] { return answered(IDOK, [&] { font(&choice); }); }, 0},
    });
    EXPECT_NE(choice.face[0], 0);  // the confirmed choice filled the record
    CoUninitialize();
}

TEST(LastError, WindowHelpers) {
    auto msgbox = fn<LongPtr(BSTR*, int, BSTR*)>("ZLMSGBOX");
    auto action = fn<int()>("ZLGETUSERACTION");
    auto vbaDialog = fn<LongPtr()>("ZLGETVBADIALOG");
    auto change = fn<int(short, short)>("ZLSCREENCHANGE");
    auto move = fn<void(LongPtr, int, int)>("ZLMOVEWINDOW");
    auto makeChild = fn<void(LongPtr, LongPtr, int, int)>("ZLMAKECHILD");
    auto makeMdi = fn<void(LongPtr, LongPtr)>("ZLMAKEMDICLIENT");
    // The two gradient rows differ only in the last argument, 0 against 5, so the refusal comes
    // from the mode.
    auto gradient = fn<void(LongPtr, int, int, int, int, int, int, int, int)>("ZLGRADIENT");
    // The row that calls this frees the returned string after the error has been stored, since the
    // freeing could change it. SysFreeString accepts null.
    auto owner = vbt::retyped<BSTR(__stdcall*)(int)>(fn<BSTR(short)>("ZLOWNERFROMHANDLE"));
    HWND parent = CreateWindowA("STATIC", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr,
                                nullptr, nullptr);
    // This window and the next start as popups without a parent; the ZLMAKECHILD and
    // ZLMAKEMDICLIENT rows hand them over together with the parent.
    HWND child = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "child", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr,
                                 nullptr, nullptr, nullptr);
    HWND mdi = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "mdi", WS_POPUP | WS_VISIBLE, 0, 0, 60, 40, nullptr, nullptr,
                               nullptr, nullptr);
    ASSERT_TRUE(parent && child && mdi);
    const LongPtr p = ptr(parent), c = ptr(child), m = ptr(mdi);
    // Made while the other three windows exist, so its handle differs from theirs, then destroyed
    // so that the value names no window.
    HWND gone = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    const LongPtr none = ptr(gone);
    VbString text("Saved"), title("Zorlit lasterror box");
    // Set by the ZLMSGBOX row, waited on by the ZLGETUSERACTION row and closed after the table.
    LongPtr thread = 0;
    expectCauses({
        {"ZLMSGBOX", [&] {
             // The call returns while its box is still up, so no driver thread is needed here; the
             // next row answers the box.
             auto [r, e] = withLastError([&] { return msgbox(text.ref(), 64, title.ref()); });
             thread = r;
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLGETUSERACTION", [&] {
             // BN_CLICKED is 0, so a plain IDOK is the same wParam as MAKEWPARAM(IDOK,
             // BN_CLICKED).
             if (HWND box = waitForBox()) PostMessageA(box, WM_COMMAND, IDOK, 0);
             // The button is known only once the box has been dealt with, so the thread must end
             // before the action is asked for.
             WaitForSingleObject(at(thread), 10000);
             auto [r, e] = withLastError([&] { return action(); });
             EXPECT_EQ(r, IDOK);
             return e;
         }, 0},
        {"ZLGETVBADIALOG", [&] { return withLastError([&] { return vbaDialog(); }).second; }, 0},
        {"ZLSCREENCHANGE off the eight grid", [&] {
             // 1025 is 128 * 8 + 1 and 768 is 96 * 8, so the width alone is off the grid.
             auto [r, e] = withLastError([&] { return change(1025, 768); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLMOVEWINDOW", [&] { return lastErrorOf([&] { move(c, 70, 90); }); }, 0},
        {"ZLMOVEWINDOW of a window that is none", [&] { return lastErrorOf([&] { move(none, 70, 90); }); }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLMAKECHILD", [&] { return lastErrorOf([&] { makeChild(c, p, 5, 5); }); }, 0},
        {"ZLMAKECHILD of a window that is none", [&] { return lastErrorOf([&] { makeChild(none, p, 5, 5); }); }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLMAKEMDICLIENT", [&] { return lastErrorOf([&] { makeMdi(m, p); }); }, 0},
        {"ZLMAKEMDICLIENT into a parent that is none", [&] { return lastErrorOf([&] { makeMdi(m, none); }); }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLGRADIENT", [&] { return lastErrorOf([&] { gradient(p, 0xFF, 0xFF0000, 0, 0, 100, 50, 0, 0); }); }, 0},
        {"ZLGRADIENT of mode 5", [&] { return lastErrorOf([&] { gradient(p, 0xFF, 0xFF0000, 0, 0, 100, 50, 0, 5); }); }, ERROR_INVALID_PARAMETER},
        {"ZLOWNERFROMHANDLE of a number not open", [&] { auto [r, e] = withLastError([&] { return owner(31996); }); SysFreeString(r); return e; }, ERROR_INVALID_PARAMETER},
    });
    CloseHandle(at(thread));
    // These two go before the parent, because destroying a window destroys its children too and
    // would leave these handles stale.
    DestroyWindow(mdi);
    DestroyWindow(child);
    DestroyWindow(parent);
}

// Wine has no printer here: the printer dialogs show and are cancelled; the page
// setup dialog cannot start without a default printer and says so.
TEST(LastError, PrinterDialogsWithoutAPrinter) {
    auto printer = fn<int(int*, LongPtr*, short*, short*, short*, short, short)>("ZLGETPRINTERDLG");
    auto printerSetup = fn<void()>("ZLGETPRINTERSETUPDLG");
    auto pageSetup = fn<void()>("ZLGETPAGESETUPDLG");
    int flags = 0;
    LongPtr dc = 0;
    short copies = 1, from = 1, to = 1;
    // Whatever box shows is closed with Cancel (or OK, the only button of a note).
    auto closeAny = [](auto call) {
        // Atomic because this thread sets it while the driver reads it.
        std::atomic<bool> done{false};
        std::thread driver([&] {
            // Unlike answered, this goes on until the call returns, so a second box that follows
            // the first is closed as well.
            while (!done) {
                HWND box = nullptr;
                EnumWindows(findBox, reinterpret_cast<LPARAM>(&box));
                if (box) PostMessageA(box, WM_COMMAND, GetDlgItem(box, IDCANCEL) ? IDCANCEL : IDOK, 0);
                Sleep(50);
            }
        });
        const DWORD e = lastErrorOf(call);
        // Set only after the call is back; the driver then ends after at most its current round
        // and 50 ms sleep.
        done = true;
        driver.join();
        return e;
    };
    expectCauses({
        {"ZLGETPRINTERDLG", [&] { return closeAny([&] { EXPECT_EQ(printer(&flags, &dc, &copies, &from, &to, 1, 9), 0); }); }, ERROR_CANCELLED},
        {"ZLGETPRINTERSETUPDLG", [&] { return closeAny([&] { printerSetup(); }); }, ERROR_CANCELLED},
        {"ZLGETPAGESETUPDLG", [&] { return closeAny([&] { pageSetup(); }); }, ERROR_INVALID_PRINTER_NAME},
    });
}
