// The grid list view on real windows. The grid window is a modeless dialog
// from an in-memory template; its cells and lines are STATIC children whose
// colours are answered through WM_CTLCOLORSTATIC.
#include "ui/grid_win.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/vb.hpp"
#include "ui/gridcell_win.hpp"
#include "ui/gridfields.hpp"
#include "ui/gridlayout.hpp"
#include "ui/units_win.hpp"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zl::grid {

namespace {

// ---- handles and state ---------------------------------------------------------


constexpr int kColumnLineBase = 50000;
constexpr int kRowLineBase = 55000;
constexpr UINT kDestroyEdit = WM_APP + 0x5A1;  // an edit closes after its own notification

// What each grid keeps of its own: the selected row and the texts it showed.
struct Selection {
    std::int32_t SelRow = 0;
    std::vector<std::string> RowTexts;
};

// The interaction state: one action record and one editor for the library, a
// selection per grid.
struct Interaction {
    ListViewAction action{};
    std::unordered_map<Handle, Selection> selections;  // by hGrid
    Handle keyGrid = 0;  // the grid the user is in: created, clicked or focused last
    std::size_t EditCell = 0;  // cell-table position of the cell being edited
    Handle editGrid = 0;  // that cell's keys, in case the table moved meanwhile
    std::int32_t editId = 0;
    HWND editor = nullptr;
    bool enterTaken = false;  // the Enter that committed an edit, until it is let go
    std::int32_t ScrollPos = 0;
    std::string changeText, commitText;  // what the Value of codes 20 and 19 points at
};

Interaction& state() {
    static Interaction s;
    return s;
}

Selection& selection(Handle hGrid) { return state().selections[hGrid]; }

const Selection* findSelection(Handle hGrid) {
    auto& all = state().selections;
    auto it = all.find(hGrid);
    return it == all.end() ? nullptr : &it->second;
}

void setAction(Handle h, std::int32_t code, Handle value) {
    ListViewAction& a = state().action;
    a.hGrid = h;
    a.Code = code;
    a.Value = value;
}

// Colours of one child window: what WM_CTLCOLORSTATIC answers for it. The same
// map finds a cell's window by its identifier without walking the children.
struct Child {
    HWND grid;
    int id;
    std::int32_t fore, back;
};

struct Children {
    std::unordered_map<HWND, Child> byWindow;
    std::unordered_map<std::uint64_t, HWND> byId;
    static std::uint64_t key(HWND grid, int id) {
        return (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(grid)) << 32) | static_cast<std::uint32_t>(id);
    }
};

Children& children() {
    static Children c;
    return c;
}

void remember(HWND grid, int id, HWND w, std::int32_t fore, std::int32_t back) {
    auto& c = children();
    c.byWindow[w] = {grid, id, fore, back};
    c.byId[Children::key(grid, id)] = w;
}

void forget(HWND w) {
    auto& c = children();
    auto it = c.byWindow.find(w);
    if (it == c.byWindow.end()) return;
    auto k = c.byId.find(Children::key(it->second.grid, it->second.id));
    if (k != c.byId.end() && k->second == w) c.byId.erase(k);
    c.byWindow.erase(it);
}

void forgetGrid(HWND grid) {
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
        if (GetWindowLongPtrA(w, GWLP_ID) == id && GetParent(w) == grid) return w;
    }
    return GetDlgItem(grid, id);
}

void setColours(HWND w, HWND grid, int id, std::int32_t fore, std::int32_t back, bool redraw) {
    if (!w) return;
    auto& c = children();
    auto it = c.byWindow.find(w);
    if (it == c.byWindow.end())
        remember(grid, id, w, fore, back);
    else
        it->second.fore = fore, it->second.back = back;
    if (redraw) RedrawWindow(w, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE);
}

HBRUSH solidBrush(std::int32_t colour) {
    static std::unordered_map<std::uint32_t, HBRUSH> brushes;  // one per colour, kept for the process
    std::uint32_t rgb = static_cast<std::uint32_t>(colour) & 0xFFFFFF;
    auto it = brushes.find(rgb);
    if (it != brushes.end()) return it->second;
    HBRUSH b = CreateSolidBrush(rgb);
    if (b) brushes[rgb] = b;
    return b;
}

// Text colour: negative = the system's. Background: -2 = transparent, other
// negative = the system's.
INT_PTR answerColours(HDC dc, std::int32_t fore, std::int32_t back) {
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
    return reinterpret_cast<INT_PTR>(solidBrush(back));
}

