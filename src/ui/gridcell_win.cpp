#include "ui/gridcell_win.hpp"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ui/gridlayout.hpp"
#include "ui/gridwindows_win.hpp"

namespace zl::grid {

// A page being refilled: its grid and the cells whose text changed.
struct Page {
    HWND grid = nullptr;
    std::vector<HWND> changed;
    std::vector<std::string> texts;  // what each changed cell was given, as it keeps it
};

namespace {

WNDPROC& staticProc() {
    static WNDPROC proc = nullptr;  // the STATIC class's own, the same for every cell
    return proc;
}

// The plain text kinds; the static's own single-line forms are left to it.
bool ownsText(HWND w) {
    LONG style = GetWindowLongA(w, GWL_STYLE);
    LONG type = style & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT) return false;
    return (style & (SS_ELLIPSISMASK | SS_CENTERIMAGE | SS_EDITCONTROL)) == 0;
}

LineAlign wanted(LONG style) {
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: return LineAlign::Center;
        case SS_RIGHT: return LineAlign::Right;
        default: return LineAlign::Left;
    }
}

// What a page paint knows already: the text just set, and the metrics of the
// font last measured.
struct Known {
    const std::string* text = nullptr;
    HFONT font = nullptr;
    TEXTMETRICA tm{};
    bool measured = false;
};

// As the STATIC paints: its font, the colours and brush its parent answers, the
// ground filled; then each line on its own.
void paint(HWND w, HDC dc, Known* known = nullptr) {
    LONG style = GetWindowLongA(w, GWL_STYLE);
    RECT rc;
    GetClientRect(w, &rc);
    HGDIOBJ oldFont = nullptr;
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(w, WM_GETFONT, 0, 0));
    if (font) oldFont = SelectObject(dc, font);
    HWND parent = GetParent(w);
    auto brush = reinterpret_cast<HBRUSH>(SendMessageA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                       reinterpret_cast<LPARAM>(w)));
    if (!brush)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                                                        reinterpret_cast<LPARAM>(w)));
    FillRect(dc, &rc, brush);
    if (!IsWindowEnabled(w)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));

    std::string own;
    if (!known || !known->text) own = windowText(w);
    const std::string& text = known && known->text ? *known->text : own;
    UINT format = DT_EXPANDTABS | DT_SINGLELINE | DT_TOP | ((style & SS_NOPREFIX) ? DT_NOPREFIX : 0);
    TEXTMETRICA mine{};
    const TEXTMETRICA* tm = &mine;
    if (known) {
        if (!known->measured || known->font != font) {
            GetTextMetricsA(dc, &known->tm);
            known->font = font;
            known->measured = true;
        }
        tm = &known->tm;
    } else {
        GetTextMetricsA(dc, &mine);
    }
    int y = rc.top;
    for (std::string_view line : textLines(text)) {
        if (y >= rc.bottom) break;
        if (!line.empty()) {
            RECT size{0, 0, 0, 0};
            DrawTextA(dc, line.data(), static_cast<int>(line.size()), &size, format | DT_CALCRECT);
            LineAlign a = lineAlign(wanted(style), size.right - size.left, rc.right - rc.left);
            RECT box{rc.left, y, rc.right, rc.bottom};
            UINT align = a == LineAlign::Center ? DT_CENTER : a == LineAlign::Right ? DT_RIGHT : DT_LEFT;
            DrawTextA(dc, line.data(), static_cast<int>(line.size()), &box, format | align);
        }
        y += tm->tmHeight > 0 ? tm->tmHeight : 1;
    }
    if (oldFont) SelectObject(dc, oldFont);
}

// A new text or state is painted at once, as the STATIC itself does.
void paintNow(HWND w) {
    RECT rc;
    GetClientRect(w, &rc);
    if (IsRectEmpty(&rc) || !IsWindowVisible(w)) return;
    HDC dc = GetDC(w);
    if (!dc) return;
    paint(w, dc);
    ReleaseDC(w, dc);
}

thread_local Page* page = nullptr;

