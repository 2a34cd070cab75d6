// The text of a grid cell as its window paints it: no word wrap, line breaks
// kept, and a line wider than its cell drawn from the left edge so that its
// beginning shows. A STATIC would wrap " 1.23456789012346E+17" at its leading
// space and clip the second line away, leaving a narrow cell blank.
#pragma once

#include <windows.h>

namespace zl::grid {

// Makes a cell's STATIC window paint its text this way; other static kinds
// (icons, frames, the static's own single-line forms) keep their painting.
void paintTextOfCell(HWND cell);

}  // namespace zl::grid
