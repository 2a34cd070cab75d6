// The grid's records as a VB program declares them, its exports, and the small
// message-loop helpers the grid tests share.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>

#include "vbcall.hpp"

namespace gt {

// The records and the grid window as LongPtr come from the shared declarations.
using vbt::ListViewAction;
using vbt::ListViewCell;
using vbt::ListViewDef;
using vbt::wnd;
using Handle = vbt::LongPtr;

// VB's fixed-length string: the text, then spaces to the end.
template <std::size_t N>
void vbFixed(char (&field)[N], const char* text) {
    std::memset(field, ' ', N);
    std::memcpy(field, text, std::min(std::strlen(text), N));
}

inline ListViewDef definition(int width, int height, int cols, int border = 1) {
    ListViewDef d{};
    d.Width = width;
    d.Height = height;
    d.Left = 10;
    d.Top = 10;
    d.Cols = cols;
    d.Border = border;
    d.BackColor = 0xFFFFFF;
    d.ForeColor = 0x000000;
    return d;
}

inline Handle create(ListViewDef& d) { return vbt::fn<Handle(ListViewDef*)>("ZLCREATELISTVIEW")(&d); }
inline void del(Handle h) { vbt::fn<void(Handle)>("ZLDELLISTVIEW")(h); }
inline void clear(Handle h, unsigned char mode) { vbt::fn<void(Handle, unsigned char)>("ZLCLEARLISTVIEW")(h, mode); }
inline void setCell(ListViewCell& c, std::int32_t row, std::int32_t col) {
    vbt::fn<void(ListViewCell*, std::int32_t, std::int32_t)>("ZLSETLISTVIEWCELL")(&c, row, col);
}
inline void setRow(ListViewCell& c, std::int32_t row) { vbt::fn<void(ListViewCell*, std::int32_t)>("ZLSETLISTVIEWROW")(&c, row); }
inline void setColumn(ListViewCell& c, std::int32_t col) { vbt::fn<void(ListViewCell*, std::int32_t)>("ZLSETLISTVIEWCOLUMN")(&c, col); }

// ZLGETLISTVIEWCELL into a fresh record; false when no cell matched (CtlId stays 0).
inline bool getCell(Handle h, std::int32_t row, std::int32_t col, ListViewCell& c) {
    std::memset(&c, 0, sizeof c);
    c.hGrid = h;
    vbt::fn<void(ListViewCell*, std::int32_t*, std::int32_t*)>("ZLGETLISTVIEWCELL")(&c, &row, &col);
    return c.CtlId != 0;
}

inline ListViewAction action() {
    ListViewAction a{};
    vbt::fn<void(ListViewAction*)>("ZLGETLISTVIEWACTION")(&a);
    return a;
}

inline std::string text(HWND w) {
    char buf[1024] = {};
    GetWindowTextA(w, buf, sizeof buf);
    return buf;
}
inline std::string cellText(Handle h, int id) { return text(GetDlgItem(wnd(h), id)); }

// Runs the thread's message loop for a while, or until `done` says so.
inline bool pump(int ms, const std::function<bool()>& done = nullptr) {
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    for (;;) {
        MSG m;
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&m);
            DispatchMessageA(&m);
            if (done && done()) return true;
        }
        if (done && done()) return true;
        if (static_cast<int>(GetTickCount() - end) >= 0) return false;
        Sleep(5);
    }
}

// Pixels of `units` dialog units of the grid, horizontally and vertically.
inline POINT pixels(Handle h, int x, int y) {
    RECT r{x, y, 0, 0};
    MapDialogRect(wnd(h), &r);
    return {r.left, r.top};
}

// A window's left/top relative to the grid's client area, in pixels.
inline POINT placeIn(Handle h, HWND w) {
    RECT r;
    GetWindowRect(w, &r);
    POINT p{r.left, r.top};
    ScreenToClient(wnd(h), &p);
    return p;
}

// The colour a window shows at a point of its client area (the middle by
// default), read from its own device context: other programs' windows on the
// same display cannot cover it.
inline COLORREF screenColour(HWND w, int dx = -1, int dy = -1) {
    RECT r;
    GetClientRect(w, &r);
    HDC dc = GetDC(w);
    COLORREF c = GetPixel(dc, dx < 0 ? r.right / 2 : dx, dy < 0 ? r.bottom / 2 : dy);
    ReleaseDC(w, dc);
    return c;
}

// A key pressed through the input queue, as a user would.
inline void key(WORD vk, bool down) {
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = vk;
    in.ki.dwFlags = down ? 0 : KEYEVENTF_KEYUP;
    SendInput(1, &in, sizeof in);
}

