#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "vbcall.hpp"

using namespace vbt;

namespace {

using SetBar = int(int, int, int, int, int, int, BSTR*);
using Paint = void(int, int, int, int, int);

HWND W(int v) { return reinterpret_cast<HWND>(static_cast<uintptr_t>(static_cast<unsigned>(v))); }

void pump() {
    MSG m;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(20);
    }
}

// A pixel of the bar's client area at a point given in its dialog units.
COLORREF pixelAt(HWND bar, int ux, int uy) {
    RECT r{ux, uy, ux + 1, uy + 1};
    MapDialogRect(bar, &r);
    HDC dc = GetDC(bar);
    COLORREF c = GetPixel(dc, r.left, r.top);
    ReleaseDC(bar, dc);
    return c;
}

std::string tempPath(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

BOOL CALLBACK countBars(HWND w, LPARAM p) {
    char cls[16] = {};
    GetClassNameA(w, cls, sizeof cls);
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    if (pid == GetCurrentProcessId() && std::string(cls) == "#32770" && IsWindowVisible(w)) ++*reinterpret_cast<int*>(p);
    return TRUE;
}

int visibleBars() {
    int n = 0;
    EnumWindows(countBars, reinterpret_cast<LPARAM>(&n));
    return n;
}

// Dialog windows created on this thread while `body` runs (bars are dialogs made on
// the caller's thread), seen by a CBT hook even when they are gone again afterwards.
int dialogsCreated = 0;
LRESULT CALLBACK cbtHook(int code, WPARAM w, LPARAM l) {
    if (code == HCBT_CREATEWND) {
        char cls[16] = {};
        GetClassNameA(reinterpret_cast<HWND>(w), cls, sizeof cls);
        if (std::string(cls) == "#32770") ++dialogsCreated;
    }
    return CallNextHookEx(nullptr, code, w, l);
}
template <class F>
int barsMadeBy(F body) {
    dialogsCreated = 0;
    HHOOK hook = SetWindowsHookExA(WH_CBT, cbtHook, nullptr, GetCurrentThreadId());
    body();
    UnhookWindowsHookEx(hook);
    return dialogsCreated;
}

}  // namespace

TEST(ProgressBars, EachStyleHasItsWindowStyle) {
    auto set = fn<SetBar>("ZLSETPROGRESSBAR");
    auto del = fn<void(int)>("ZLDELPROGRESSBAR");
    struct {
        int style;
        DWORD bits, exBits, absent;
        const char* title;
    } rows[] = {
        {0, WS_POPUP, 0, WS_DLGFRAME | WS_BORDER, ""},
        {1, WS_POPUP | WS_DLGFRAME, 0, WS_BORDER, ""},
        {2, WS_POPUP, WS_EX_CLIENTEDGE, WS_DLGFRAME, ""},
        {3, WS_POPUP | WS_BORDER, 0, WS_DLGFRAME, ""},
        {4, WS_POPUP | WS_DLGFRAME, WS_EX_CLIENTEDGE, WS_BORDER, ""},
        {5, WS_DLGFRAME, 0, WS_POPUP | WS_BORDER, "Copying"},
        {6, WS_DLGFRAME, WS_EX_CLIENTEDGE, WS_POPUP | WS_BORDER, "Copying"},
        {7, WS_CAPTION, 0, WS_POPUP, "Copying"},
    };
    for (auto& r : rows) {
        VbString title("Copying");
        int h = set(0, 10, 10, 120, 12, r.style, title.ref());
        ASSERT_NE(h, 0) << r.style;
        DWORD s = static_cast<DWORD>(GetWindowLongA(W(h), GWL_STYLE)), ex = static_cast<DWORD>(GetWindowLongA(W(h), GWL_EXSTYLE));
        EXPECT_EQ(s & r.bits, r.bits) << "style " << r.style;
        if (r.style < 5) {  // Windows gives overlapped windows a caption
            EXPECT_EQ(s & r.absent, 0u) << "style " << r.style;
        }
        EXPECT_EQ(ex & r.exBits, r.exBits) << "style " << r.style;
        char t[64] = {};
        GetWindowTextA(W(h), t, sizeof t);
        EXPECT_STREQ(t, r.title) << "style " << r.style;
        del(h);
        EXPECT_FALSE(IsWindow(W(h)));
    }
    VbString title;
    EXPECT_EQ(set(0, 0, 0, 10, 10, 8, title.ref()), 0);
    EXPECT_EQ(set(0, 0, 0, 10, 10, -1, title.ref()), 0);
}

