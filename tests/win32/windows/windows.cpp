/*
 * Checks exported calls that work on windows, on the owner of a socket handle and on drawing. A
 * message box call returns a thread handle at once, so the tests poll for the box by its title,
 * answer it with a posted message and read the result from ZLGETUSERACTION, one value that all
 * boxes share. Window calls are checked by asking Windows for the resulting position, parent and
 * style. The gradient is drawn into a memory bitmap and compared pixel by pixel with a separate
 * calculation.
 */
#include <gtest/gtest.h>

#include <winsock.h>

#include <cmath>
#include <string>
#include <vector>

#include "vbcall.hpp"

using namespace vbt;

namespace {

// Carries the wanted title into the enumeration and the window out of it; window stays null
// without a match.
struct Found {
    const char* title;
    HWND window = nullptr;
};

// The title must match exactly and the window be visible. Windows of other programs are not
// excluded, so the titles used in the tests need to be distinctive.
BOOL CALLBACK findByTitle(HWND w, LPARAM p) {
    auto* f = reinterpret_cast<Found*>(p);
    char t[256] = {};
    GetWindowTextA(w, t, sizeof t);
    if (std::string(t) == f->title && IsWindowVisible(w)) {
        f->window = w;
        return FALSE;
    }
    return TRUE;
}

HWND waitForWindow(const char* title) {
    for (int i = 0; i < 200; ++i) {
        Found f{title};
        EnumWindows(findByTitle, reinterpret_cast<LPARAM>(&f));
        if (f.window) return f.window;
        Sleep(25);
    }
    return nullptr;
}

// A message box shows its message in a Static child. Static controls without text, such as one
// that holds an icon, are left out.
BOOL CALLBACK collectStatic(HWND w, LPARAM p) {
    char cls[32] = {}, t[256] = {};
    GetClassNameA(w, cls, sizeof cls);
    GetWindowTextA(w, t, sizeof t);
    if (lstrcmpiA(cls, "Static") == 0 && t[0]) reinterpret_cast<std::vector<std::string>*>(p)->push_back(t);
    return TRUE;
}

bool showsText(HWND box, const std::string& text) {
    std::vector<std::string> texts;
    EnumChildWindows(box, collectStatic, reinterpret_cast<LPARAM>(&texts));
    for (auto& t : texts)
        if (t == text) return true;
    return false;
}

// Polls for up to about 5 seconds while the value is still notValue. When the time runs out the
// result is whatever is current, possibly notValue itself, so callers compare it with the answer
// they expect.
int waitForAction(int notValue) {
    auto action = fn<int()>("ZLGETUSERACTION");
    for (int i = 0; i < 200 && action() == notValue; ++i) Sleep(25);
    return action();
}

}  // namespace

TEST(MessageBox, ReturnsAtOnceAndReportsTheAnswerLater) {
    auto msgbox = fn<LongPtr(BSTR*, int, BSTR*)>("ZLMSGBOX");
    auto action = fn<int()>("ZLGETUSERACTION");
    VbString text("Saved"), title("Zorlit box one");
    LongPtr thread = msgbox(text.ref(), 64, title.ref());
    ASSERT_NE(thread, 0);
    // -1 stands for "no answer yet", which is why waitForAction(-1) can wait for the answer below.
    EXPECT_EQ(action(), -1);
    HWND box = waitForWindow("Zorlit box one");
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(showsText(box, "Saved"));
    EXPECT_EQ(action(), -1);  // still open
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(waitForAction(-1), IDOK);
    // The returned thread handle belongs to the caller, who has to close it.
    CloseHandle(at(thread));
}

