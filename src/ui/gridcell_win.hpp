// The text of a grid cell as its window paints it: no word wrap, line breaks
// kept, and a line wider than its cell drawn from the left edge so that its
// beginning shows. A STATIC would wrap " 1.23456789012346E+17" at its leading
// space and clip the second line away, leaving a narrow cell blank.
#pragma once

#include <windows.h>

#include <memory>

namespace zl::grid {

// Makes a cell's STATIC window paint its text this way; other static kinds
// (icons, frames, the static's own single-line forms) keep their painting.
void paintTextOfCell(HWND cell);

struct Page;

// While one lives, new texts of the grid's cells are not painted one by one:
// the cells that changed are painted together when it ends, through one
// device context of the grid. One per thread at a time; a nested one defers
// to the outer.
class PagePaint {
public:
    explicit PagePaint(HWND grid);
    ~PagePaint();
    PagePaint(const PagePaint&) = delete;
    PagePaint& operator=(const PagePaint&) = delete;

private:
    std::unique_ptr<Page> state_;
};

}  // namespace zl::grid
