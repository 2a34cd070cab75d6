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
#include "dialog.hpp"
#include "vbcall.hpp"

#include <commdlg.h>
#include <shlobj.h>
#include <commctrl.h>

using namespace vbt;

namespace {

std::wstring wideText(HWND w) {
    wchar_t t[512] = {};
    GetWindowTextW(w, t, 512);
    return t;
}

bool anyChildWideText(HWND dlg, const std::wstring& text) {
    for (HWND w : childWindows(dlg))
        if (wideText(w) == text) return true;
    return false;
}

// The text of the folder tree's selected item ("" when there is none yet).
std::wstring selectedTreeText(HWND dlg) {
    HWND tree = FindWindowExW(dlg, nullptr, L"SysTreeView32", nullptr);
    if (!tree) return L"";
    auto item = reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (!item) return L"";
    wchar_t text[MAX_PATH] = L"";
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = MAX_PATH;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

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
    // Under a heavy load Wine's tree may not take the selection in time; the dialog
    // is shown again then (a wrong conversion fails every round alike).
    for (int round = 0; round < 3 && chosen != cpt::bytes(dir); ++round) {
        Driver d([&](HWND dlg) {
            prompt = anyChildWideText(dlg, L"Bitte w\u00E4hlen Sie ein Laufwerk oder Verzeichnis aus.");
            // A busy machine may take a while to expand the tree: select until the
            // folder is the tree's selection, then press OK.
            const std::wstring leaf = dir.substr(dir.find_last_of(L'\\') + 1);
            for (int i = 0; i < 50 && selectedTreeText(dlg) != leaf; ++i) {
                SendMessageW(dlg, BFFM_SETSELECTIONW, TRUE, reinterpret_cast<LPARAM>(dir.c_str()));
                Sleep(100);
            }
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

TEST(CodePageDialogs, MessageBoxShowsTextAndTitleWhole) {
    auto msgbox = fn<LongPtr(BSTR*, int, BSTR*)>("ZLMSGBOX");
    const std::wstring text = cpt::script() + L" \u2014 " + cpt::script(), title = L"Zorlit " + cpt::script();
    // The dash is no character of most code pages: VB hands it over already replaced.
    const std::wstring shown = cpt::wide(cpt::bytes(text));
    VbString t(cpt::bytes(text)), c(cpt::bytes(title));
    bool body = false;
    std::wstring caption;
    LongPtr thread = 0;
    {
        Driver d([&](HWND box) {
            for (int i = 0; i < 40 && !body; ++i, Sleep(25)) body = anyChildWideText(box, shown);
            caption = wideText(box);
            PostMessageA(box, WM_COMMAND, IDOK, 0);
        });
        thread = msgbox(t.ref(), MB_OK, c.ref());
        ASSERT_NE(thread, 0);
    }
    EXPECT_TRUE(body);
    EXPECT_EQ(caption, title);
    WaitForSingleObject(at(thread), 10000);
    CloseHandle(at(thread));
}
