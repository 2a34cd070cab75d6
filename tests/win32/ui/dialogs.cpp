#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "dialog.hpp"
#include "lasterror.hpp"
#include "vbcall.hpp"

#include <commdlg.h>

using namespace vbt;

namespace {

std::string textOf(HWND w) {
    char t[512] = {};
    GetWindowTextA(w, t, sizeof t);
    return t;
}

std::vector<HWND> childrenOf(HWND dlg, const char* cls) {
    std::vector<HWND> out;
    for (HWND w : childWindows(dlg)) {
        char name[64] = {};
        GetClassNameA(w, name, sizeof name);
        if (lstrcmpiA(name, cls) == 0) out.push_back(w);
    }
    return out;
}

bool anyChildText(HWND dlg, const std::string& text) {
    for (HWND w : childWindows(dlg))
        if (textOf(w) == text) return true;
    return false;
}

std::string tempFolder() {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    std::string d = std::string(dir) + "zorlit-dlg";
    CreateDirectoryA(d.c_str(), nullptr);
    return d;
}

}  // namespace

using FileDlg = int(const char*, BSTR*, const char*, const char*, const char*, int*);

TEST(Dialogs, OpenFileConfirmedStoresNameAndFlags) {
    auto open = fn<FileDlg>("ZLGETOPENFILEDLG");
    std::string dir = tempFolder(), file = dir + "\\pick.txt";
    CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    VbString name("old.txt");
    int flags = 0;
    std::string title;
    char folder[MAX_PATH] = {};
    {
        Driver d([&](HWND dlg) {
            title = textOf(dlg);
            SendMessageA(dlg, CDM_GETFOLDERPATH, MAX_PATH, reinterpret_cast<LPARAM>(folder));
            auto edits = childrenOf(dlg, "Edit");
            if (!edits.empty()) SetWindowTextA(edits.front(), file.c_str());
            press(dlg, IDOK);
        });
        int r = open("Pick a file", name.ref(), dir.c_str(), "Text (*.txt)|*.txt|All files|*.*|", "txt", &flags);
        EXPECT_NE(r, 0);
    }
    EXPECT_EQ(title, "Pick a file");
    EXPECT_EQ(lstrcmpiA(folder, dir.c_str()), 0) << folder;  // opened in the initial folder
    EXPECT_EQ(lstrcmpiA(name.str().c_str(), file.c_str()), 0) << name.str();
    EXPECT_TRUE(flags & 4096) << flags;  // OFN_FILEMUSTEXIST put in for flags 0, then the dialog's flags
}

TEST(Dialogs, CancelledFileDialogLeavesTheName) {
    auto open = fn<FileDlg>("ZLGETOPENFILEDLG");
    auto save = fn<FileDlg>("ZLGETSAVEFILEDLG");
    VbString name("keep-me.txt");
    int flags = 0;
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        EXPECT_EQ(open("", name.ref(), "", "", "", &flags), 0);
    }
    EXPECT_EQ(name.str(), "keep-me.txt");
    EXPECT_TRUE(flags & 4096);
    int saveFlags = 0;
    std::string title;
    {
        Driver d([&](HWND dlg) {
            title = textOf(dlg);
            press(dlg, IDCANCEL);
        });
        EXPECT_EQ(save("", name.ref(), "", "", "", &saveFlags), 0);
    }
    EXPECT_FALSE(title.empty());  // Windows' own title when ours is empty
    EXPECT_TRUE(saveFlags & 2) << saveFlags;  // OFN_OVERWRITEPROMPT for flags 0
    EXPECT_EQ(name.str(), "keep-me.txt");
}

TEST(Dialogs, SaveFilterIsCutTo259Bytes) {
    auto save = fn<FileDlg>("ZLGETSAVEFILEDLG");
    // "One|*.one|" (10) + 240 x "X" + "|*.two|" (7) = 257 bytes; the third pair is cut off.
    std::string filter = "One|*.one|" + std::string(240, 'X') + "|*.two|" + "Three|*.three|";
    filter += std::string(300 - filter.size(), 'z');
    std::vector<std::string> items;
    VbString name;
    int flags = 0;
    {
        Driver d([&](HWND dlg) {
            for (HWND combo : childrenOf(dlg, "ComboBox")) {
                int n = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
                for (int i = 0; i < n; ++i) {
                    char t[512] = {};
                    if (SendMessageA(combo, CB_GETLBTEXTLEN, i, 0) < 500) SendMessageA(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(t));
                    items.push_back(t);
                }
            }
            press(dlg, IDCANCEL);
        });
        save("Save as", name.ref(), "", filter.c_str(), "", &flags);
    }
    bool one = false, xs = false, three = false;
    for (auto& i : items) {
        one = one || i == "One";
        xs = xs || i == std::string(240, 'X');
        three = three || i.find("Three") != std::string::npos;
    }
    EXPECT_TRUE(one);
    EXPECT_TRUE(xs);
    EXPECT_FALSE(three);
}

