// Grid arithmetic that needs no window: where the cells and lines of a grid
// stand, how scrolling moves the first row, and which cell a refill writes.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace zl::grid {

// The l-th (1-based) ";"-separated field of a list, read as a number and rounded;
// a missing or non-numeric field gives 0.
std::int32_t listNumber(std::string_view list, int l);

struct Span {
    std::int32_t x, width;
};

// The columns of one row. `cols` 1 or less: one column of the definition's
// `Width`; with `colWidths`: the listed widths side by side; otherwise equal
// widths of (measured width div cols) - 1. A width below 0 counts as 0.
std::vector<Span> columnSpans(std::int32_t cols, std::string_view colWidths, std::int32_t defWidth,
                              std::int32_t measuredWidth);

// x of the line window of column q (already one left of the column's edge).
std::int32_t columnLineX(int q, std::int32_t cols, std::string_view colWidths, std::string_view colLines,
                         std::int32_t measuredWidth);

// Rows that fit: height div row height (0 for a row height of 0).
std::int32_t rowsThatFit(std::int32_t measuredHeight, std::int32_t fontSize);

// Windows a layout needs: its cells and its column and row lines. Wine's server
// (and Windows' default quota of 10,000 per process) gives out before a grid of
// tens of thousands, so a layout above kMaxWindows is refused whole.
std::int64_t windowCount(std::int32_t rows, std::int32_t cols, bool vLines, bool hLines);
inline constexpr std::int64_t kMaxWindows = 5000;

// Scroll codes of the grid's vertical bar.
enum ScrollCode : std::int32_t { LineUp = 0, LineDown = 1, PageUp = 2, PageDown = 3, ThumbPosition = 4, EndScroll = 8 };

struct ScrollMove {
    std::int32_t top;   // the new TopIndex
    std::int32_t code;  // action code, 0 when the code records none
};

// Where a scroll message leaves the first row; `position` is the box position
// 0..100. The first row stays within 0 and `last` (the index of the last data
// row, so the last row can be scrolled to); a page is `page` rows.
ScrollMove scrollMove(std::int32_t code, std::int32_t top, std::int32_t page, std::int32_t totalRows,
                      std::int32_t last, std::int32_t position);

// A first row kept within 0 and `last` (0 when there is no data).
std::int32_t clampTop(std::int64_t top, std::int32_t last);

// The scroll-bar position (0..100) for a first row; 0 when there are no rows.
std::int32_t scrollPercent(std::int32_t top, std::int32_t totalRows);

// First data row and data cells: a header row takes the first screen row.
struct DataArea {
    std::int32_t firstId;  // identifier before the first data cell (h)
    std::int32_t rows;     // data rows (D)
};
DataArea dataArea(std::int32_t cols, std::int32_t rows, bool headerRow);

// One window text a refill writes: array element (col, row) into cell `cellId`,
// or an empty text for a row past the end of the data.
struct ArrayWrite {
    std::int32_t cellId, col, row;
    bool blank = false;
};
struct ArrayFill {
    std::vector<ArrayWrite> writes;
    bool allRows = false;  // every data row was written (then the lines are redrawn)
};

// Array rows top.. into the data cells; rows after lastRow are emptied; a grid
// column past lastCol ends the fill at once.
ArrayFill arrayFill(DataArea area, std::int32_t cols, std::int32_t lastCol, std::int32_t lastRow, std::int32_t top);

// End key: the first row that shows the last data row at the bottom of a page
// of `page` rows (0 when everything fits).
std::int32_t endTop(std::int32_t last, std::int32_t page);

// The lines of a cell text, split at CR LF, LF or CR.
std::vector<std::string_view> textLines(std::string_view text);

enum class LineAlign { Left, Center, Right };

// Where a line stands in its cell: as asked when it fits, else from the left
// edge, so that a text wider than its cell shows its beginning.
LineAlign lineAlign(LineAlign wanted, std::int32_t lineWidth, std::int32_t cellWidth);

}  // namespace zl::grid
