// The grid list view on real windows: creation, cells, interaction and loading.
// Everything runs on the caller's thread inside its message loop.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

#include "ui/gridmodel.hpp"

namespace zl::grid {

Handle createGrid(const ListViewDef& def);
void clearGrid(Handle hGrid, std::uint8_t mode);
void setCell(const ListViewCell& cell, std::int32_t row, std::int32_t col);
void setRow(const ListViewCell& cell, std::int32_t row);
void setColumn(const ListViewCell& cell, std::int32_t col);
void getCell(ListViewCell& cell, std::int32_t row, std::int32_t col);
void deleteGrid(Handle hGrid);

void editCell(Handle hGrid, std::int32_t row, std::int32_t col, std::int32_t useWindowText);
ListViewAction lastAction();
void selectedTexts(SAFEARRAY** texts, Handle hGrid);
void focusGrid(Handle hGrid);

void loadRecordset(VARIANT* recordset, Handle hGrid);
void loadArray(SAFEARRAY** arr, std::int32_t lastCol, std::int32_t lastRow, Handle hGrid);

}  // namespace zl::grid
