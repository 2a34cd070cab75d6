// The grid list view's records and its two tables (grids and cells), kept in
// the order the Windows side created them. Portable: windows and addresses are
// plain pointer-sized integers (LongPtr: 4 bytes in Zorlit.DLL, 8 in Zorlit64.DLL).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.hpp"
#include "frame/trim.hpp"

namespace zl::grid {

// A window or an address, as the records and exports carry it.
using Handle = std::intptr_t;

// In the 64-bit layouts every member lies on a multiple of its own size; the
// padding members make that explicit (the 64-bit VB Types have the same ones).
#pragma pack(push, 1)
// The caller's grid definition; the library keeps a copy per grid.
struct ListViewDef {
    Handle hGrid, hParent;
    std::int32_t AsChild, Width, Height, Left, Top;
    std::int32_t BackColor, ForeColor, SelColor, Cols;
    char ColWidths[256];
    char ColLines[256];
    char FontName[60];
    std::int32_t FontSize, HeaderRow, VLines, HLines, VScrollBar, VLineColor, HLineColor, Border;
    char Caption[256];
    std::int32_t Rows, TotalRows, TopIndex, RsSlot;
    Handle ArrRef;
    std::int32_t ArrLastCol, ArrLastRow;
};

// One cell: element of the cell table and the record of the cell exports.
struct ListViewCell {
    Handle hGrid;
    std::int32_t CtlId, Col, Row;
    std::uint8_t Align;
    std::uint8_t Padding[3];
    std::int32_t ForeColor, BackColor, Style;
    std::int32_t Y, X, Width, Height;  // y before x, as callers declare it
    char Text[256];
#if INTPTR_MAX > INT32_MAX
    std::int32_t Padding1;
#endif
};

// Value is a row number, or for an edit (codes 19 and 20) the address of its text.
struct ListViewAction {
    Handle hGrid;
    std::int32_t Code;
#if INTPTR_MAX > INT32_MAX
    std::int32_t Padding1;
#endif
    Handle Value;
};
#pragma pack(pop)

#if INTPTR_MAX > INT32_MAX
static_assert(sizeof(ListViewDef) == 944);
static_assert(offsetof(ListViewDef, hParent) == 8 && offsetof(ListViewDef, AsChild) == 16);
static_assert(offsetof(ListViewDef, Cols) == 48 && offsetof(ListViewDef, ColWidths) == 52);
static_assert(offsetof(ListViewDef, ColLines) == 308 && offsetof(ListViewDef, FontName) == 564);
static_assert(offsetof(ListViewDef, FontSize) == 624 && offsetof(ListViewDef, Border) == 652);
static_assert(offsetof(ListViewDef, Caption) == 656 && offsetof(ListViewDef, Rows) == 912);
static_assert(offsetof(ListViewDef, TotalRows) == 916 && offsetof(ListViewDef, TopIndex) == 920);
static_assert(offsetof(ListViewDef, RsSlot) == 924 && offsetof(ListViewDef, ArrRef) == 928);
static_assert(offsetof(ListViewDef, ArrLastCol) == 936 && offsetof(ListViewDef, ArrLastRow) == 940);
static_assert(sizeof(ListViewCell) == 312);
static_assert(offsetof(ListViewCell, CtlId) == 8 && offsetof(ListViewCell, Row) == 16);
static_assert(offsetof(ListViewCell, Align) == 20 && offsetof(ListViewCell, ForeColor) == 24);
static_assert(offsetof(ListViewCell, Style) == 32 && offsetof(ListViewCell, Y) == 36);
static_assert(offsetof(ListViewCell, X) == 40 && offsetof(ListViewCell, Height) == 48);
static_assert(offsetof(ListViewCell, Text) == 52 && offsetof(ListViewCell, Padding1) == 308);
static_assert(sizeof(ListViewAction) == 24 && offsetof(ListViewAction, Code) == 8 && offsetof(ListViewAction, Value) == 16);
#else

static_assert(sizeof(ListViewDef) == 932);
static_assert(offsetof(ListViewDef, Cols) == 40 && offsetof(ListViewDef, ColWidths) == 44);
static_assert(offsetof(ListViewDef, ColLines) == 300 && offsetof(ListViewDef, FontName) == 556);
static_assert(offsetof(ListViewDef, FontSize) == 616 && offsetof(ListViewDef, Border) == 644);
static_assert(offsetof(ListViewDef, Caption) == 648 && offsetof(ListViewDef, Rows) == 904);
static_assert(offsetof(ListViewDef, TotalRows) == 908 && offsetof(ListViewDef, TopIndex) == 912);
static_assert(offsetof(ListViewDef, RsSlot) == 916 && offsetof(ListViewDef, ArrRef) == 920);
static_assert(offsetof(ListViewDef, ArrLastCol) == 924 && offsetof(ListViewDef, ArrLastRow) == 928);
static_assert(sizeof(ListViewCell) == 304);
static_assert(offsetof(ListViewCell, Align) == 16 && offsetof(ListViewCell, ForeColor) == 20);
static_assert(offsetof(ListViewCell, Style) == 28 && offsetof(ListViewCell, Y) == 32);
static_assert(offsetof(ListViewCell, X) == 36 && offsetof(ListViewCell, Height) == 44);
static_assert(offsetof(ListViewCell, Text) == 48);
static_assert(sizeof(ListViewAction) == 12 && offsetof(ListViewAction, Value) == 8);
#endif

// A fixed text field read up to its zero byte, never past its end.
template <std::size_t N>
std::string_view field(const char (&text)[N]) {
    std::size_t n = 0;
    while (n < N && text[n] != 0) ++n;
    return std::string_view(text, n);
}

// Stores text into a fixed field: at most N - 1 bytes, ending with a whole
// character of the code page, and a zero byte.
template <std::size_t N>
void setField(char (&text)[N], std::string_view value, const CodePage& cp = CodePage::latin()) {
    std::size_t n = cp.cut(value, N - 1);
    for (std::size_t i = 0; i < n; ++i) text[i] = value[i];
    for (std::size_t i = n; i < N; ++i) text[i] = 0;
}

// Spaces (only) removed at both ends: the library's one rule.
using zl::trimSpaces;

// Both tables; records are found by linear search, positions are 1-based.
struct Tables {
    std::vector<ListViewDef> grids;
    std::vector<ListViewCell> cells;