// The text a cell holds after WM_SETTEXT with `lp`: ASCII is kept as given;
// other bytes go through the window's own conversion, so they are read back.
std::string windowTextAfterSet(HWND w, LPARAM lp) {
    const char* given = reinterpret_cast<const char*>(lp);
    if (!given) return windowText(w);
    std::size_t n = 0;
    for (; given[n]; ++n)
        if (static_cast<unsigned char>(given[n]) >= 0x80) return windowText(w);
    return std::string(given, n);
}  // the page being refilled on this thread

// Paints the changed cells through one context of the grid: each cell's area
// is the clip, the lines and any other window above it cut out, so the result
// is what each cell would paint through its own context.
void paintPage(Page& p) {
    if (p.changed.empty() || !IsWindowVisible(p.grid)) return;
    HDC dc = GetDCEx(p.grid, nullptr, DCX_CACHE | DCX_CLIPSIBLINGS);
    if (!dc) {
        for (HWND w : p.changed) paintNow(w);
        return;
    }
    std::vector<HWND> cells = p.changed;
    std::sort(cells.begin(), cells.end());
    std::vector<RECT> above;  // windows of the grid other than changed cells
    for (HWND c = GetWindow(p.grid, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        if (!IsWindowVisible(c) || std::binary_search(cells.begin(), cells.end(), c)) continue;
        RECT r;
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, p.grid, reinterpret_cast<POINT*>(&r), 2);
        above.push_back(r);
    }
    Known known;
    for (std::size_t k = 0; k < p.changed.size(); ++k) {
        HWND w = p.changed[k];
        known.text = &p.texts[k];
        RECT rc{};
        if (!IsWindowVisible(w) || !GetClientRect(w, &rc) || IsRectEmpty(&rc)) continue;
        POINT origin{0, 0};
        MapWindowPoints(w, p.grid, &origin, 1);
        const RECT area{origin.x, origin.y, origin.x + rc.right, origin.y + rc.bottom};
        int saved = SaveDC(dc);
        IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
        for (const RECT& r : above) {
            RECT both;
            if (IntersectRect(&both, &r, &area)) ExcludeClipRect(dc, both.left, both.top, both.right, both.bottom);
        }
        SetViewportOrgEx(dc, origin.x, origin.y, nullptr);
        paint(w, dc, &known);
        RestoreDC(dc, saved);
    }
    ReleaseDC(p.grid, dc);
}

LRESULT CALLBACK cellProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC base = staticProc();
    switch (msg) {
        case WM_PAINT:
        case WM_PRINTCLIENT:
            if (!ownsText(w)) break;
            if (wp) {
                paint(w, reinterpret_cast<HDC>(wp));
            } else {
                PAINTSTRUCT ps;
                HDC dc = BeginPaint(w, &ps);
                if (dc) paint(w, dc);
                EndPaint(w, &ps);
            }
            return 0;
        case WM_SETTEXT:
            if (!ownsText(w)) break;
            {
                LRESULT r = DefWindowProcA(w, msg, wp, lp);
                // A cell set twice in one page is listed twice and painted in
                // order, so its last text shows.
                bool listed = false;
                if (page && GetParent(w) == page->grid) {
                    try {
                        page->texts.push_back(windowTextAfterSet(w, lp));
                        page->changed.push_back(w);
                        listed = true;
                    } catch (...) {  // no room to list it: painted now instead
                        if (page->texts.size() > page->changed.size()) page->texts.pop_back();
                    }
                }
                if (!listed) paintNow(w);
                return r;
            }
        case WM_ENABLE: {
            LRESULT r = CallWindowProcA(base, w, msg, wp, lp);
            if (ownsText(w)) paintNow(w);
            return r;
        }
    }
    return CallWindowProcA(base, w, msg, wp, lp);
}

}  // namespace

PagePaint::PagePaint(HWND grid) : state_(std::make_unique<Page>()) {
    if (page || !grid) return;  // an outer one paints
    state_->grid = grid;
    page = state_.get();
}

PagePaint::~PagePaint() {
    if (page != state_.get()) return;
    page = nullptr;  // painting may send messages that set texts: those paint at once
    try {
        paintPage(*state_);
    } catch (...) {  // no room for the list of windows above: each cell paints alone
        for (HWND w : state_->changed) paintNow(w);
    }
}

void paintTextOfCell(HWND cell) {
    if (!cell) return;
    auto previous = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(cell, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(cellProc)));
    if (!staticProc()) staticProc() = previous;
}

}  // namespace zl::grid
