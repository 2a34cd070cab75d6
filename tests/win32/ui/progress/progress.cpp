#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>

#include "vbcall.hpp"

using namespace vbt;

namespace {

using SetBar = LongPtr(LongPtr, int, int, int, int, int, BSTR*);
using Paint = void(LongPtr, int, int, int, int);

HWND W(LongPtr v) { return wnd(v); }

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

// What a user sees of a bar: how many pixels of its client area, along the
// mode's direction through the middle, show ForeColor. -1 when the pixels are
// not a run of ForeColor at the done end and BackColor elsewhere.
int foreRun(HWND bar, int mode, COLORREF fore, COLORREF back) {
    RECT c;
    GetClientRect(bar, &c);
    const bool across = mode == 0 || mode == 1;
    const int n = across ? c.right : c.bottom;
    // The client area's pixels in one copy: a GetPixel per pixel is slow here.
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = c.right;
    bi.bmiHeader.biHeight = -c.bottom;  // top-down
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = GetDC(bar), mem = CreateCompatibleDC(dc);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(mem, dib);
    BitBlt(mem, 0, 0, c.right, c.bottom, dc, 0, 0, SRCCOPY);
    GdiFlush();
    const auto* px = static_cast<const DWORD*>(bits);
    auto at = [&](int x, int y) {  // 0x00RRGGBB in the DIB, as a COLORREF
        DWORD v = px[y * c.right + x];
        return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
    };
    std::string seen;  // 'f' or 'b' from the done end on
    for (int i = 0; i < n; ++i) {
        const int k = (mode == 0 || mode == 2) ? i : n - 1 - i;
        const COLORREF p = across ? at(k, c.bottom / 2) : at(c.right / 2, k);
        seen += p == fore ? 'f' : p == back ? 'b' : '?';
    }
    SelectObject(mem, old);
    DeleteObject(dib);
    DeleteDC(mem);
    ReleaseDC(bar, dc);
    const size_t run = seen.find_first_not_of('f');
    const size_t done = run == std::string::npos ? seen.size() : run;
    if (seen.find_first_not_of('b', done) != std::string::npos) return -1;
    return static_cast<int>(done);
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
    auto del = fn<void(LongPtr)>("ZLDELPROGRESSBAR");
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
        LongPtr h = set(0, 10, 10, 120, 12, r.style, title.ref());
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

// Every style in every mode shows the asked percent of its client area: from the
// first draw of a fresh bar on, after a lower percent, with the colours swapped,
// and whole at 0 and 100.
TEST(ProgressBars, EveryStyleAndModeShowsTheAskedPercentOfTheClientArea) {
    auto set = fn<SetBar>("ZLSETPROGRESSBAR");
    auto paint = fn<Paint>("ZLPROGRESSBAR");
    auto del = fn<void(int)>("ZLDELPROGRESSBAR");
    const COLORREF red = RGB(200, 0, 0), blue = RGB(0, 0, 200);
    struct Step {
        int percent;
        COLORREF fore, back;
    } steps[] = {{30, red, blue}, {80, red, blue}, {30, red, blue}, {100, red, blue},
                 {0, red, blue},  {55, blue, red}, {20, red, blue}, {45, red, blue}};
    for (int style = 0; style < 8; ++style) {
        VbString title("Copying");
        int h = set(0, 20, 20, 160, 40, style, title.ref());
        ASSERT_NE(h, 0) << style;
        pump();
        // Mode 0 comes first, on the fresh bar; each later mode starts with a change of mode.
        for (int mode = 0; mode < 4; ++mode) {
            RECT c;
            GetClientRect(W(h), &c);
            const int length = (mode < 2) ? c.right : c.bottom;
            RECT unit{0, 0, 1, 1};
            MapDialogRect(W(h), &unit);
            const int slack = std::max(unit.right, unit.bottom) + 1;  // a dialog unit and rounding
            for (const Step& st : steps) {
                SCOPED_TRACE("style " + std::to_string(style) + " mode " + std::to_string(mode) + " at " +
                             std::to_string(st.percent));
                paint(h, st.fore, st.back, st.percent, mode);
                const int run = foreRun(W(h), mode, st.fore, st.back);
                const int want = length * st.percent / 100;
                if (st.percent == 0 || st.percent == 100) {
                    EXPECT_EQ(run, want);
                } else {
                    EXPECT_NEAR(run, want, slack) << "of " << length << " pixels";
                }
            }
        }
        del(h);
    }
}

TEST(ProgressBars, PaintsEachModeAndKeepsTheOtherBarsWhenOneIsDeleted) {
    auto set = fn<SetBar>("ZLSETPROGRESSBAR");
    auto paint = fn<Paint>("ZLPROGRESSBAR");
    auto del = fn<void(LongPtr)>("ZLDELPROGRESSBAR");
    auto move = fn<void(LongPtr, int, int)>("ZLMOVEPROGRESSBAR");
    const COLORREF fore = RGB(200, 0, 0), back = RGB(0, 0, 200);
    VbString none;
    LongPtr a = set(0, 20, 20, 200, 40, 0, none.ref());
    LongPtr b = set(0, 20, 80, 200, 40, 0, none.ref());
    ASSERT_TRUE(a && b);
    pump();
    // Mode 0 at 50 percent on 200 units: the left 100 units in ForeColor.
    paint(a, fore, back, 0, 0);
    paint(a, fore, back, 50, 0);
    EXPECT_EQ(pixelAt(W(a), 50, 20), fore);
    EXPECT_EQ(pixelAt(W(a), 150, 20), back);
    // A lower percent lays the ground again first: the bar shrinks to it.
    paint(a, fore, back, 25, 0);
    EXPECT_EQ(pixelAt(W(a), 75, 20), back);
    EXPECT_EQ(pixelAt(W(a), 25, 20), fore);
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
    del(ptr(form));
    EXPECT_TRUE(IsWindow(form));
    DestroyWindow(form);
}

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
    // A source another program still holds open for writing is copied as it stands.
    HANDLE writer = CreateFileA(src.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    writeFile(dst, "old target");
    EXPECT_EQ(copy(&def, src.c_str(), dst.c_str(), ""), 0);
    EXPECT_TRUE(readFile(dst) == bytes);
    CloseHandle(writer);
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
    auto async = fn<LongPtr(const char*, const char*)>("ZLFILECOPYASYNC");
    auto action = fn<int()>("ZLGETUSERACTION");
    std::string src = tempPath("zl-async-src.bin"), dst = tempPath("zl-async-dst.bin"), src2 = tempPath("zl-async-src2.bin"),
                dst2 = tempPath("zl-async-dst2.bin");
    writeFile(src, std::string(3'000'000, 'a'));
    writeFile(src2, "second");
    std::string t1 = " " + dst + " ", s1 = " " + src + " ";
    LongPtr h1 = async(t1.c_str(), s1.c_str());
    LongPtr h2 = async(dst2.c_str(), src2.c_str());  // at once: each copy keeps its own names
    ASSERT_TRUE(h1 && h2);
    WaitForSingleObject(at(h1), 10000);
    WaitForSingleObject(at(h2), 10000);
    EXPECT_EQ(action(), 1);
    EXPECT_TRUE(readFile(dst) == std::string(3'000'000, 'a'));
    EXPECT_EQ(readFile(dst2), "second");
    CloseHandle(at(h1));
    CloseHandle(at(h2));
    for (auto& p : {src, dst, src2, dst2}) DeleteFileA(p.c_str());
}

namespace {

// Bytes in use on every heap of the process (the C runtime's among them).
long long heapBytesInUse() {
    HANDLE heaps[256];
    DWORD n = GetProcessHeaps(256, heaps);
    long long used = 0;
    for (DWORD i = 0; i < n && i < 256; ++i) {
        if (!HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY e{};
        while (HeapWalk(heaps[i], &e))
            if (e.wFlags & PROCESS_HEAP_ENTRY_BUSY) used += e.cbData;
        HeapUnlock(heaps[i]);
    }
    return used;
}

}  // namespace

// A program that makes a bar per copy all day: the bars it no longer has cost
// nothing, and the bar it has still paints.
TEST(ProgressBars, BarsMadeAndGoneLeaveNothingBehind) {
    auto set = fn<SetBar>("ZLSETPROGRESSBAR");
    auto paint = fn<Paint>("ZLPROGRESSBAR");
    auto del = fn<void(LongPtr)>("ZLDELPROGRESSBAR");
    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    ProgressDef def{0, 10, 10, 150, 12, 2, 0, RGB(0, 128, 0), RGB(255, 255, 255)};
    std::string src = tempPath("zl-many-src.bin"), dst = tempPath("zl-many-dst.bin");
    writeFile(src, std::string(20000, 'm'));
    VbString none;
    auto cycle = [&](int rounds) {
        for (int i = 0; i < rounds; ++i) {
            LongPtr b = set(0, 20, 20, 100, 10, i % 5, none.ref());  // untitled: quick to make and end
            paint(b, RGB(200, 0, 0), RGB(0, 0, 200), i % 101, i % 4);
            del(b);
            set(0, 20, 20, 100, 10, 9, none.ref());  // no such style: no bar
            if (i % 4 == 0) copy(&def, src.c_str(), dst.c_str(), "");
        }
    };
    cycle(100);  // the heaps' own bookkeeping settles
    const long long before = heapBytesInUse();
    cycle(800);
    const long long grown = heapBytesInUse() - before;
    // A record of 40 bytes or more kept per call that makes (or fails to make)
    // a bar would be 1800 of them.
    EXPECT_LT(grown, 1800 * 40 / 2) << "bytes still in use after the bars were gone";
    LongPtr last = set(0, 20, 20, 200, 40, 0, none.ref());
    ASSERT_TRUE(last);
    pump();
    paint(last, RGB(200, 0, 0), RGB(0, 0, 200), 50, 0);
    EXPECT_EQ(pixelAt(W(last), 50, 20), RGB(200, 0, 0));
    EXPECT_EQ(pixelAt(W(last), 150, 20), RGB(0, 0, 200));
    del(last);
    DeleteFileA(src.c_str());
    DeleteFileA(dst.c_str());
}