    ListViewDef* findGrid(Handle hGrid);
    // 1-based table position of a cell, 0 when there is none.
    std::size_t findCell(Handle hGrid, std::int32_t row, std::int32_t col) const;
    std::size_t findCellById(Handle hGrid, std::int32_t ctlId) const;
    ListViewCell& cellAt(std::size_t position) { return cells[position - 1]; }

    // Removes a grid and all its cells, keeping the order of the others. A handle
    // that names no grid changes nothing, however many grids there are.
    bool removeGrid(Handle hGrid);
};

Tables& tables();

// The static-control styles of a cell: SS_NOTIFY, SS_CENTER and SS_RIGHT, named
// here for the portable side and checked against the Windows headers where the
// cells are made.
constexpr std::uint32_t kStaticNotify = 0x100;
constexpr std::uint32_t kStaticCenter = 0x1;
constexpr std::uint32_t kStaticRight = 0x2;

// Window style of a rebuilt cell for the Align byte and the passed extra style.
std::uint32_t cellStyle(std::uint8_t align, std::int32_t style);

// Takes the "set" fields of a passed cell record into the stored one: text when
// not empty (trimmed), Align when not 0, Style and colours when above 0.
void mergeCell(ListViewCell& stored, const ListViewCell& passed, const CodePage& cp = CodePage::latin());

}  // namespace zl::grid
