// The records of a grid: a recordset bound late through IDispatch (a clone
// per slot, kept for scrolling) or a caller's String array.
#include "ui/gridrecords_win.hpp"

#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/grid_win.hpp"
#include "ui/gridevents_win.hpp"
#include "ui/gridfields.hpp"
#include "ui/gridlayout.hpp"
#include "ui/gridwindows_win.hpp"
#include "ui/units.hpp"

namespace zl::grid {

namespace {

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
        if (ListViewCell* c = cell(id)) setField(c->Text, text, activeCodePage());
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

// The object a VARIANT holds (directly, by reference, or inside a referenced
// VARIANT), as the IDispatch it answers to.
ComPtr<IDispatch> dispatchOf(const VARIANT* v, int depth = 0) {
    if (!v) return {};
    IUnknown* u = nullptr;
    switch (v->vt) {
        case VT_DISPATCH: u = v->pdispVal; break;
        case VT_UNKNOWN: u = v->punkVal; break;
        case VT_DISPATCH | VT_BYREF: u = v->ppdispVal ? *v->ppdispVal : nullptr; break;
        case VT_UNKNOWN | VT_BYREF: u = v->ppunkVal ? *v->ppunkVal : nullptr; break;
        case VT_VARIANT | VT_BYREF: return depth == 0 ? dispatchOf(v->pvarVal, 1) : ComPtr<IDispatch>();
        default: return {};
    }
    ComPtr<IDispatch> d;
    if (!u || FAILED(u->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(d.put())))) return {};
    return d;
}

// The recordset slots (clones kept for scrolling, with the number of records
// each had when loaded) and the working recordset, each holding its reference.
// They live as long as the process: the holders are never destroyed, so nothing
// is released at unload, when the host that made the recordsets may be gone.
struct Slot {
    ComPtr<IDispatch> clone;
    std::int32_t records = 0;
};

std::vector<Slot>& slots() {
    static auto* s = new std::vector<Slot>;
    return *s;
}

ComPtr<IDispatch>& workingHolder() {
    static auto* w = new ComPtr<IDispatch>;
    return *w;
}

IDispatch* working() { return workingHolder().get(); }

void pointWorkingAt(IDispatch* d) { workingHolder() = ComPtr<IDispatch>::share(d); }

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
    Variant r;
    double d = 0;
    if (SUCCEEDED(VariantChangeType(r.get(), const_cast<VARIANT*>(&v), 0, VT_R8))) d = r->dblVal;
    return d;
}

std::string asAnsi(const VARIANT& v) {
    Variant r;
    std::string out;
    if (SUCCEEDED(VariantChangeType(r.get(), const_cast<VARIANT*>(&v), 0, VT_BSTR)) && r->bstrVal) {
        int wn = static_cast<int>(SysStringLen(r->bstrVal));
        int n = WideCharToMultiByte(CP_ACP, 0, r->bstrVal, wn, nullptr, 0, nullptr, nullptr);
        if (n > 0) {
            out.resize(static_cast<std::size_t>(n));
            WideCharToMultiByte(CP_ACP, 0, r->bstrVal, wn, out.data(), n, nullptr, nullptr);
        }
    }
    return out;
}

std::string asDate(const VARIANT& v) {
    double date = 0;
    {
        Variant r;
        if (SUCCEEDED(VariantChangeType(r.get(), const_cast<VARIANT*>(&v), 0, VT_DATE))) date = r->date;
    }
    SYSTEMTIME t{};
    VariantTimeToSystemTime(date, &t);
    return dateText(t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond);
}

