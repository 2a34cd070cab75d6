// The grid list view's exports: thin conversions onto ui/grid_win.
#include "frame/vb.hpp"
#include "ui/grid_win.hpp"

using vb::Long;
using vb::LongPtr;
using zl::grid::ListViewAction;
using zl::grid::ListViewCell;
using zl::grid::ListViewDef;

ZL_EXPORT LongPtr __stdcall ZLCREATELISTVIEW(ListViewDef* def) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr { return def ? zl::grid::createGrid(*def) : vb::refused(LongPtr{0}); });
}

ZL_EXPORT void __stdcall ZLCLEARLISTVIEW(LongPtr hGrid, vb::Byte mode) {
    vb::guard([&] { zl::grid::clearGrid(hGrid, mode); });
}

ZL_EXPORT void __stdcall ZLSETLISTVIEWCELL(ListViewCell* cell, Long row, Long col) {
    vb::guard([&] {
        if (cell) zl::grid::setCell(*cell, row, col);
        else vb::refused();
    });
}

ZL_EXPORT void __stdcall ZLSETLISTVIEWROW(ListViewCell* cell, Long row) {
    vb::guard([&] {
        if (cell) zl::grid::setRow(*cell, row);
        else vb::refused();
    });
}

ZL_EXPORT void __stdcall ZLSETLISTVIEWCOLUMN(ListViewCell* cell, Long col) {
    vb::guard([&] {
        if (cell) zl::grid::setColumn(*cell, col);
        else vb::refused();
    });
}

ZL_EXPORT void __stdcall ZLGETLISTVIEWCELL(ListViewCell* cell, Long* row, Long* col) {
    vb::guard([&] {
        if (cell && row && col) zl::grid::getCell(*cell, *row, *col);
        else vb::refused();
    });
}

ZL_EXPORT void __stdcall ZLDELLISTVIEW(LongPtr hGrid) {
    vb::guard([&] { zl::grid::deleteGrid(hGrid); });
}

ZL_EXPORT void __stdcall ZLEDITLISTVIEWCELL(LongPtr hGrid, Long row, Long col, Long useWindowText) {
    vb::guard([&] { zl::grid::editCell(hGrid, row, col, useWindowText); });
}

ZL_EXPORT void __stdcall ZLGETLISTVIEWACTION(ListViewAction* action) {
    vb::guard([&] {
        if (action) *action = zl::grid::lastAction();
        else vb::refused();
    });
}

// Unlike the record exports, this one makes no null test and hands the array pointer on as it
// came.
ZL_EXPORT void __stdcall ZLGETLISTVIEWSELECT(SAFEARRAY** texts, LongPtr hGrid) {
    vb::guard([&] { zl::grid::selectedTexts(texts, hGrid); });
}

ZL_EXPORT void __stdcall ZLSETLISTVIEWFOCUS(LongPtr hGrid) {
    vb::guard([&] { zl::grid::focusGrid(hGrid); });
}

ZL_EXPORT void __stdcall ZLLOADRECLISTVIEW(VARIANT* recordset, LongPtr hGrid) {
    vb::guard([&] { zl::grid::loadRecordset(recordset, hGrid); });
}

// The last column comes before the last row, the reverse of the cell exports; swapping them would
// still compile, as both are Long.
ZL_EXPORT void __stdcall ZLLOADARRLISTVIEW(SAFEARRAY** arr, Long lastCol, Long lastRow, LongPtr hGrid) {
    vb::guard([&] { zl::grid::loadArray(arr, lastCol, lastRow, hGrid); });
}