TEST(MessageBox, EmptyTitleIsOneSpaceAndTwoBoxesKeepTheirOwnTexts) {
    auto msgbox = fn<LongPtr(BSTR*, int, BSTR*)>("ZLMSGBOX");
    VbString t1("first text"), t2("second text"), title1("Zorlit box A"), noTitle;
    LongPtr h1 = msgbox(t1.ref(), MB_OKCANCEL, title1.ref());
    LongPtr h2 = msgbox(t2.ref(), MB_OK, noTitle.ref());
    // The caller's strings may change or die at once: each box has its own copy.
    t1.set("changed");
    t2.set("");
    HWND a = waitForWindow("Zorlit box A");
    HWND b = waitForWindow(" ");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(showsText(a, "first text"));
    EXPECT_TRUE(showsText(b, "second text"));
    PostMessageA(a, WM_COMMAND, IDCANCEL, 0);
    EXPECT_EQ(waitForAction(-1), IDCANCEL);
    PostMessageA(b, WM_COMMAND, IDOK, 0);
    // Waits for the thread instead of calling waitForAction(-1): the shared value already holds
    // IDCANCEL from the first box, so that call would return at once, before the second answer
    // replaced it.
    WaitForSingleObject(at(h2), 5000);
    EXPECT_EQ(fn<int()>("ZLGETUSERACTION")(), IDOK);  // the box closed last
    CloseHandle(at(h1));
    CloseHandle(at(h2));
}

TEST(Windows, ScreenChangeRefusesSizesOffTheEightGrid) {
    auto change = fn<int(short, short)>("ZLSCREENCHANGE");
    int before = GetSystemMetrics(SM_CXSCREEN);
    // Each call has one size that is no multiple of 8: 1025 = 128 * 8 + 1 in the first, 767 = 95 *
    // 8 + 7 in the second. The other size is valid, so width and height are tested separately.
    EXPECT_EQ(change(1025, 768), 0);
    EXPECT_EQ(change(1024, 767), 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), before);
}

TEST(Windows, MoveAndReparent) {
    auto move = fn<void(LongPtr, int, int)>("ZLMOVEWINDOW");
    auto makeChild = fn<void(LongPtr, LongPtr, int, int)>("ZLMAKECHILD");
    auto makeMdi = fn<void(LongPtr, LongPtr)>("ZLMAKEMDICLIENT");
    HWND parent = CreateWindowA("STATIC", "parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 400, 300, nullptr, nullptr, nullptr, nullptr);
    // Begins as a top-level popup, so that makeChild has a parent to change, and with
    // WS_EX_TOOLWINDOW, which must have disappeared once makeMdi replaces the extended style.
    HWND child = CreateWindowExA(WS_EX_TOOLWINDOW, "STATIC", "child", WS_POPUP | WS_VISIBLE, 0, 0, 120, 80, nullptr, nullptr,
                                 nullptr, nullptr);
    ASSERT_TRUE(parent && child);
    auto L = [](HWND h) { return ptr(h); };
    move(L(child), 70, 90);
    RECT r;
    GetWindowRect(child, &r);
    EXPECT_EQ(r.left, 70);
    EXPECT_EQ(r.top, 90);
    EXPECT_EQ(r.right - r.left, 120);  // size kept
    makeChild(L(child), L(parent), 10, 15);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), parent);
    GetWindowRect(child, &r);
    // GetWindowRect gives screen coordinates, while makeChild places the window relative to the
    // parent's client area, so the corner is converted before comparing.
    POINT tl{r.left, r.top};
    ScreenToClient(parent, &tl);
    EXPECT_EQ(tl.x, 10);
    EXPECT_EQ(tl.y, 15);
    makeMdi(L(child), L(parent));
    // The extended style is replaced, not combined (Windows itself decides on WS_EX_WINDOWEDGE).
    EXPECT_EQ(GetWindowLongA(child, GWL_EXSTYLE) & ~WS_EX_WINDOWEDGE, WS_EX_MDICHILD);
    // The child goes first, because destroying the parent would destroy it as well and leave its
    // handle invalid.
    DestroyWindow(child);
    DestroyWindow(parent);
    move(0, 1, 1);  // no window: nothing happens
}