TEST(ProgressBars, PaintsEachModeAndKeepsTheOtherBarsWhenOneIsDeleted) {
    auto set = fn<SetBar>("ZLSETPROGRESSBAR");
    auto paint = fn<Paint>("ZLPROGRESSBAR");
    auto del = fn<void(int)>("ZLDELPROGRESSBAR");
    auto move = fn<void(int, int, int)>("ZLMOVEPROGRESSBAR");
    const COLORREF fore = RGB(200, 0, 0), back = RGB(0, 0, 200);
    VbString none;
    int a = set(0, 20, 20, 200, 40, 0, none.ref());
    int b = set(0, 20, 80, 200, 40, 0, none.ref());
    ASSERT_TRUE(a && b);
    pump();
    // Mode 0 at 50 percent on 200 units: the left 100 units in ForeColor.
    paint(a, fore, back, 0, 0);
    paint(a, fore, back, 50, 0);
    EXPECT_EQ(pixelAt(W(a), 50, 20), fore);
    EXPECT_EQ(pixelAt(W(a), 150, 20), back);
    // 2 percent or more draws over what is there; 0 or 1 repaints the ground first.
    paint(a, fore, back, 25, 0);
    EXPECT_EQ(pixelAt(W(a), 75, 20), fore);
    paint(a, fore, back, 1, 0);
    EXPECT_EQ(pixelAt(W(a), 75, 20), back);
    EXPECT_EQ(pixelAt(W(a), 0, 20), fore);
    paint(a, fore, back, 50, 0);
    // Mode 3 at 25 percent on 40 units: the top 30 in BackColor, the bottom quarter in
    // ForeColor, also when the bar grows from 0 percent.
    paint(b, fore, back, 0, 3);
    paint(b, fore, back, 25, 3);
    EXPECT_EQ(pixelAt(W(b), 100, 10), back);
    EXPECT_EQ(pixelAt(W(b), 100, 35), fore);
    // Mode 1: what stays in ForeColor is the right-hand part.
    paint(a, fore, back, 1, 1);
    paint(a, fore, back, 25, 1);
    EXPECT_EQ(pixelAt(W(a), 20, 20), back);
    EXPECT_EQ(pixelAt(W(a), 190, 20), fore);
    // A repaint of the window redraws it from the table.
    InvalidateRect(W(a), nullptr, TRUE);
    pump();
    EXPECT_EQ(pixelAt(W(a), 190, 20), fore);
    move(b, 300, 400);
    RECT r;
    GetWindowRect(W(b), &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 400);
    // Deleting one bar leaves the other working.
    del(a);
    paint(b, fore, back, 0, 0);
    paint(b, fore, back, 100, 0);
    EXPECT_EQ(pixelAt(W(b), 100, 20), fore);
    InvalidateRect(W(b), nullptr, TRUE);
    pump();
    EXPECT_EQ(pixelAt(W(b), 100, 20), fore);
    del(b);
    paint(b, fore, back, 50, 0);  // no longer a bar: ignored
    paint(12345, fore, back, 50, 0);
    // A window that is not a bar, given by mistake, is not destroyed.
    HWND form = CreateWindowA("STATIC", "form", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    del(static_cast<int>(reinterpret_cast<uintptr_t>(form)));
    EXPECT_TRUE(IsWindow(form));
    DestroyWindow(form);
}

struct ProgressDef {
    int hParent, Left, Top, Width, Height, Style, Mode, ForeColor, BackColor;
};

TEST(ProgressBars, CopyWithABarGivesAnExactCopy) {
    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    ProgressDef def{0, 10, 10, 150, 12, 7, 0, RGB(0, 128, 0), RGB(255, 255, 255)};
    std::string src = tempPath("zl-copy-src.bin"), dst = tempPath("zl-copy-dst.bin");
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7 + (i >> 8));
    writeFile(src, bytes);
    writeFile(dst, "old target");
    int before = visibleBars();
    EXPECT_EQ(barsMadeBy([&] { EXPECT_EQ(copy(&def, src.c_str(), dst.c_str(), "  Copying  "), 0); }), 1);
    EXPECT_TRUE(readFile(dst) == bytes);
    EXPECT_EQ(visibleBars(), before);  // its bar is gone again
    writeFile(src, "");
    EXPECT_EQ(barsMadeBy([&] { EXPECT_EQ(copy(&def, src.c_str(), dst.c_str(), ""), 0); }), 1);  // shown briefly
    EXPECT_EQ(readFile(dst), "");
    DeleteFileA(src.c_str());
    DeleteFileA(dst.c_str());
}

