// The grid's events: clicks and double clicks on cells, the edit's
// notifications, the scroll bar, and the keys read on the grid's timer.
#include "ui/gridevents_win.hpp"

#include <algorithm>
#include <string>

#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/grid_win.hpp"
#include "ui/gridlayout.hpp"
#include "ui/gridrecords_win.hpp"
#include "ui/gridwindows_win.hpp"

namespace zl::grid {

namespace {

constexpr UINT kDestroyEdit = WM_APP + 0x5A1;  // an edit closes after its own notification

const Selection* findSelection(Handle hGrid) {
    auto& all = state().selections;
    auto it = all.find(hGrid);
    return it == all.end() ? nullptr : &it->second;
}

bool keyDown(int vk) { return GetAsyncKeyState(vk) != 0; }

void restoreColours(HWND grid, const ListViewCell& c, const ListViewDef& g) {
    setColours(item(grid, c.CtlId), grid, c.CtlId, g.ForeColor, c.BackColor, true);
}

void selectColours(HWND grid, const ListViewCell& c, const ListViewDef& g) {
    if (g.SelColor != 0)
        setColours(item(grid, c.CtlId), grid, c.CtlId, g.ForeColor, g.SelColor, true);
    else
        setColours(item(grid, c.CtlId), grid, c.CtlId, c.BackColor, g.ForeColor, true);
}

void rebuildRowTexts(Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    Selection& sel = selection(hGrid);
    sel.RowTexts.assign(static_cast<std::size_t>(std::max(g->Cols, 0)) + 1, std::string());
    HWND grid = vb::window(hGrid);
    std::size_t k = 0;
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != hGrid || c.Row != sel.SelRow) continue;
        if (k == sel.RowTexts.size()) sel.RowTexts.emplace_back();
        sel.RowTexts[k++] = windowText(item(grid, c.CtlId));
    }
}

// Each grid restores and colours only its own rows: a selection in one grid
// never touches another.
void onClick(HWND h, Handle hGrid, int id) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    state().keyGrid = hGrid;
    Selection& sel = selection(hGrid);
    std::int32_t old = sel.SelRow, r = 0;
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != hGrid) continue;
        if (c.CtlId == id) {
            r = c.Row;
            if (r == 1 && g->HeaderRow != 0) return;  // header cells take no clicks
        }
        if (c.Row == old) restoreColours(h, c, *g);
    }
    sel.SelRow = r;
    for (const ListViewCell& c : tables().cells)
        if (c.hGrid == hGrid && c.Row == r) selectColours(h, c, *g);
    setAction(hGrid, zlGridClick, r);
    if (r == 0) return;
    rebuildRowTexts(hGrid);
    drawLines(hGrid);
}

void onCellCommand(HWND h, Handle hGrid, int id, int notification) {
    if (notification == STN_DBLCLK) {
        std::size_t pos = tables().findCellById(hGrid, id);
        if (pos) {
            ListViewCell c = tables().cellAt(pos);
            state().keyGrid = hGrid;
            setAction(hGrid, zlGridDoubleClick, c.Row);
            editCell(hGrid, c.Row, c.Col, 1);
            return;
        }
    }
    onClick(h, hGrid, id);
}

bool editorOpen() {
    HWND e = state().editor;
    return e && IsWindow(e) && IsWindowVisible(e);
}

// Zero bytes after each edit text handed out by address: a cell holds at most 255.
constexpr std::size_t kPeekRoom = 256;

void onEditChange(HWND h, Handle, HWND edit) {
    auto& s = state();
    s.changeText = windowText(edit);
    s.action.Code = zlGridEditChange;
    s.changeCopy = s.changeText + std::string(kPeekRoom, '\0');
    s.action.Value = vb::longPtr(s.changeCopy.c_str());
    if (!keyDown(VK_RETURN)) return;
    s.commitText = windowText(edit);
    // Destroyed once its own notification has returned: the edit is still inside it.
    ShowWindow(edit, SW_HIDE);
    SetWindowLongPtrA(edit, GWLP_ID, 0);
    PostMessageA(h, kDestroyEdit, 0, reinterpret_cast<LPARAM>(edit));
    if (s.editor == edit) s.editor = nullptr;
    // This Enter is the commit's: the timer does not report it as an Enter of its own.
    s.enterTaken = true;
    auto& t = tables();
    std::size_t pos = s.EditCell;
    if (pos == 0 || pos > t.cells.size() || t.cellAt(pos).hGrid != s.editGrid || t.cellAt(pos).CtlId != s.editId)
        pos = t.findCellById(s.editGrid, s.editId);
    if (pos) {
        ListViewCell& c = t.cellAt(pos);
        setField(c.Text, s.commitText, activeCodePage());
        std::string shown = " " + s.commitText;
        SetWindowTextA(item(vb::window(c.hGrid), c.CtlId), shown.c_str());
    }
    s.action.Code = zlGridEditCommit;
    s.commitCopy = s.commitText + std::string(kPeekRoom, '\0');
    s.action.Value = vb::longPtr(s.commitCopy.c_str());
}