TEST(Windows, OwnerOfAHandle) {
    auto owner = fn<BSTR(short)>("ZLOWNERFROMHANDLE");
    for (short n : {0, -1, 32767, 12345}) EXPECT_EQ(owner(n), nullptr) << n;
    // A TCP listener carries the computer's name.
    auto listen = fn<int(int)>("ZLOPENTCPSERVER");
    auto close = fn<void(int)>("ZLCLOSETCP");
    int h = listen(47311);
    ASSERT_GT(h, 0);
    WSADATA wsa;
    // gethostname needs Winsock started. Startups are counted per process, so the matching
    // WSACleanup does not shut it down for the listener that is still open.
    WSAStartup(MAKEWORD(2, 0), &wsa);
    char name[256] = {};
    gethostname(name, sizeof name);
    WSACleanup();
    EXPECT_EQ(take(owner(static_cast<short>(h))), name);
    close(h);
    EXPECT_EQ(owner(static_cast<short>(h)), nullptr);
}

// The band arithmetic, computed here independently in floating point.
static std::vector<unsigned> expectedGradient(int depth, int c1, int c2, int x, int y, int w, int h, int dir, int W, int H) {
    // Starts from the same filler colour as the test's bitmap, so a pixel painted outside the
    // rectangle counts as wrong too.
    std::vector<unsigned> px(static_cast<size_t>(W) * H, 0xABCDEFu);
    // Right and bottom edges are exclusive, and the area is clipped to the bitmap. A band whose
    // edges coincide paints nothing.
    auto fill = [&](int l, int t, int r, int b, unsigned rgb) {
        for (int yy = std::max(t, 0); yy < std::min(b, H); ++yy)
            for (int xx = std::max(l, 0); xx < std::min(r, W); ++xx) px[static_cast<size_t>(yy) * W + xx] = rgb;
    };
    const int n = (depth == 32 || depth == 24 || depth == 16) ? 256 : depth == 15 ? 32 : 64;
    int a[3] = {c1 & 255, (c1 >> 8) & 255, (c1 >> 16) & 255}, b[3] = {c2 & 255, (c2 >> 8) & 255, (c2 >> 16) & 255};
    double step[3], acc[3];
    for (int k = 0; k < 3; ++k) {
        // Colours are kept in hundredths, starting at c2 and moving towards c1. From red 255 to 0
        // over 256 bands the step is floor(-254 / 256 * 100) = -100, so 25500 reaches 0 after 255
        // steps.
        step[k] = std::floor((a[k] - b[k] + 1) / static_cast<double>(n) * 100.0);
        acc[k] = 100.0 * b[k];
    }
    const double bandH = std::floor(h / static_cast<double>(n) * 100.0), bandW = std::floor(w / static_cast<double>(n) * 100.0);
    auto clamp = [](double v) { return static_cast<unsigned>(v < 0 ? 0 : v > 255 ? 255 : v); };
    auto rgbOf = [&](bool roundIt) {
        unsigned c[3];
        // Rounding the steps down can overshoot. From 48 to 0 the step is floor(-47 / 256 * 100) =
        // -19, and 4800 - 255 * 19 = -45, which floors to -1 and has to be clamped to 0.
        for (int k = 0; k < 3; ++k) c[k] = clamp(roundIt ? std::nearbyint(acc[k] / 100.0) : std::floor(acc[k] / 100.0));
        return (c[0] << 16) | (c[1] << 8) | c[2];  // as a DIB pixel: blue in the low byte
    };
    int left = x, top = y, right = x + w, bottom = y + h;
    for (int i = 0; i < n; ++i) {
        unsigned col = rgbOf(true);
        if (dir == 1) {
            // Each edge is computed from the bottom of the rectangle, not from the previous edge,
            // so rounding errors do not add up. For i = 0 the top equals the bottom and nothing is
            // filled; painting begins with the second colour.
            top = static_cast<int>(std::nearbyint((y + h) - bandH * i / 100.0));
            fill(left, top, right, bottom, col);
            bottom = top;
        } else {
            left = static_cast<int>(std::nearbyint((x + w) - bandW * i / 100.0));
            fill(left, top, right, bottom, col);
            right = left;
        }
        if (i < n - 1)
            for (int k = 0; k < 3; ++k) acc[k] += step[k];
    }
    // Fills what the rounded-down bands left over, in the last band's colour but rounded down.
    // With x = 10 and w = 217 a band is 84 hundredths wide, the last edge is 227 - 214.2, rounded
    // to 13, and columns 10 to 12 remain.
    fill(x, y, right, bottom, rgbOf(false));
    return px;
}