std::string windowText(HWND w) {
    if (!w) return {};
    int n = GetWindowTextLengthA(w);
    if (n <= 0) return {};
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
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

// Writes loaded texts into cell windows and into their records as well, so the
// record holds what the cell shows (colouring a cell rebuilds its window from
// the record). A grid's cells stand together in the table in identifier order,
// so a cell is found from the grid's first one.
class CellWriter {
public:
    explicit CellWriter(Handle hGrid) : hGrid_(hGrid), grid_(vb::window(hGrid)) {
        first_ = tables().findCellById(hGrid, 1);
    }
    void write(int id, const std::string& text) {
        if (ListViewCell* c = cell(id)) setField(c->Text, text);
        SetWindowTextA(item(grid_, id), text.c_str());
    }

private:
    ListViewCell* cell(int id) {
        auto& cells = tables().cells;
        std::size_t p = first_ + static_cast<std::size_t>(id) - 1;
        if (first_ && id >= 1 && p <= cells.size() && cells[p - 1].hGrid == hGrid_ && cells[p - 1].CtlId == id)
            return &cells[p - 1];
        std::size_t q = tables().findCellById(hGrid_, id);
        return q ? &cells[q - 1] : nullptr;
    }
    Handle hGrid_;
    HWND grid_;
    std::size_t first_ = 0;
};

// ---- lines -------------------------------------------------------------------

HWND lineWindow(HWND grid, int id, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    HWND line = item(grid, id);
    if (line) return line;
    line = makeChild("STATIC", grid, id, "", units::toPixels(grid, x, y, w, h), 0);
    if (line) SetWindowPos(line, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return line;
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
        HWND line = lineWindow(grid, id, 0, static_cast<std::int32_t>(static_cast<std::int64_t>(g.FontSize) * i),
                               size.width, 1);
        if (!line) break;
        setColours(line, grid, id, g.HLineColor, g.HLineColor, true);
    }
}

void drawLines(Handle hGrid) {
    if (ListViewDef* g = tables().findGrid(hGrid)) DRAWCOLUMNLINES(*g);
    if (ListViewDef* g = tables().findGrid(hGrid)) DRAWROWLINES(*g);
}

// ---- loading -------------------------------------------------------------------

// A VARIANT that is cleared before every use and at the end.
struct Var {
    VARIANT v;
    Var() { VariantInit(&v); }
    ~Var() { VariantClear(&v); }
    Var(const Var&) = delete;
    Var& operator=(const Var&) = delete;
    VARIANT* reset() {
        VariantClear(&v);
        VariantInit(&v);
        return &v;
    }
};

IDispatch* dispatchOf(const VARIANT* v, int depth = 0) {
    if (!v) return nullptr;
    IUnknown* u = nullptr;
    switch (v->vt) {
        case VT_DISPATCH: u = v->pdispVal; break;
        case VT_UNKNOWN: u = v->punkVal; break;
        case VT_DISPATCH | VT_BYREF: u = v->ppdispVal ? *v->ppdispVal : nullptr; break;
        case VT_UNKNOWN | VT_BYREF: u = v->ppunkVal ? *v->ppunkVal : nullptr; break;
        case VT_VARIANT | VT_BYREF: return depth == 0 ? dispatchOf(v->pvarVal, 1) : nullptr;
        default: return nullptr;
    }
    IDispatch* d = nullptr;
    if (!u || FAILED(u->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&d)))) return nullptr;
    return d;
}

// The recordset slots (clones kept for scrolling, with the number of records
// each had when loaded) and the working recordset; kept for the life of the
// process and never released at unload.
struct Slot {
    IDispatch* clone = nullptr;  // a plain pointer: nothing is released at unload
    std::int32_t records = 0;
};

std::vector<Slot>& slots() {
    static std::vector<Slot> s;
    return s;
}

IDispatch*& working() {
    static IDispatch* w = nullptr;
    return w;
}

void pointWorkingAt(IDispatch* d) {
    if (d) d->AddRef();
    if (working()) working()->Release();
    working() = d;
}

// A late-bound call by name; the result (if any) was cleared by the caller.
HRESULT call(IDispatch* d, const wchar_t* name, WORD kind, VARIANT* args, UINT count, VARIANT* result) {
    if (!d) return E_POINTER;
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    HRESULT hr = d->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr)) return hr;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS p{args, nullptr, count, 0};
    if (kind == DISPATCH_PROPERTYPUT) {
        p.rgdispidNamedArgs = &named;
        p.cNamedArgs = 1;
    }
    hr = d->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, kind, &p, result, nullptr, nullptr);
    vb::fpuReset();
    return hr;
}