// The text of field f of the working recordset's current record; nothing when
// the field's type keeps the cell's text.
std::optional<std::string> fieldText(int f) {
    Variant index, fieldObject, type, value;
    VARIANT* i = index.reset();
    i->vt = VT_R8;
    i->dblVal = f;
    call(working(), L"FIELDS", DISPATCH_PROPERTYGET, i, 1, fieldObject.reset());
    ComPtr<IDispatch> fieldDisp = dispatchOf(fieldObject.get());
    call(fieldDisp.get(), L"TYPE", DISPATCH_PROPERTYGET, nullptr, 0, type.reset());
    FieldKind kind = fieldKind(static_cast<std::int32_t>(asDouble(*type.get())));
    std::optional<std::string> text;
    if (kind == FieldKind::Null) {
        text = std::string(kNullText);
    } else if (kind != FieldKind::Keep) {
        call(fieldDisp.get(), L"VALUE", DISPATCH_PROPERTYGET, nullptr, 0, value.reset());
        switch (kind) {
            case FieldKind::Boolean: text = booleanText(asDouble(*value.get()) != 0); break;
            case FieldKind::Number: text = numberText(asDouble(*value.get())); break;
            case FieldKind::Date: text = asDate(*value.get()); break;
            default: text = plainText(asAnsi(*value.get())); break;
        }
    }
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

Slot* slotOf(std::int32_t slot) { return slotExists(slot) ? &slots()[static_cast<std::size_t>(slot) - 1] : nullptr; }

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

}  // namespace

bool slotExists(std::int32_t slot) { return slot > 0 && static_cast<std::size_t>(slot) <= slots().size(); }

void RECORDSETREFILL(std::int32_t slot, std::int32_t top, Handle hGrid) {
    Slot* s = slotOf(slot);
    if (!s) return;
    std::int32_t records = s->records;
    pointWorkingAt(s->clone.get());
    if (top >= 0 && top < records) {
        Variant position;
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

void ARRAYREFILL(const ListViewDef& g, std::int32_t top) {
    writeArray(g, vb::arrayDescriptor(g.ArrRef), top, true);
}

void loadRecordset(VARIANT* recordset, Handle hGrid) {
    if (!tables().findGrid(hGrid)) return vb::refused();
    ComPtr<IDispatch> source = dispatchOf(recordset);
    if (!source) return vb::refused();  // not an object: nothing to load
    workingHolder() = std::move(source);
    Variant cloned;
    const HRESULT cloning = call(working(), L"CLONE", DISPATCH_METHOD, nullptr, 0, cloned.reset());
    ComPtr<IDispatch> clone = dispatchOf(cloned.get());
    if (!clone) vb::because(FAILED(cloning) ? static_cast<DWORD>(cloning) : ERROR_INVALID_PARAMETER);  // no recordset

    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return;
    if (Slot* slot = slotOf(g->RsSlot)) {
        slot->clone = clone;
    } else {
        // 0 hands out a new slot; a negative one, or one never handed out, counts as 0.
        slots().push_back({clone, 0});
        g->RsSlot = static_cast<std::int32_t>(slots().size());
    }
    std::int32_t slot = g->RsSlot;
    pointWorkingAt(clone.get());
    call(working(), L"MOVELAST", DISPATCH_METHOD, nullptr, 0, nullptr);
    Variant count;
    call(working(), L"RECORDCOUNT", DISPATCH_PROPERTYGET, nullptr, 0, count.reset());
    std::int32_t n = units::roundToLong(asDouble(*count.get()));
    call(working(), L"MOVEFIRST", DISPATCH_METHOD, nullptr, 0, nullptr);
    if (Slot* kept = slotOf(slot)) kept->records = std::max(n, 0);
    if ((g = tables().findGrid(hGrid))) g->TotalRows = n;
    setAction(hGrid, zlGridLoaded, n);
    fillFromRecords(hGrid, 0, std::max(n, 0));
}

void loadArray(SAFEARRAY** arr, std::int32_t lastCol, std::int32_t lastRow, Handle hGrid) {
    ListViewDef* g = tables().findGrid(hGrid);
    if (!g) return vb::refused();
    SAFEARRAY* sa = vb::descriptor(arr);
    g->ArrRef = vb::longPtr(sa);
    g->ArrLastCol = lastCol;
    g->ArrLastRow = lastRow;
    g->TotalRows = lastRow;
    setAction(hGrid, zlGridLoaded, lastRow);
    writeArray(*g, sa, 0, false);
}

}  // namespace zl::grid