void onScroll(HWND h, Handle hGrid, WPARAM wp) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    // The first row stays on the data: 0 up to the last row's index.
    std::int32_t last = lastDataRow(*g);
    std::int32_t t = clampTop(g->TopIndex, last);
    std::int32_t code = LOWORD(wp);
    if (code == EndScroll) {
        if (refillsFromRecords(*g))
            RECORDSETREFILL(g->RsSlot, t, hGrid);
        else if (g->ArrLastRow != 0)
            ARRAYREFILL(*g, t);
    } else {
        DataArea area = dataArea(g->Cols, g->Rows, g->HeaderRow != 0);
        ScrollMove m = scrollMove(code, t, area.rows, g->TotalRows, last, HIWORD(wp));
        if (m.code != 0) {
            t = m.top;
            state().action.Code = m.code;
            state().action.Value = t;
        }
    }
    g = tables().findGrid(hGrid);
    if (!g) return;
    g->TopIndex = t;
    state().ScrollPos = scrollPercent(t, g->TotalRows);
    SetScrollPos(h, SB_VERT, state().ScrollPos, TRUE);
}

void scroll(HWND h, int code) { SendMessageA(h, WM_VSCROLL, MAKEWPARAM(code, 0), 0); }

void clickRow(HWND h, Handle hGrid, std::int32_t row) {
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid == hGrid && c.Row == row) {
            SendMessageA(item(h, c.CtlId), WM_LBUTTONDOWN, 0, 0);
            return;
        }
    }
}

// Keys belong to the grid the user is in: the one created, clicked or focused
// last, while the window it stands in is the active one (a grid made a child
// keeps its popup style, so it or a sibling grid may be active itself: the
// window that counts is the top-level one they share) and no editor is taking
// the keys.
bool readsKeys(HWND h, Handle hGrid) {
    if (state().keyGrid != hGrid || editorOpen()) return false;
    HWND front = GetForegroundWindow();
    return front && GetAncestor(front, GA_ROOT) == GetAncestor(h, GA_ROOT);
}

// With Shift, Down and Up move the selection by a row: a click on that row.
struct SelectKey {
    int vk;
    std::int32_t step, code;
};
constexpr SelectKey kSelectKeys[] = {{VK_DOWN, 1, zlGridShiftDown}, {VK_UP, -1, zlGridShiftUp}};

// Keys that move the first row by a line or a page and refill. A key pressed
// while the first row already stands at its end ends the tick: no later key is read.
struct ScrollKey {
    int vk;
    std::int32_t code;
    bool towardEnd;
};
constexpr ScrollKey kScrollKeys[] = {
    {VK_DOWN, LineDown, true}, {VK_UP, LineUp, false}, {VK_NEXT, PageDown, true}, {VK_PRIOR, PageUp, false}};

void onTimer(HWND h, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    auto& s = state();
    if (s.enterTaken && !keyDown(VK_RETURN)) s.enterTaken = false;
    if (!readsKeys(h, hGrid)) return;
    const std::int32_t t = g->TopIndex, last = lastDataRow(*g);
    const std::int32_t page = dataArea(g->Cols, g->Rows, g->HeaderRow != 0).rows;
    Selection& sel = selection(hGrid);
    if (keyDown(VK_RBUTTON)) setAction(hGrid, zlGridRightButton, sel.SelRow);
    if (keyDown(VK_SHIFT)) {
        for (const SelectKey& k : kSelectKeys) {
            if (!keyDown(k.vk)) continue;
            clickRow(h, hGrid, sel.SelRow + k.step);
            s.action.Code = k.code;
            s.action.Value = sel.SelRow + k.step;  // SelRow as the click has left it
        }
        return;
    }
    for (const ScrollKey& k : kScrollKeys) {
        if (!keyDown(k.vk)) continue;
        if (k.towardEnd ? t >= last : t <= 0) return;
        scroll(h, k.code);
        scroll(h, EndScroll);
    }
    if (keyDown(VK_END)) {
        if ((g = tables().findGrid(hGrid))) g->TopIndex = endTop(lastDataRow(*g), page);
        scroll(h, EndScroll);
        if ((g = tables().findGrid(hGrid))) setAction(hGrid, zlGridEnd, g->TotalRows);
    }
    if (keyDown(VK_HOME)) {
        if ((g = tables().findGrid(hGrid))) g->TopIndex = 0;
        scroll(h, EndScroll);
        setAction(hGrid, zlGridHome, 1);
    }
    if (keyDown(VK_RETURN) && !s.enterTaken) {
        std::int32_t row = selection(hGrid).SelRow;
        setAction(hGrid, zlGridEnter, row);
        if (row != 0) rebuildRowTexts(hGrid);
    }
}

}  // namespace