double asDouble(const VARIANT& v) {
    VARIANT r;
    VariantInit(&r);
    double d = 0;
    if (SUCCEEDED(VariantChangeType(&r, const_cast<VARIANT*>(&v), 0, VT_R8))) d = r.dblVal;
    VariantClear(&r);
    return d;
}

std::string asAnsi(const VARIANT& v) {
    VARIANT r;
    VariantInit(&r);
    std::string out;
    if (SUCCEEDED(VariantChangeType(&r, const_cast<VARIANT*>(&v), 0, VT_BSTR)) && r.bstrVal) {
        int wn = static_cast<int>(SysStringLen(r.bstrVal));
        int n = WideCharToMultiByte(CP_ACP, 0, r.bstrVal, wn, nullptr, 0, nullptr, nullptr);
        if (n > 0) {
            out.resize(static_cast<std::size_t>(n));
            WideCharToMultiByte(CP_ACP, 0, r.bstrVal, wn, out.data(), n, nullptr, nullptr);
        }
    }
    VariantClear(&r);
    return out;
}

std::string asDate(const VARIANT& v) {
    VARIANT r;
    VariantInit(&r);
    double date = 0;
    if (SUCCEEDED(VariantChangeType(&r, const_cast<VARIANT*>(&v), 0, VT_DATE))) date = r.date;
    VariantClear(&r);
    SYSTEMTIME t{};
    VariantTimeToSystemTime(date, &t);
    return dateText(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// The text of field f of the working recordset's current record; nothing when
// the field's type keeps the cell's text.
std::optional<std::string> fieldText(int f) {
    Var index, fieldObject, type, value;
    VARIANT* i = index.reset();
    i->vt = VT_R8;
    i->dblVal = f;
    call(working(), L"FIELDS", DISPATCH_PROPERTYGET, i, 1, fieldObject.reset());
    IDispatch* fieldDisp = dispatchOf(&fieldObject.v);
    call(fieldDisp, L"TYPE", DISPATCH_PROPERTYGET, nullptr, 0, type.reset());
    FieldKind kind = fieldKind(static_cast<std::int32_t>(asDouble(type.v)));
    std::optional<std::string> text;
    if (kind == FieldKind::Null) {
        text = std::string(kNullText);
    } else if (kind != FieldKind::Keep) {
        call(fieldDisp, L"VALUE", DISPATCH_PROPERTYGET, nullptr, 0, value.reset());
        switch (kind) {
            case FieldKind::Boolean: text = booleanText(asDouble(value.v) != 0); break;
            case FieldKind::Number: text = numberText(asDouble(value.v)); break;
            case FieldKind::Date: text = asDate(value.v); break;
            default: text = plainText(asAnsi(value.v)); break;
        }
    }
    if (fieldDisp) fieldDisp->Release();
    return text;
}

std::size_t cellCount(Handle hGrid) {
    const auto& cells = tables().cells;
    return static_cast<std::size_t>(std::count_if(cells.begin(), cells.end(), [&](const ListViewCell& c) { return c.hGrid == hGrid; }));
}

// The data rows from record `top` on, the working recordset standing on it: one
// MOVENEXT per row while a next record exists. Rows past the last record are
// emptied; the recordset is never moved past it.
void fillFromRecords(Handle hGrid, std::int32_t top, std::int32_t records) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    DataArea area = dataArea(g->Cols, g->Rows, g->HeaderRow != 0);
    std::int32_t cols = g->Cols;
    std::int64_t lastId = static_cast<std::int64_t>(cellCount(hGrid));
    CellWriter out(hGrid);
    std::int64_t k = 0;
    for (std::int32_t r = 0; r < area.rows; ++r) {
        if (area.firstId + k >= lastId && cols > 0) break;  // no data cells left to write
        std::int64_t record = static_cast<std::int64_t>(top) + r;
        bool past = record >= records;
        for (std::int32_t f = 0; f < cols; ++f) {
            ++k;
            int id = static_cast<int>(area.firstId + k);
            if (past)
                out.write(id, std::string());
            else if (auto text = fieldText(f))
                out.write(id, *text);
        }
        if (!past && record + 1 < records) call(working(), L"MOVENEXT", DISPATCH_METHOD, nullptr, 0, nullptr);
    }
}

bool slotExists(std::int32_t slot) { return slot > 0 && static_cast<std::size_t>(slot) <= slots().size(); }

Slot* slotOf(std::int32_t slot) { return slotExists(slot) ? &slots()[static_cast<std::size_t>(slot) - 1] : nullptr; }

void RECORDSETREFILL(std::int32_t slot, std::int32_t top, Handle hGrid) {
    Slot* s = slotOf(slot);
    if (!s) return;
    std::int32_t records = s->records;
    pointWorkingAt(s->clone);
    if (top >= 0 && top < records) {
        Var position;
        VARIANT* p = position.reset();
        p->vt = VT_I4;
        p->lVal = top;
        call(working(), L"ABSOLUTEPOSITION", DISPATCH_PROPERTYPUT, p, 1, nullptr);
    }
    fillFromRecords(hGrid, top, records);
    drawLines(hGrid);
}

// The refill reads the recordset when the grid has one with rows, else the array.
bool refillsFromRecords(const ListViewDef& g) { return g.RsSlot > 0 && g.TotalRows > 0 && slotExists(g.RsSlot); }

// The index of the last data row of what the grid shows (-1 when none).
std::int32_t lastDataRow(const ListViewDef& g) {
    if (refillsFromRecords(g)) return slotOf(g.RsSlot)->records - 1;
    return g.ArrLastRow;
}

// Element (col, row) of a caller's String array, counted from its lower bounds
// with the first subscript fastest; outside the array it reads as empty.
class StringGrid {
public:
    explicit StringGrid(SAFEARRAY* sa) : sa_(sa), view_(vb::array<BSTR>(&sa_)) {
        if (!view_) return;
        n1_ = static_cast<std::int64_t>(vb::ARRUBOUND(&sa_, 1)) - vb::ARRLBOUND(&sa_, 1) + 1;
    }
    std::string_view at(std::int32_t col, std::int32_t row) const {
        if (!view_ || col < 0 || row < 0 || col >= n1_) return {};
        void* p = view_.position(static_cast<std::size_t>(static_cast<std::int64_t>(row) * n1_ + col));
        return p ? vb::bytes(*static_cast<BSTR*>(p)) : std::string_view();
    }

private:
    SAFEARRAY* sa_;
    vb::ArrayView view_;
    std::int64_t n1_ = 0;
};

void writeArray(const ListViewDef& g, SAFEARRAY* sa, std::int32_t top, bool redrawLines) {
    StringGrid arr(sa);
    Handle hGrid = g.hGrid;
    DataArea area = dataArea(g.Cols, g.Rows, g.HeaderRow != 0);
    ArrayFill fill = arrayFill(area, std::min<std::int64_t>(g.Cols, static_cast<std::int64_t>(cellCount(hGrid))), g.ArrLastCol,
                               g.ArrLastRow, top);
    CellWriter out(hGrid);
    std::string text;
    for (const ArrayWrite& w : fill.writes) {
        text.clear();
        if (!w.blank) {
            text.assign(1, ' ');
            std::string_view e = arr.at(w.col, w.row);
            text.append(e.data(), e.size());
        }
        out.write(w.cellId, text);
    }
    if (redrawLines && fill.allRows) drawLines(hGrid);
}

void ARRAYREFILL(const ListViewDef& g, std::int32_t top) {
    writeArray(g, vb::arrayDescriptor(g.ArrRef), top, true);
}

// ---- the grid message handler ----------------------------------------------------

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
    setAction(hGrid, 1, r);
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
            setAction(hGrid, 2, c.Row);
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

void closeEditor() {
    auto& s = state();
    if (s.editor && IsWindow(s.editor)) DestroyWindow(s.editor);
    s.editor = nullptr;
}

void onEditChange(HWND h, Handle hGrid, HWND edit) {
    auto& s = state();
    s.changeText = windowText(edit);
    s.action.Code = 20;
    s.action.Value = vb::longPtr(s.changeText.c_str());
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
        setField(c.Text, s.commitText);
        std::string shown = " " + s.commitText;
        SetWindowTextA(item(vb::window(c.hGrid), c.CtlId), shown.c_str());
    }
    s.action.Code = 19;
    s.action.Value = vb::longPtr(s.commitText.c_str());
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

void onTimer(HWND h, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    auto& s = state();
    if (s.enterTaken && !keyDown(VK_RETURN)) s.enterTaken = false;
    if (!readsKeys(h, hGrid)) return;
    const std::int32_t t = g->TopIndex, last = lastDataRow(*g);
    const std::int32_t page = dataArea(g->Cols, g->Rows, g->HeaderRow != 0).rows;
    Selection& sel = selection(hGrid);
    if (keyDown(VK_RBUTTON)) setAction(hGrid, 3, sel.SelRow);
    if (keyDown(VK_SHIFT)) {
        if (keyDown(VK_DOWN)) {
            clickRow(h, hGrid, sel.SelRow + 1);
            s.action.Code = 6;
            s.action.Value = selection(hGrid).SelRow + 1;
        }
        if (keyDown(VK_UP)) {
            clickRow(h, hGrid, selection(hGrid).SelRow - 1);
            s.action.Code = 5;
            s.action.Value = selection(hGrid).SelRow - 1;
        }
        return;
    }
    if (keyDown(VK_DOWN)) {
        if (t >= last) return;
        scroll(h, LineDown);
        scroll(h, EndScroll);
    }
    if (keyDown(VK_UP)) {
        if (t <= 0) return;
        scroll(h, LineUp);
        scroll(h, EndScroll);
    }
    if (keyDown(VK_NEXT)) {
        if (t >= last) return;
        scroll(h, PageDown);
        scroll(h, EndScroll);
    }
    if (keyDown(VK_PRIOR)) {
        if (t <= 0) return;
        scroll(h, PageUp);
        scroll(h, EndScroll);
    }
    if (keyDown(VK_END)) {
        if ((g = tables().findGrid(hGrid))) g->TopIndex = endTop(lastDataRow(*g), page);
        scroll(h, EndScroll);
        if ((g = tables().findGrid(hGrid))) setAction(hGrid, 10, g->TotalRows);
    }
    if (keyDown(VK_HOME)) {
        if ((g = tables().findGrid(hGrid))) g->TopIndex = 0;
        scroll(h, EndScroll);
        setAction(hGrid, 9, 1);
    }
    if (keyDown(VK_RETURN) && !s.enterTaken) {
        std::int32_t row = selection(hGrid).SelRow;
        setAction(hGrid, 16, row);
        if (row != 0) rebuildRowTexts(hGrid);
    }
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
            return answerColours(reinterpret_cast<HDC>(wp), it->second.fore, it->second.back);
        }
        case WM_CTLCOLORDLG:
            if (!g) return FALSE;
            return answerColours(reinterpret_cast<HDC>(wp), g->ForeColor, g->BackColor);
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

struct BorderStyle {
    DWORD style, exStyle;
    bool titled;
};

std::optional<BorderStyle> borderStyle(std::int32_t border) {
    switch (border) {
        case 1: return BorderStyle{0x80000000u, 0, false};
        case 2: return BorderStyle{0x80800000u, 0, false};
        case 3: return BorderStyle{0x80400000u, 0x100, false};
        case 4: return BorderStyle{0x80000000u, 0x200, false};
        case 5: return BorderStyle{0x80400000u, 0x200, false};
        case 6: return BorderStyle{0x80400000u, 0x20000, false};
        case 7: return BorderStyle{0, 0, true};
        case 8: return BorderStyle{0x00CF0000u, 0, true};
        default: return std::nullopt;
    }
}

}  // namespace

