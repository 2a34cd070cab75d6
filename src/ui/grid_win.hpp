// The grid list view on real windows: creation, cells, interaction and loading.
// Everything runs on the caller's thread inside its message loop.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>

#include "ui/gridmodel.hpp"

namespace zl::grid {

std::int32_t createGrid(const ListViewDef& def);
void clearGrid(std::int32_t hGrid, std::uint8_t mode);
void setCell(const ListViewCell& cell, std::int32_t row, std::int32_t col);
void setRow(const ListViewCell& cell, std::int32_t row);
void setColumn(const ListViewCell& cell, std::int32_t col);
void getCell(ListViewCell& cell, std::int32_t row, std::int32_t col);
void deleteGrid(std::int32_t hGrid);

void editCell(std::int32_t hGrid, std::int32_t row, std::int32_t col, std::int32_t useWindowText);
ListViewAction lastAction();
void selectedTexts(SAFEARRAY** texts, std::int32_t hGrid);
void focusGrid(std::int32_t hGrid);

void loadRecordset(VARIANT* recordset, std::int32_t hGrid);
void loadArray(SAFEARRAY** arr, std::int32_t lastCol, std::int32_t lastRow, std::int32_t hGrid);

}  // namespace zl::grid
