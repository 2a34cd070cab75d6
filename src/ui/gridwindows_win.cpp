// The grid's child windows: the map from window to colours (and from
// identifier to window), the brushes, and the cell and line windows.
#include "ui/gridwindows_win.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "ui/gridcell_win.hpp"
#include "ui/gridlayout.hpp"
#include "ui/units_win.hpp"

// The linker puts this symbol at the start of the module that holds this code, so its address
// serves as the HINSTANCE for CreateWindowExA, in a DLL as well.
extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zl::grid {

static_assert(kStaticNotify == SS_NOTIFY && kStaticCenter == SS_CENTER && kStaticRight == SS_RIGHT);

namespace {

// Column q gets identifier 50000 + q and row i gets 55000 + i, both counted from 1, so the two
// ranges stay apart for up to 5000 columns.
constexpr int kColumnLineBase = 50000;
constexpr int kRowLineBase = 55000;

void remember(HWND grid, int id, HWND w, std::int32_t fore, std::int32_t back) {
    auto& c = children();
    c.byWindow[w] = {grid, id, fore, back};
    c.byId[Children::key(grid, id)] = w;
}

// One brush per colour, shared by the grids that show it; the last grid that
// goes takes its brushes with it, so a form that colours cells by value does
// not run up the process's GDI objects.
struct SharedBrush {
    OwnedGdi<HBRUSH> brush;
    std::vector<HWND> grids;
};

std::unordered_map<std::uint32_t, SharedBrush>& brushes() {
    static std::unordered_map<std::uint32_t, SharedBrush> b;
    return b;
}

HBRUSH solidBrush(HWND grid, std::int32_t colour) {
    std::uint32_t rgb = static_cast<std::uint32_t>(colour) & 0xFFFFFF;
    auto& all = brushes();
    auto it = all.find(rgb);
    if (it == all.end()) {
        OwnedGdi<HBRUSH> b(CreateSolidBrush(rgb));
        if (!b) return nullptr;
        it = all.emplace(rgb, SharedBrush{std::move(b), {}}).first;
    }
    auto& users = it->second.grids;
    if (std::find(users.begin(), users.end(), grid) == users.end()) users.push_back(grid);
    return it->second.brush.get();
}

// Called once the grid's children are gone, so none paints with these any more.
void releaseBrushes(HWND grid) {
    auto& all = brushes();
    for (auto it = all.begin(); it != all.end();) {
        std::erase(it->second.grids, grid);
        it = it->second.grids.empty() ? all.erase(it) : std::next(it);
    }
}

// A line that already exists comes back as it is, neither moved nor resized; only a new one is
// placed from x, y, w and h.
HWND lineWindow(HWND grid, int id, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    HWND line = item(grid, id);
    if (line) return line;
    line = makeChild("STATIC", grid, id, "", units::toPixels(grid, x, y, w, h), 0);
    // Raises the line above the cells without moving or activating it. Cells carry WS_CLIPSIBLINGS
    // and leave out what a sibling above them covers, so a line further down would be painted
    // over.
    if (line) SetWindowPos(line, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return line;
}

}  // namespace

Children& children() {
    static Children c;
    return c;
}

void forget(HWND w) {
    auto& c = children();
    auto it = c.byWindow.find(w);
    if (it == c.byWindow.end()) return;
    // The identifier may have passed to a newer window since w was recorded, so the byId entry
    // goes only if it still names w. This lookup needs the byWindow entry, which is therefore
    // erased last.
    auto k = c.byId.find(Children::key(it->second.grid, it->second.id));
    if (k != c.byId.end() && k->second == w) c.byId.erase(k);
    c.byWindow.erase(it);
}

void forgetGrid(HWND grid) {
    releaseBrushes(grid);
    auto& c = children();
    std::erase_if(c.byWindow, [&](const auto& e) { return e.second.grid == grid; });
    std::erase_if(c.byId, [&](const auto& e) { return static_cast<std::uint32_t>(e.first >> 32) == static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(grid)); });
}

// The child with this identifier, as GetDlgItem finds it; the remembered window
// is used while it still is that child.
HWND item(HWND grid, int id) {
    auto& c = children();
    auto k = c.byId.find(Children::key(grid, id));
    if (k != c.byId.end()) {
        HWND w = k->second;
        // A remembered handle may belong to a window that was destroyed or replaced, so both
        // identifier and parent are checked before it is used; otherwise Windows searches the
        // children.
        if (GetWindowLongPtrA(w, GWLP_ID) == id && GetParent(w) == grid) return w;
    }
    return GetDlgItem(grid, id);
}

void setColours(HWND w, HWND grid, int id, std::int32_t fore, std::int32_t back, bool redraw) {
    if (!w) return;
    auto& c = children();
    auto it = c.byWindow.find(w);
    // A window already on record keeps its grid and identifier, and only its colours change.
    if (it == c.byWindow.end())
        remember(grid, id, w, fore, back);
    else
        it->second.fore = fore, it->second.back = back;
    if (redraw) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

// Text colour: negative = the system's. Background: -2 = transparent, other
// negative = the system's.
INT_PTR answerColours(HWND grid, HDC dc, std::int32_t fore, std::int32_t back) {
    SetTextColor(dc, fore < 0 ? GetSysColor(COLOR_WINDOWTEXT) : static_cast<COLORREF>(fore & 0xFFFFFF));
    if (back == -2) {
        SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<INT_PTR>(GetStockObject(NULL_BRUSH));
    }
    if (back < 0) {
        SetBkColor(dc, GetSysColor(COLOR_3DFACE));
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
    }
    SetBkColor(dc, static_cast<COLORREF>(back & 0xFFFFFF));
    return reinterpret_cast<INT_PTR>(solidBrush(grid, back));
}

std::string windowText(HWND w) {
    if (!w) return {};
    int n = GetWindowTextLengthA(w);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    // The reported length can exceed the real one, so the string is cut to the count actually
    // copied, which also drops the terminating zero.
    int got = GetWindowTextA(w, s.data(), n + 1);
    s.resize(static_cast<std::size_t>(got > 0 ? got : 0));
    return s;
}

HWND makeChild(const char* cls, HWND grid, int id, const char* text, RECT px, DWORD style) {
    HWND w = CreateWindowExA(0, cls, text, WS_CHILD | WS_VISIBLE | style, px.left, px.top, px.right, px.bottom, grid,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)),
                             reinterpret_cast<HINSTANCE>(&__ImageBase), nullptr);
    if (w) {
        // The cells show the grid's font, the one its dialog units follow.
        if (HFONT font = reinterpret_cast<HFONT>(SendMessageA(grid, WM_GETFONT, 0, 0)))
            SendMessageA(w, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return w;
}

// A cell window; cells clip their line siblings, so the lines stay visible.
HWND makeCell(HWND grid, const ListViewCell& c, const char* text, DWORD style) {
    RECT px = units::toPixels(grid, c.X, c.Y, c.Width, c.Height);
    HWND w = makeChild("STATIC", grid, c.CtlId, text, px, style | WS_CLIPSIBLINGS);
    if (w) {
        remember(grid, c.CtlId, w, c.ForeColor, c.BackColor);
        paintTextOfCell(w);
    }
    return w;
}

void DRAWCOLUMNLINES(const ListViewDef& g) {
    if (g.VLines == 0 || g.Cols <= 0) return;
    HWND grid = vb::window(g.hGrid);
    units::Size size = units::measure(grid, grid);
    std::string_view widths = field(g.ColWidths), lines = field(g.ColLines);
    for (int q = 1; q <= g.Cols; ++q) {
        int id = kColumnLineBase + q;
        HWND line = lineWindow(grid, id, columnLineX(q, g.Cols, widths, lines, size.width), 0, 1, size.height);
        if (!line) break;  // no more windows to be had
        setColours(line, grid, id, g.VLineColor, g.VLineColor, true);
    }
}

void DRAWROWLINES(const ListViewDef& g) {
    if (g.HLines == 0 || g.Cols <= 0) return;
    HWND grid = vb::window(g.hGrid);
    units::Size size = units::measure(grid, grid);
    for (int i = 1; i <= g.Rows; ++i) {
        int id = kRowLineBase + i;
        // Row i's line lies at i times FontSize in dialog units: with FontSize 12, the third is at
        // y = 36. The product is formed in 64 bits so that it cannot overflow on the way.
        HWND line = lineWindow(grid, id, 0, static_cast<std::int32_t>(static_cast<std::int64_t>(g.FontSize) * i),
                               size.width, 1);
        if (!line) break;
        setColours(line, grid, id, g.HLineColor, g.HLineColor, true);
    }
}

void drawLines(Handle hGrid) {
    // The grid is looked up again for the rows, so that pass does not depend on a pointer taken
    // before the column windows were created.
    if (ListViewDef* g = tables().findGrid(hGrid)) DRAWCOLUMNLINES(*g);
    if (ListViewDef* g = tables().findGrid(hGrid)) DRAWROWLINES(*g);
}

}  // namespace zl::grid