// ---- creation and cells -------------------------------------------------------------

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
    if (!border) return 0;
    DWORD vs = g.VScrollBar != 0 ? WS_VSCROLL : 0;
    HWND owner = g.hParent != 0 ? vb::window(g.hParent) : GetDesktopWindow();
    if (g.hParent == 0) g.hParent = vb::longPtr(owner);

    units::DialogSpec form;
    form.style = border->style | vs | ((g.Left == -1 || g.Top == -1) ? units::kCenter : 0);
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
    form.face = units::widen(face.substr(0, 31));
    HWND h = units::createDialog(form, owner, gridProc, 0);
    if (!h) return 0;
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
            return 0;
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
    if (!g || mode < 1 || mode > 3) return;
    HWND grid = vb::window(hGrid);
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != hGrid) continue;
        HWND w = item(grid, c.CtlId);
        if (mode != 3) SetWindowTextA(w, "");
        if (mode != 1) setColours(w, grid, c.CtlId, g->ForeColor, g->BackColor, true);
    }
}

void setCell(const ListViewCell& cell, std::int32_t row, std::int32_t col) {
    auto& t = tables();
    std::size_t pos = t.findCell(cell.hGrid, row, col);
    if (!pos) return;
    DWORD style = cellStyle(cell.Align, cell.Style);
    mergeCell(t.cellAt(pos), cell);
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
    for (std::int32_t col : cols) setCell(cell, row, col);
}