TEST(Gradient, PaintsTheBandsIntoA32BitDibSection) {
    auto gradient = fn<void(LongPtr, int, int, int, int, int, int, int, int)>("ZLGRADIENT");
    const int W = 240, H = 300;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = W;
    // A negative height stores the top row first, so pixel (x, y) is px[y * W + x].
    bi.bmiHeader.biHeight = -H;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0);
    ASSERT_NE(dib, nullptr);
    SelectObject(dc, dib);
    auto* px = static_cast<unsigned*>(bits);
    struct {
        int c1, c2, x, y, w, h, dir;
    } rows[] = {{0xFF0000, 0x0000FF, 0, 0, 200, 256, 1}, {0x00FF00, 0x102030, 10, 5, 217, 133, 0}, {0xFFFFFF, 0, 3, 7, 100, 290, 1},
                {0x123456, 0xFEDCBA, 0, 0, 240, 300, 2}};
    for (auto& r : rows) {
        for (int i = 0; i < W * H; ++i) px[i] = 0xABCDEF;
        gradient(ptr(dc), r.c1, r.c2, r.x, r.y, r.w, r.h, r.dir, 1);
        // GDI may batch drawing calls; the bits can be read directly once the batch has been
        // flushed.
        GdiFlush();
        auto want = expectedGradient(32, r.c1, r.c2, r.x, r.y, r.w, r.h, r.dir, W, H);
        int wrong = 0, firstWrong = -1;
        // The mask leaves the unused top byte out of the comparison. firstWrong is set at the
        // first mismatch, while wrong still counts 0.
        for (int i = 0; i < W * H; ++i)
            if ((px[i] & 0xFFFFFF) != want[static_cast<size_t>(i)] && wrong++ == 0) firstWrong = i;
        EXPECT_EQ(wrong, 0) << "colours " << std::hex << r.c1 << "/" << r.c2 << std::dec << " first wrong pixel x=" << firstWrong % W
                            << " y=" << firstWrong / W;
    }
    // The red-to-blue example: red next to the bottom edge, blue at the top.
    for (int i = 0; i < W * H; ++i) px[i] = 0;
    gradient(ptr(dc), 0xFF0000, 0x0000FF, 0, 0, 200, 256, 1, 1);
    GdiFlush();
    // Slightly less than 255 is expected here: the bottom row gets the colour after one step,
    // 25400 / 100 = 254.
    EXPECT_GE((px[255 * W + 10] >> 16) & 255, 250u);  // red channel of the bottom row
    EXPECT_GE(px[0 * W + 10] & 255, 250u);            // blue channel of the top row
    // Mode 2 has no device context: nothing is painted.
    for (int i = 0; i < W * H; ++i) px[i] = 0x111111;
    gradient(ptr(dc), 0xFF0000, 0x0000FF, 0, 0, 200, 256, 1, 2);
    GdiFlush();
    int changed = 0;
    for (int i = 0; i < W * H; ++i) changed += px[i] != 0x111111;
    EXPECT_EQ(changed, 0);
    // The bitmap is still selected into the device context, and a selected bitmap cannot be
    // deleted, so the context goes first.
    DeleteDC(dc);
    DeleteObject(dib);
}
