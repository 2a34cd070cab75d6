// The grid list view on real windows. The grid window is a modeless dialog
// from an in-memory template; its cells and lines are STATIC children whose
// colours are answered through WM_CTLCOLORSTATIC. This file makes, changes
// and removes the grid and its cells; the events, the records and the child
// windows have files of their own.
#include "ui/grid_win.hpp"

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/gridevents_win.hpp"
#include "ui/gridlayout.hpp"
#include "ui/gridwindows_win.hpp"
#include "ui/units_win.hpp"

namespace zl::grid {

namespace {

struct BorderStyle {
    DWORD style, exStyle;
    bool titled;
};

// The window of each Border value; 7 and 8 carry the caption (an overlapped
// window gets its caption from Windows).
std::optional<BorderStyle> borderStyle(std::int32_t border) {
    switch (border) {
        case zlGridPopup: return BorderStyle{WS_POPUP, 0, false};
        case zlGridThinBorder: return BorderStyle{WS_POPUP | WS_BORDER, 0, false};
        case zlGridDialogFrame: return BorderStyle{WS_POPUP | WS_DLGFRAME, WS_EX_WINDOWEDGE, false};
        case zlGridSunken: return BorderStyle{WS_POPUP, WS_EX_CLIENTEDGE, false};
        case zlGridFrameSunken: return BorderStyle{WS_POPUP | WS_DLGFRAME, WS_EX_CLIENTEDGE, false};
        case zlGridFrameStatic: return BorderStyle{WS_POPUP | WS_DLGFRAME, WS_EX_STATICEDGE, false};
        case zlGridTitled: return BorderStyle{WS_OVERLAPPED, 0, true};
        case zlGridWindow: return BorderStyle{WS_OVERLAPPEDWINDOW, 0, true};
        default: return std::nullopt;
    }
}

// Rows that stand wholly inside the client area, counted as the cells will be
// placed: row k at k times a cell's measured height, one cell high. Counting
// stops past `limit`.
std::int32_t rowsInClient(HWND h, std::int32_t fontSize, std::int32_t step, std::int32_t limit) {
    RECT client;
    if (!GetClientRect(h, &client)) return 0;
    std::int32_t heightPx = units::toPixels(h, 0, 0, 0, fontSize).bottom;
    if (fontSize <= 0) return 0;
    if (heightPx <= 0 || step <= 0) {
        // Rows too thin to place one below the other: as many as the units hold.
        RECT thousand = units::toPixels(h, 0, 0, 1000, 1000);
        return std::min(rowsThatFit(units::fromPixels(client.bottom, thousand.bottom), fontSize), limit);
    }
    std::int32_t rows = 0;
    while (rows < limit) {
        std::int64_t y = static_cast<std::int64_t>(rows) * step;
        if (y > 0x7FFFFFFF) break;
        std::int32_t top = units::toPixels(h, 0, static_cast<std::int32_t>(y), 0, 0).top;
        if (static_cast<std::int64_t>(top) + heightPx > client.bottom) break;
        ++rows;
    }
    return rows;
}

}  // namespace

Handle createGrid(const ListViewDef& def) {
    ListViewDef g = def;
    // What loading and scrolling keep starts afresh: a record reused from another
    // grid, or holding garbage, would otherwise send the first scroll to a wild
    // array address or a slot that is not this grid's.
    g.Rows = g.TotalRows = g.TopIndex = g.RsSlot = g.ArrRef = g.ArrLastCol = g.ArrLastRow = 0;
    // A VB fixed-length string arrives padded with spaces: the face is trimmed.
    std::string face(trimSpaces(field(g.FontName)));
    if (face.empty()) face = "Arial";
    setField(g.FontName, face);
    if (g.FontSize == 0) g.FontSize = 8;
    // The same padding in the two lists: VB's "" arrives as spaces and still means
    // equal widths.
    setField(g.ColWidths, std::string(trimSpaces(field(g.ColWidths))));
    setField(g.ColLines, std::string(trimSpaces(field(g.ColLines))));
    auto border = borderStyle(g.Border);
    if (!border) return vb::refused(Handle{0});
    DWORD vs = g.VScrollBar != 0 ? WS_VSCROLL : 0;
    HWND owner = g.hParent != 0 ? vb::window(g.hParent) : GetDesktopWindow();
    if (g.hParent == 0) g.hParent = vb::longPtr(owner);

    units::DialogSpec form;
    form.style = border->style | vs | ((g.Left == -1 || g.Top == -1) ? DS_CENTER : 0);
    form.exStyle = border->exStyle;
    form.x = g.Left;
    form.y = g.Top;
    form.cx = g.Width;
    form.cy = g.Height;
    if (border->titled) {
        std::string_view caption = field(g.Caption);
        while (!caption.empty() && caption.back() == ' ') caption.remove_suffix(1);  // VB's padding
        form.title = units::widen(caption);
    }
    form.pointSize = static_cast<std::uint16_t>(g.FontSize & 0xFF);
    form.face = units::widen(face.substr(0, activeCodePage().cut(face, 31)));
    HWND h = units::createDialog(form, owner, gridProc, 0);
    if (!h) return vb::becauseLast(Handle{0});
    Handle hGrid = vb::longPtr(h);
    g.hGrid = hGrid;

    // A layout that cannot be held (more windows than the bound, an absurd Cols)
    // leaves neither the window nor any of its cells behind: the caller gets 0.
    // The window is still hidden, so nothing was shown.
    try {
        units::Size size = units::measure(h, h);
        RECT thousand = units::toPixels(h, 0, 0, 1000, 1000);
        // Every row is as high as a cell measures, so row k + 1 stands at k times that.
        std::int32_t step = units::fromPixels(units::toPixels(h, 0, 0, 0, g.FontSize).bottom, thousand.bottom);
        std::int32_t rows = rowsInClient(h, g.FontSize, step, static_cast<std::int32_t>(kMaxWindows) + 1);
        if (windowCount(rows, g.Cols, g.VLines != 0, g.HLines != 0) > kMaxWindows) {
            DestroyWindow(h);
            vb::fpuReset();
            return vb::refused(Handle{0});  // more cells than a grid can hold
        }
        std::vector<Span> spans = columnSpans(g.Cols, field(g.ColWidths), g.Width, size.width);
        auto& cells = tables().cells;
        std::int32_t id = 0;
        bool full = false;
        for (std::int32_t k = 1; k <= rows && !full; ++k) {
            std::int32_t y = static_cast<std::int32_t>(static_cast<std::int64_t>(k - 1) * step);
            for (std::size_t l = 0; l < spans.size(); ++l) {
                ListViewCell c{};
                c.hGrid = hGrid;
                c.CtlId = ++id;
                c.Col = static_cast<std::int32_t>(l) + 1;
                c.Row = k;
                c.Align = 1;
                c.ForeColor = g.ForeColor;
                c.BackColor = g.BackColor;
                c.Y = y;
                c.X = spans[l].x;
                c.Width = spans[l].width;
                c.Height = g.FontSize;
                if (!makeCell(h, c, "", SS_NOTIFY)) {
                    full = true;  // out of windows: the cells made so far are the grid
                    break;
                }
                cells.push_back(c);
            }
        }
        g.Rows = rows;
        tables().grids.push_back(g);
    } catch (...) {
        std::erase_if(tables().cells, [&](const ListViewCell& c) { return c.hGrid == hGrid; });
        DestroyWindow(h);
        throw;
    }
    auto& s = state();
    s.selections[hGrid] = Selection{};  // a handle may come back after its grid was closed
    s.keyGrid = hGrid;
    DRAWCOLUMNLINES(tables().grids.back());
    DRAWROWLINES(tables().grids.back());
    if (g.AsChild != 0) {
        // Made a child before it is first shown: a top-level window shown and then
        // reparented is hidden on the way, and Wine waits for a window manager to
        // confirm each such change (2 s under a bare X server).
        SetParent(h, owner);
        SetWindowPos(h, nullptr, g.Left, g.Top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(h, SW_SHOW);
    SetTimer(h, 0, 100, gridTick);
    vb::fpuReset();
    return hGrid;
}

void clearGrid(Handle hGrid, std::uint8_t mode) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g || mode < zlClearTexts || mode > zlClearColors) return vb::refused();
    HWND grid = vb::window(hGrid);
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != hGrid) continue;
        HWND w = item(grid, c.CtlId);
        if (mode != zlClearColors) SetWindowTextA(w, "");
        if (mode != zlClearTexts) setColours(w, grid, c.CtlId, g->ForeColor, g->BackColor, true);
    }
}

