// The grid's events: the message handler of every grid window (clicks, the
// edit's notifications, scrolling), the keys read on its timer, and the one
// action record the caller polls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "ui/gridmodel.hpp"

namespace zl::grid {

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
    std::string changeText, commitText;  // the texts behind codes 20 and 19
    // What their Value points at: the text and then kPeekRoom zero bytes, so that
    // a VB program reading a fixed count (ZLPEEKSTR(p, 255)) stays inside the copy.
    std::string changeCopy, commitCopy;
};

Interaction& state();
void setAction(Handle h, std::int32_t code, Handle value);
// The selection of a grid, made empty when the grid has none yet.
Selection& selection(Handle hGrid);
// Drops an open editor, uncommitted.
void closeEditor();

INT_PTR CALLBACK gridProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The grid's timer: every tick reads the keys.
void CALLBACK gridTick(HWND h, UINT, UINT_PTR, DWORD);

}  // namespace zl::grid