// Keeps `front` (or a window inside it, such as a grid it holds) the foreground
// window: keys go there, and other test programs on the same display may take
// the foreground meanwhile.
inline void keepInFront(HWND front) {
    if (front && GetAncestor(GetForegroundWindow(), GA_ROOT) != front) SetForegroundWindow(front);
}

// Holds a key until `done` (checked after every message) or the time is up,
// with `front` in the foreground.
inline bool press(HWND front, WORD vk, const std::function<bool()>& done, int ms = 2000) {
    keepInFront(front);
    key(vk, true);
    bool ok = false;
    DWORD end = GetTickCount() + static_cast<DWORD>(ms);
    while (!ok && static_cast<int>(GetTickCount() - end) < 0) {
        keepInFront(front);
        ok = pump(50, done);
    }
    key(vk, false);
    pump(250);  // let the grids see it released
    return ok;
}

// Types keys into an edit window of `front`, each again until the edit takes it
// (a key sent while another program held the foreground went there instead).
inline void typeInto(HWND edit, HWND front, const char* keys) {
    for (const char* k = keys; *k; ++k) {
        int before = GetWindowTextLengthA(edit);
        for (int attempt = 0; attempt < 5 && GetWindowTextLengthA(edit) == before; ++attempt) {
            keepInFront(front);
            if (GetFocus() != edit) SetFocus(edit);
            key(static_cast<WORD>(*k), true);
            key(static_cast<WORD>(*k), false);
            pump(300, [&] { return GetWindowTextLengthA(edit) != before; });
        }
    }
}

// A plain top-level window of the test, standing in for a VB form; made once
// and kept for the whole program (Wine under a bare X server waits 2 s for a
// window manager whenever a shown top-level window goes away).
inline HWND form(int which = 0) {
    static HWND forms[2] = {};
    if (!forms[which]) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "GridTestForm";
        wc.hbrBackground = GetSysColorBrush(COLOR_3DFACE);
        RegisterClassA(&wc);  // fails harmlessly the second time
        forms[which] = CreateWindowExA(0, "GridTestForm", which ? "other" : "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                       which ? 700 : 0, 0, 660, 560, nullptr, nullptr, wc.hInstance, nullptr);
        pump(100);
    }
    return forms[which];
}

// A definition for a grid placed on the test form at (x, y) pixels.
inline ListViewDef onForm(int x, int y, int width, int height, int cols, int border = 2) {
    ListViewDef d = definition(width, height, cols, border);
    d.hParent = vbt::ptr(form());
    d.AsChild = 1;
    d.Left = x;
    d.Top = y;
    return d;
}

// Pixels of a window's client area that differ from `ground`, within the given
// part (in pixels of the client area), read from the window's own DC.
struct Ink {
    int count = 0, left = 1 << 30, right = -1;
};
inline Ink inkIn(HWND w, COLORREF ground, int top, int bottom, int left = 0, int right = -1) {
    RECT r;
    GetClientRect(w, &r);
    if (right < 0) right = r.right;
    Ink ink;
    HDC dc = GetDC(w);
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (GetPixel(dc, x, y) != ground) {
                ++ink.count;
                ink.left = std::min(ink.left, x);
                ink.right = std::max(ink.right, x);
            }
    ReleaseDC(w, dc);
    return ink;
}

}  // namespace gt

namespace gt {

// A VB String array (0 To cols - 1, 0 To rows - 1) holding "r<row>c<col>".
struct Table2D {
    SAFEARRAY* sa = nullptr;
    Table2D(int cols, int rows) {
        SAFEARRAYBOUND b[2] = {{static_cast<ULONG>(cols), 0}, {static_cast<ULONG>(rows), 0}};
        sa = SafeArrayCreate(VT_BSTR, 2, b);
        auto* data = static_cast<BSTR*>(sa->pvData);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) data[r * cols + c] = vbt::ansi("r" + std::to_string(r) + "c" + std::to_string(c));
    }
    ~Table2D() { SafeArrayDestroy(sa); }
    Table2D(const Table2D&) = delete;
    Table2D& operator=(const Table2D&) = delete;
};

inline void loadArray(Table2D& t, int lastCol, int lastRow, Handle h) {
    vbt::fn<void(SAFEARRAY**, std::int32_t, std::int32_t, Handle)>("ZLLOADARRLISTVIEW")(&t.sa, lastCol, lastRow, h);
}

inline void scroll(Handle h, int code, int pos = 0) { SendMessageA(wnd(h), WM_VSCROLL, MAKEWPARAM(code, pos), 0); }

inline void command(Handle h, int id, int notification) {
    SendMessageA(wnd(h), WM_COMMAND, MAKEWPARAM(id, notification), reinterpret_cast<LPARAM>(GetDlgItem(wnd(h), id)));
}

inline bool actionIs(int code, int value) {
    ListViewAction a = action();
    return a.Code == code && a.Value == value;
}

}  // namespace gt