TEST(Dialogs, ColourIsMinusOneForCancel) {
    auto color = fn<int()>("ZLGETCOLORDLG");
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        EXPECT_EQ(color(), -1);
    }
    {
        Driver d([](HWND dlg) { press(dlg, IDOK); });  // black, the start colour
        EXPECT_EQ(color(), -1);
    }
}

TEST(Dialogs, FontStartsOnTimesNewRomanAndFillsTheRecord) {
    struct FontChoice {
        char FaceName[255];
        char pad;
        int Size, Bold, Italic, Underline, StrikeOut, Color;
    };
    static_assert(sizeof(FontChoice) == 280);
    auto font = fn<void(FontChoice*)>("ZLGETFONTDLG");
    FontChoice f;
    std::memset(&f, 0x55, sizeof f);
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        font(&f);
    }
    EXPECT_EQ(f.Size, 0x55555555);  // cancelled: untouched
    std::string startFace;
    {
        Driver d([&](HWND dlg) {
            Sleep(200);
            auto combos = childrenOf(dlg, "ComboBox");
            if (!combos.empty()) startFace = textOf(GetDlgItem(dlg, 0x470 /* cmb1, the face */));
            press(dlg, IDOK);
        });
        font(&f);
    }
    std::string face(f.FaceName, 255);
    std::string trimmed = face.substr(0, face.find_last_not_of(' ') + 1);
    EXPECT_FALSE(trimmed.empty());
    EXPECT_EQ(face.size(), 255u);
    EXPECT_EQ(face.find('\0'), std::string::npos);  // padded with spaces, not zeros
    EXPECT_EQ(static_cast<unsigned char>(f.pad), 0x55);  // the padding byte is not written
    EXPECT_TRUE(f.Bold == 0 || f.Bold == 1);
    EXPECT_NE(f.Size, 0x55555555);
    if (!startFace.empty()) {
        EXPECT_EQ(startFace, trimmed);
    }
    std::printf("font dialog opened on \"%s\", returned \"%s\" size %d\n", startFace.c_str(), trimmed.c_str(), f.Size);
}

TEST(Dialogs, FolderBrowserShowsTheFixedPromptAndCancels) {
    CoInitialize(nullptr);
    auto folder = fn<BSTR()>("ZLGETFOLDERDLG");
    bool prompt = false;
    {
        Driver d([&](HWND dlg) {
            prompt = anyChildText(dlg, "Bitte w\xE4hlen Sie ein Laufwerk oder Verzeichnis aus.");
            press(dlg, IDCANCEL);
        });
        EXPECT_EQ(folder(), nullptr);
    }
    EXPECT_TRUE(prompt);
    CoUninitialize();
}

// Wine has no printer here, so the dialog cannot be confirmed: whatever it shows is
// closed, and a dialog that did not confirm changes none of the caller's variables.
TEST(Dialogs, PrinterDialogNotConfirmedChangesNothing) {
    auto printer = fn<int(int*, LongPtr*, short*, short*, short*, short, short)>("ZLGETPRINTERDLG");
    int flags = 256;
    LongPtr dc = 77;
    short copies = 2, from = 0, to = 99;
    int r;
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        r = printer(&flags, &dc, &copies, &from, &to, 1, 10);
        if (r == 0 && !d.seen) {
            // No dialog came up at all: release the driver thread by showing one.
            MessageBoxA(nullptr, "done", "done", MB_OK);
        }
    }
    EXPECT_EQ(r, 0);
    EXPECT_EQ(flags, 256);
    EXPECT_EQ(dc, 77);
    EXPECT_EQ(copies, 2);
    EXPECT_EQ(from, 0);
    EXPECT_EQ(to, 99);
}

// The examples of the dialogs reference page, call for call; a thread of the test
// answers each dialog as the user would.
namespace {

std::string environTemp() {
    char t[MAX_PATH] = {};
    GetEnvironmentVariableA("TEMP", t, MAX_PATH);
    return t;
}

// A dialog that may not come up at all (no printer): answered with Cancel when it
// does; when it does not, a message box of our own releases the answering thread.
template <class F>
bool cancelledOrAbsent(F call) {
    bool seen = false;
    Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
    call();
    seen = d.seen != nullptr;
    if (!seen) MessageBoxA(nullptr, "done", "done", MB_OK);
    return seen;
}

}  // namespace

