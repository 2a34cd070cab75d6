// Dialogs under the code page in force (the CTest entries win32-ui-cp932 and so
// on): the folder browser's prompt reads the same everywhere and its path comes
// back in the code page's bytes; a filter's "|" that is the second byte of a
// character does not split the list.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "codepage.hpp"
#include "vbcall.hpp"

#include <commdlg.h>
#include <shlobj.h>

using namespace vbt;

namespace {

BOOL CALLBACK findDialog(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "#32770") {
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
    }
    return TRUE;
}

HWND waitForDialog() {
    for (int i = 0; i < 400; ++i) {
        HWND found = nullptr;
        EnumWindows(findDialog, reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(25);
    }
    return nullptr;
}

BOOL CALLBACK collect(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

std::wstring wideText(HWND w) {
    wchar_t t[512] = {};
    GetWindowTextW(w, t, 512);
    return t;
}

bool anyChildWideText(HWND dlg, const std::wstring& text) {
    std::vector<HWND> all;
    EnumChildWindows(dlg, collect, reinterpret_cast<LPARAM>(&all));
    for (HWND w : all)
        if (wideText(w) == text) return true;
    return false;
}

void press(HWND dlg, int id) {
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Runs `act` on the first dialog of this process that shows up, on a thread of its own.
struct Driver {
    std::thread t;
    HWND seen = nullptr;
    explicit Driver(std::function<void(HWND)> act) {
        t = std::thread([this, act] {
            seen = waitForDialog();
            if (seen) act(seen);
        });
    }
    ~Driver() { t.join(); }
};

}  // namespace

TEST(CodePageDialogs, FolderBrowserPromptAndPath) {
    CoInitialize(nullptr);
    auto folder = fn<BSTR()>("ZLGETFOLDERDLG");
    const bool names = cpt::unixHoldsNames();
    wchar_t tmp[MAX_PATH];
    GetTempPathW(MAX_PATH, tmp);
    const std::wstring dir = std::wstring(tmp) + L"zlcp-dlg-" + std::to_wstring(GetCurrentProcessId()) +
                             (names ? cpt::script() : std::wstring(L"plain"));
    CreateDirectoryW(dir.c_str(), nullptr);
    bool prompt = false;
    std::string chosen;
    {
        Driver d([&](HWND dlg) {
            prompt = anyChildWideText(dlg, L"Bitte w\u00E4hlen Sie ein Laufwerk oder Verzeichnis aus.");
            SendMessageW(dlg, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(dir.c_str()));
            Sleep(200);
            press(dlg, IDOK);
        });
        chosen = take(folder());
    }
    EXPECT_TRUE(prompt);
    EXPECT_EQ(chosen, cpt::bytes(dir));
    RemoveDirectoryW(dir.c_str());
    CoUninitialize();
}

TEST(CodePageDialogs, FilterSplitsAtABarOfItsOwn) {
    const std::vector<std::string> bars = cpt::withTrail('|', 1);
    if (bars.empty()) GTEST_SKIP() << "no character of code page " << cpt::acp() << " ends in \"|\"";
    auto open = fn<int(const char*, BSTR*, const char*, const char*, const char*, int*)>("ZLGETOPENFILEDLG");
    const std::string description = bars[0] + " (*.txt)";
    std::wstring first;
    VbString name("");
    int flags = 0;
    {
        Driver d([&](HWND dlg) {
            Sleep(200);
            HWND types = GetDlgItem(dlg, cmb1);
            wchar_t item[256] = {};
            if (types && SendMessageW(types, CB_GETLBTEXTLEN, 0, 0) < 255) SendMessageW(types, CB_GETLBTEXT, 0, reinterpret_cast<LPARAM>(item));
            first = item;
            press(dlg, IDCANCEL);
        });
        EXPECT_EQ(open("", name.ref(), "", (description + "|*.txt|").c_str(), "", &flags), 0);
    }
    EXPECT_EQ(first, cpt::wide(description));
}
