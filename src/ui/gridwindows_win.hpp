// The grid's child windows: cells and lines are STATIC children of the grid,
// found by identifier, each with the colours WM_CTLCOLORSTATIC answers for it.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <unordered_map>

#include "ui/gridmodel.hpp"

namespace zl::grid {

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

Children& children();
void forget(HWND w);
// Once a grid window is gone: its children's records and the brushes only it used.
void forgetGrid(HWND grid);

// The child with this identifier, as GetDlgItem finds it.
HWND item(HWND grid, int id);

// Records a child's colours (and the child, when new) and repaints it on request.
void setColours(HWND w, HWND grid, int id, std::int32_t fore, std::int32_t back, bool redraw);

// The answer to WM_CTLCOLORSTATIC / WM_CTLCOLORDLG for these colours, painted
// in `grid` (which holds the brush until it is destroyed).
INT_PTR answerColours(HWND grid, HDC dc, std::int32_t fore, std::int32_t back);

std::string windowText(HWND w);

// A visible child of the grid in the grid's font; `px` is {left, top, width, height}.
HWND makeChild(const char* cls, HWND grid, int id, const char* text, RECT px, DWORD style);
HWND makeCell(HWND grid, const ListViewCell& c, const char* text, DWORD style);

// The column and row lines of a grid, made when missing and coloured.
void DRAWCOLUMNLINES(const ListViewDef& g);
void DRAWROWLINES(const ListViewDef& g);
void drawLines(Handle hGrid);

}  // namespace zl::grid