Interaction& state() {
    static Interaction s;
    return s;
}

Selection& selection(Handle hGrid) { return state().selections[hGrid]; }

void setAction(Handle h, std::int32_t code, Handle value) {
    ListViewAction& a = state().action;
    a.hGrid = h;
    a.Code = code;
    a.Value = value;
}

void closeEditor() {
    auto& s = state();
    if (s.editor && IsWindow(s.editor)) DestroyWindow(s.editor);
    s.editor = nullptr;
}

INT_PTR CALLBACK gridProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    Handle hGrid = vb::longPtr(h);
    ListViewDef* g = tables().findGrid(hGrid);
    if (g) state().action.hGrid = hGrid;
    switch (msg) {
        case WM_INITDIALOG: return TRUE;
        case WM_CTLCOLORSTATIC: {
            auto& c = children().byWindow;
            auto it = c.find(reinterpret_cast<HWND>(lp));
            if (it == c.end()) return FALSE;
            return answerColours(h, reinterpret_cast<HDC>(wp), it->second.fore, it->second.back);
        }
        case WM_CTLCOLORDLG:
            if (!g) return FALSE;
            return answerColours(h, reinterpret_cast<HDC>(wp), g->ForeColor, g->BackColor);
        case WM_CLOSE:
            // The close box of style 8 closes the window (its records stay until
            // ZLDELLISTVIEW); left to the dialog manager it would arrive as a
            // click on cell 2, the IDCANCEL identifier.
            DestroyWindow(h);
            return TRUE;
        case WM_NCDESTROY: forgetGrid(h); return FALSE;
        case kDestroyEdit: {
            HWND edit = reinterpret_cast<HWND>(lp);
            if (GetParent(edit) == h) DestroyWindow(edit);
            return TRUE;
        }
    }
    if (!g) return FALSE;
    switch (msg) {
        case WM_VSCROLL: onScroll(h, hGrid, wp); return TRUE;
        case WM_TIMER: onTimer(h, hGrid); return TRUE;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
            state().keyGrid = hGrid;  // a click on the grid's ground, frame or bar: the user is here
            return FALSE;
        case WM_COMMAND: {
            int code = HIWORD(wp);
            if (code == STN_CLICKED || code == STN_DBLCLK) {
                onCellCommand(h, hGrid, LOWORD(wp), code);
                return TRUE;
            }
            if (code == EN_CHANGE) {
                onEditChange(h, hGrid, reinterpret_cast<HWND>(lp));
                return TRUE;
            }
            return FALSE;
        }
    }
    return FALSE;
}

void CALLBACK gridTick(HWND h, UINT, UINT_PTR, DWORD) { SendMessageA(h, WM_TIMER, 0, 0); }

ListViewAction lastAction() { return state().action; }

void selectedTexts(SAFEARRAY** texts, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    const Selection* sel = findSelection(hGrid);
    if (!g || !sel) return vb::refused();
    if (sel->SelRow == 0) return;  // nothing selected: nothing to give
    vb::ArrayView view = vb::array<BSTR>(texts);
    if (!view) return vb::refused();
    // k runs 0 to Cols, limited to what the array holds and what the row has.
    std::int64_t first = std::max<std::int64_t>(0, view.lower());
    std::int64_t last = std::min<std::int64_t>({g->Cols, view.upper(), static_cast<std::int64_t>(sel->RowTexts.size()) - 1});
    for (std::int64_t k = first; k <= last; ++k) view.storeText(k, sel->RowTexts[static_cast<std::size_t>(k)]);
}

void focusGrid(Handle hGrid) {
    if (!tables().findGrid(hGrid)) return vb::refused();
    state().keyGrid = hGrid;
    SetFocus(item(vb::window(hGrid), 1));
}

}  // namespace zl::grid