TEST(ProgressBars, FailedCopyLeavesTheTargetAsItWas) {
    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    ProgressDef def{0, 10, 10, 150, 12, 0, 0, 0, 0xFFFFFF};
    std::string src = tempPath("zl-copy-src2.bin"), dst = tempPath("zl-copy-ro.bin");
    writeFile(src, std::string(50000, 'n'));
    writeFile(dst, "precious");
    // Targets that cannot be written and a source that does not exist: 0 at once, no
    // bar, and the target as it was.
    std::string folder = tempPath("zl-copy-folder");
    CreateDirectoryA(folder.c_str(), nullptr);
    struct {
        std::string source, target;
    } refused[] = {{src + ".missing", dst}, {src, dst} /* read-only */, {src, ""}, {src, folder}};
    SetFileAttributesA(dst.c_str(), FILE_ATTRIBUTE_READONLY);
    for (auto& r : refused) {
        EXPECT_EQ(barsMadeBy([&] { EXPECT_EQ(copy(&def, r.source.c_str(), r.target.c_str(), ""), 0); }), 0)
            << r.source << " -> \"" << r.target << "\"";
        EXPECT_TRUE(readFile(dst) == "precious") << r.source << " -> \"" << r.target << "\"";
    }
    SetFileAttributesA(dst.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY, static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
    RemoveDirectoryA(folder.c_str());
    // A target folder that does not exist.
    EXPECT_EQ(copy(&def, src.c_str(), tempPath("no-such-folder\\x.bin").c_str(), ""), 0);
    // No temporary files are left beside the target.
    WIN32_FIND_DATAA fd;
    HANDLE f = FindFirstFileA(tempPath("~zl*.tmp").c_str(), &fd);
    EXPECT_EQ(f, INVALID_HANDLE_VALUE);
    if (f != INVALID_HANDLE_VALUE) FindClose(f);
    DeleteFileA(src.c_str());
    DeleteFileA(dst.c_str());
}

// "Z:name" lies in drive Z's own current folder, here on another file system than
// ours: the copy must be made there, not in our current folder, or it cannot be moved
// into place.
TEST(ProgressBars, CopyToADriveRelativeTargetOnAnotherDrive) {
    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    if (GetFileAttributesA("Z:\\dev\\shm") == INVALID_FILE_ATTRIBUTES) GTEST_SKIP() << "no Z:\\dev\\shm here";
    ProgressDef def{0, 10, 10, 150, 12, 0, 0, 0, 0xFFFFFF};
    std::string src = tempPath("zl-copy-drive.bin");
    writeFile(src, "on another drive");
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    SetCurrentDirectoryA(tempPath("").c_str());
    SetEnvironmentVariableA("=Z:", "Z:\\dev\\shm");
    EXPECT_EQ(copy(&def, src.c_str(), "Z:zl-drive-target.bin", ""), 0);
    EXPECT_EQ(readFile("Z:\\dev\\shm\\zl-drive-target.bin"), "on another drive");
    DeleteFileA("Z:\\dev\\shm\\zl-drive-target.bin");
    SetEnvironmentVariableA("=Z:", nullptr);
    SetCurrentDirectoryA(cwd);
    DeleteFileA(src.c_str());
}

TEST(ProgressBars, AsyncCopyReportsItsEndThroughUserAction) {
    auto async = fn<int(const char*, const char*)>("ZLFILECOPYASYNC");
    auto action = fn<int()>("ZLGETUSERACTION");
    std::string src = tempPath("zl-async-src.bin"), dst = tempPath("zl-async-dst.bin"), src2 = tempPath("zl-async-src2.bin"),
                dst2 = tempPath("zl-async-dst2.bin");
    writeFile(src, std::string(3'000'000, 'a'));
    writeFile(src2, "second");
    std::string t1 = " " + dst + " ", s1 = " " + src + " ";
    int h1 = async(t1.c_str(), s1.c_str());
    int h2 = async(dst2.c_str(), src2.c_str());  // at once: each copy keeps its own names
    ASSERT_TRUE(h1 && h2);
    WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h1)), 10000);
    WaitForSingleObject(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h2)), 10000);
    EXPECT_EQ(action(), 1);
    EXPECT_TRUE(readFile(dst) == std::string(3'000'000, 'a'));
    EXPECT_EQ(readFile(dst2), "second");
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h1)));
    CloseHandle(reinterpret_cast<HANDLE>(static_cast<uintptr_t>(h2)));
    for (auto& p : {src, dst, src2, dst2}) DeleteFileA(p.c_str());
}
