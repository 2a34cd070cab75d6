// The grid's events: the message handler of every grid window (clicks, the
// edit's notifications, scrolling), the keys read on its timer, and the one
// action record the caller polls.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ui/gridmodel.hpp"

namespace zl::grid {

// The interaction state shared by all grids.
struct Interaction {
    ListViewAction action{};
    std::int32_t SelRow = 0;
    std::size_t EditCell = 0;           // cell-table position of the cell being edited
    std::int32_t editGrid = 0, editId = 0;  // that cell's keys, in case the table moved meanwhile
    std::int32_t ScrollPos = 0;
    std::vector<std::string> RowTexts;
    std::string changeText, commitText;  // what the Value of codes 20 and 19 points at
};

Interaction& state();
void setAction(std::int32_t h, std::int32_t code, std::int32_t value);

INT_PTR CALLBACK gridProc(HWND h, UINT msg, WPARAM wp, LPARAM lp);
// The grid's timer: every tick reads the keys.
void CALLBACK gridTick(HWND h, UINT, UINT_PTR, DWORD);

}  // namespace zl::grid