void setCell(const ListViewCell& cell, std::int32_t row, std::int32_t col) {
    auto& t = tables();
    std::size_t pos = t.findCell(cell.hGrid, row, col);
    if (!pos) return vb::refused();  // no such grid, or no such cell in it
    DWORD style = cellStyle(cell.Align, cell.Style);
    mergeCell(t.cellAt(pos), cell, activeCodePage());
    ListViewCell stored = t.cellAt(pos);
    HWND grid = vb::window(stored.hGrid);
    if (HWND old = item(grid, stored.CtlId)) {
        forget(old);
        DestroyWindow(old);
    }
    RedrawWindow(grid, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
    std::string text(field(stored.Text));
    if (HWND w = makeCell(grid, stored, text.c_str(), style))
        SetWindowPos(w, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    drawLines(stored.hGrid);
    vb::fpuReset();
}

void setRow(const ListViewCell& cell, std::int32_t row) {
    std::vector<std::int32_t> cols;
    for (const ListViewCell& c : tables().cells)
        if (c.hGrid == cell.hGrid && c.Row == row) cols.push_back(c.Col);
    if (cols.empty()) vb::refused();
    for (std::int32_t col : cols) setCell(cell, row, col);
}

void setColumn(const ListViewCell& cell, std::int32_t col) {
    std::vector<std::int32_t> rows;
    for (const ListViewCell& c : tables().cells)
        if (c.hGrid == cell.hGrid && c.Col == col) rows.push_back(c.Row);
    if (rows.empty()) vb::refused();
    for (std::int32_t row : rows) setCell(cell, row, col);
}

void getCell(ListViewCell& cell, std::int32_t row, std::int32_t col) {
    vb::refused();  // until the cell is found
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != cell.hGrid || c.Row != row || c.Col != col) continue;
        vb::because(0);
        cell.CtlId = c.CtlId;
        cell.Col = c.Col;
        cell.Row = c.Row;
        cell.ForeColor = c.ForeColor;
        cell.BackColor = c.BackColor;
        cell.Style = c.Style;
        cell.Y = c.Y;
        cell.X = c.X;
        cell.Width = c.Width;
        cell.Height = c.Height;
        cell.Align = c.Align;
        std::memcpy(cell.Text, c.Text, sizeof cell.Text);
    }
}