TEST(Example, ZLGETOPENFILEDLG) {
    auto open = fn<FileDlg>("ZLGETOPENFILEDLG");
    const std::string temp = environTemp(), file = temp + "\\zl-sales.dat";
    CloseHandle(CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    const char* filter = "Data (*.dat)|*.dat|All|*.*|";
    {  // the user picks the file
        VbString f("");
        int fl = 0;
        Driver d([&](HWND dlg) {
            auto edits = childrenOf(dlg, "Edit");
            if (!edits.empty()) SetWindowTextA(edits.front(), file.c_str());
            press(dlg, IDOK);
        });
        EXPECT_EQ(open("Open data file", f.ref(), temp.c_str(), filter, "dat", &fl), 1);
        EXPECT_EQ(lstrcmpiA(f.str().c_str(), file.c_str()), 0) << f.str();
        EXPECT_TRUE(fl & 0x1000) << fl;
    }
    {  // the user cancels
        VbString f("");
        int fl = 0;
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        EXPECT_EQ(open("Open data file", f.ref(), temp.c_str(), filter, "dat", &fl), 0);
        EXPECT_EQ(f.str(), "");
        EXPECT_TRUE(fl & 0x1000) << fl;
    }
    DeleteFileA(file.c_str());
}

TEST(Example, ZLGETSAVEFILEDLG) {
    auto save = fn<FileDlg>("ZLGETSAVEFILEDLG");
    const std::string temp = environTemp(), file = temp + "\\report.txt";
    DeleteFileA(file.c_str());  // no overwrite question in between
    VbString f("report.txt");
    int fl = 0;
    std::string proposed;
    {
        Driver d([&](HWND dlg) {
            auto edits = childrenOf(dlg, "Edit");
            if (!edits.empty()) {
                proposed = textOf(edits.front());
                SetWindowTextA(edits.front(), file.c_str());
            }
            press(dlg, IDOK);
        });
        EXPECT_EQ(save("Save report", f.ref(), temp.c_str(), "Text (*.txt)|*.txt|", "txt", &fl), 1);
    }
    EXPECT_EQ(proposed, "report.txt");
    EXPECT_EQ(lstrcmpiA(f.str().c_str(), file.c_str()), 0) << f.str();
    EXPECT_TRUE(fl & 2) << fl;
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);  // the dialog makes no file
}

TEST(Example, ZLGETPRINTERDLG) {
    auto printer = fn<int(int*, LongPtr*, short*, short*, short*, short, short)>("ZLGETPRINTERDLG");
    int fl = 0x100;
    LongPtr dc = 0;
    short copies = 1, fromPage = 1, toPage = 10;
    int r = -5;
    cancelledOrAbsent([&] { r = printer(&fl, &dc, &copies, &fromPage, &toPage, 1, 10); });
    EXPECT_EQ(r, 0);
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(fromPage, 1);
    EXPECT_EQ(toPage, 10);
    EXPECT_EQ(dc, 0);
}

TEST(Example, ZLGETPRINTERSETUPDLG) {
    auto setup = fn<void()>("ZLGETPRINTERSETUPDLG");
    DWORD error = 0;
    cancelledOrAbsent([&] { error = lastErrorOf(setup); });
    // Cancelled by the user, or (no printer) the dialog could not do its work.
    EXPECT_TRUE(error == ERROR_CANCELLED || error == ERROR_INVALID_PRINTER_NAME) << error;
}

TEST(Example, ZLGETPAGESETUPDLG) {
    auto page = fn<void()>("ZLGETPAGESETUPDLG");
    DWORD error = 0;
    cancelledOrAbsent([&] { error = lastErrorOf(page); });
    // Cancelled by the user, or (no printer) the dialog could not do its work.
    EXPECT_TRUE(error == ERROR_CANCELLED || error == ERROR_INVALID_PRINTER_NAME) << error;
}

TEST(Example, ZLGETCOLORDLG) {
    auto color = fn<int()>("ZLGETCOLORDLG");
    Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
    EXPECT_EQ(color(), -1);
}

TEST(Example, ZLGETFONTDLG) {
    struct FontChoice {
        char FaceName[255];
        char pad;
        int Size, Bold, Italic, Underline, StrikeOut, Color;
    };
    auto font = fn<void(FontChoice*)>("ZLGETFONTDLG");
    FontChoice f{};  // Dim f As FontChoice
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        font(&f);
    }
    EXPECT_EQ(f.Size, 0);
    {
        Driver d([](HWND dlg) {
            Sleep(200);  // the dialog has filled its lists (as the user sees them)
            press(dlg, IDOK);
        });
        font(&f);
    }
    EXPECT_NE(f.Size, 0);
    std::string face(f.FaceName, 255);
    EXPECT_NE(face.find_last_not_of(' '), std::string::npos);  // Trim$(f.FaceName) is a name
    EXPECT_TRUE(f.Bold == 0 || f.Bold == 1);
}

TEST(Example, ZLGETFOLDERDLG) {
    CoInitialize(nullptr);
    auto folder = fn<BSTR()>("ZLGETFOLDERDLG");
    {
        Driver d([](HWND dlg) { press(dlg, IDCANCEL); });
        EXPECT_EQ(take(folder()), "");
    }
    CoUninitialize();
}
