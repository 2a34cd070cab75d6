// What a grid shows: a recordset bound late through IDispatch, or a caller's
// String array, written into the data cells from a first row on.
#pragma once

#include <cstdint>

#include "ui/gridmodel.hpp"

namespace zl::grid {

// A recordset slot that was handed out.
bool slotExists(std::int32_t slot);

// Lets go of the recordset clone the slot holds (the slot itself stays handed
// out), so that a deleted grid keeps no database open.
void releaseRecords(std::int32_t slot);

// The refill reads the recordset when the grid has one with rows, else the array.
bool refillsFromRecords(const ListViewDef& g);
// The index of the last data row of what the grid shows (-1 when none).
std::int32_t lastDataRow(const ListViewDef& g);

// The data cells from record (or array row) `top` on, after a scroll.
void RECORDSETREFILL(std::int32_t slot, std::int32_t top, Handle hGrid);
void ARRAYREFILL(const ListViewDef& g, std::int32_t top);

}  // namespace zl::grid