void setColumn(const ListViewCell& cell, std::int32_t col) {
    std::vector<std::int32_t> rows;
    for (const ListViewCell& c : tables().cells)
        if (c.hGrid == cell.hGrid && c.Col == col) rows.push_back(c.Row);
    for (std::int32_t row : rows) setCell(cell, row, col);
}

void getCell(ListViewCell& cell, std::int32_t row, std::int32_t col) {
    for (const ListViewCell& c : tables().cells) {
        if (c.hGrid != cell.hGrid || c.Row != row || c.Col != col) continue;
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
    if (!tables().findGrid(hGrid)) return;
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

// ---- interaction ------------------------------------------------------------------

void editCell(Handle hGrid, std::int32_t row, std::int32_t col, std::int32_t useWindowText) {
    auto& t = tables();
    std::size_t pos = t.findCell(hGrid, row, col);
    if (!pos) return;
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
    if (edit) SetWindowPos(edit, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    s.editor = edit;
    setAction(hGrid, 18, 0);
    if (edit && useWindowText != 0) SetWindowTextA(edit, current.c_str());
    if (edit) SetFocus(edit);
    vb::fpuReset();
}

ListViewAction lastAction() { return state().action; }

void selectedTexts(SAFEARRAY** texts, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    const Selection* sel = findSelection(hGrid);
    if (!g || !sel || sel->SelRow == 0) return;
    vb::ArrayView view = vb::array<BSTR>(texts);
    if (!view) return;
    // k runs 0 to Cols, limited to what the array holds and what the row has.
    std::int64_t first = std::max<std::int64_t>(0, view.lower());
    std::int64_t last = std::min<std::int64_t>({g->Cols, view.upper(), static_cast<std::int64_t>(sel->RowTexts.size()) - 1});
    for (std::int64_t k = first; k <= last; ++k) view.storeText(k, sel->RowTexts[static_cast<std::size_t>(k)]);
}

void focusGrid(Handle hGrid) {
    if (!tables().findGrid(hGrid)) return;
    state().keyGrid = hGrid;
    SetFocus(item(vb::window(hGrid), 1));
}

// ---- loading ------------------------------------------------------------------------

void loadRecordset(VARIANT* recordset, Handle hGrid) {
    if (!tables().findGrid(hGrid)) return;
    IDispatch* source = dispatchOf(recordset);
    if (!source) return;  // not an object: nothing to load
    pointWorkingAt(source);
    source->Release();
    Var cloned;
    call(working(), L"CLONE", DISPATCH_METHOD, nullptr, 0, cloned.reset());
    IDispatch* clone = dispatchOf(&cloned.v);

    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) {
        if (clone) clone->Release();
        return;
    }
    if (Slot* slot = slotOf(g->RsSlot)) {
        if (slot->clone) slot->clone->Release();
        slot->clone = clone;
    } else {
        // 0 hands out a new slot; a negative one, or one never handed out, counts as 0.
        slots().push_back({clone, 0});
        g->RsSlot = static_cast<std::int32_t>(slots().size());
    }
    std::int32_t slot = g->RsSlot;
    pointWorkingAt(clone);
    call(working(), L"MOVELAST", DISPATCH_METHOD, nullptr, 0, nullptr);
    Var count;
    call(working(), L"RECORDCOUNT", DISPATCH_PROPERTYGET, nullptr, 0, count.reset());
    std::int32_t n = units::roundToLong(asDouble(count.v));
    call(working(), L"MOVEFIRST", DISPATCH_METHOD, nullptr, 0, nullptr);
    if (Slot* kept = slotOf(slot)) kept->records = std::max(n, 0);
    if ((g = tables().findGrid(hGrid))) g->TotalRows = n;
    setAction(hGrid, 17, n);
    fillFromRecords(hGrid, 0, std::max(n, 0));
}

void loadArray(SAFEARRAY** arr, std::int32_t lastCol, std::int32_t lastRow, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    SAFEARRAY* sa = vb::descriptor(arr);
    g->ArrRef = vb::longPtr(sa);
    g->ArrLastCol = lastCol;
    g->ArrLastRow = lastRow;
    g->TotalRows = lastRow;
    setAction(hGrid, 17, lastRow);
    writeArray(*g, sa, 0, false);
}

}  // namespace zl::grid