void deleteGrid(Handle hGrid) {
    // Only a grid is ever destroyed: a handle that names none leaves windows and tables alone.
    if (!tables().findGrid(hGrid)) return vb::refused();
    HWND h = vb::window(hGrid);
    if (HWND owner = GetWindow(h, GW_OWNER)) EnableWindow(owner, TRUE);
    auto& s = state();
    if (s.editor && GetParent(s.editor) == h) s.editor = nullptr;  // goes with the grid
    DestroyWindow(h);
    tables().removeGrid(hGrid);
    s.selections.erase(hGrid);
    if (s.keyGrid == hGrid) s.keyGrid = 0;
    vb::fpuReset();
}

void editCell(Handle hGrid, std::int32_t row, std::int32_t col, std::int32_t useWindowText) {
    auto& t = tables();
    std::size_t pos = t.findCell(hGrid, row, col);
    if (!pos) return vb::refused();
    auto& s = state();
    // One editor at a time: an open one is dropped, uncommitted, for the new one.
    closeEditor();
    ListViewCell c = t.cellAt(pos);
    s.EditCell = pos;
    s.editGrid = hGrid;
    s.editId = c.CtlId;
    HWND grid = vb::window(hGrid);
    HWND cellWindow = item(grid, c.CtlId);
    std::string current = windowText(cellWindow);
    int id = static_cast<int>(t.cells.size()) + 1;
    std::int32_t height = (cellWindow ? units::measure(grid, cellWindow).height : 0) + 2;
    std::string stored(field(c.Text));
    // ES_AUTOVSCROLL: an edit one line high takes the Enter that commits it; without
    // it the line break would be refused and never reach the committed text. The
    // thin border tells the editor from the cells around it.
    HWND edit = makeChild("EDIT", grid, id, stored.c_str(), units::toPixels(grid, c.X - 2, c.Y - 1, c.Width, height),
                          WS_TABSTOP | ES_WANTRETURN | ES_MULTILINE | ES_AUTOVSCROLL | WS_BORDER);
    if (!edit) vb::becauseLast();
    if (edit) SetWindowPos(edit, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    s.editor = edit;
    setAction(hGrid, zlGridEditStart, 0);
    if (edit && useWindowText != 0) SetWindowTextA(edit, current.c_str());
    if (edit) SetFocus(edit);
    vb::fpuReset();
}

}  // namespace zl::grid
