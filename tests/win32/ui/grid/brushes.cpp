// The brushes of coloured cells: one per colour while a grid shows it, deleted
// with the last grid that does.
#include <gtest/gtest.h>

#include <vector>

#include "gridcall.hpp"

using namespace gt;

namespace {

// The brush the grid answers for one of its cells, as the cell's painting asks.
HBRUSH brushFor(Handle h, int id) {
    HWND cell = GetDlgItem(wnd(h), id);
    HDC dc = GetDC(cell);
    auto b = reinterpret_cast<HBRUSH>(
        SendMessageA(wnd(h), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(cell)));
    ReleaseDC(cell, dc);
    // The handle still belongs to the grid, so callers compare or probe it but must not delete it.
    return b;
}

// GetObjectType returns 0 for a handle whose object is gone, which is how a deleted brush shows.
bool alive(HBRUSH b) { return b && GetObjectType(b) == OBJ_BRUSH; }

// 24 units hold 3 rows of 2 cells, numbered row by row: id 1 has the cell colour, ids 3 and 4 the
// row colour. The caller deletes the grid.
Handle colouredGrid(int x, COLORREF cell, COLORREF row) {
    ListViewDef d = onForm(x, 10, 100, 24, 2, 1);
    Handle h = create(d);
    ListViewCell c{};
    c.hGrid = h;
    c.BackColor = static_cast<std::int32_t>(cell);
    setCell(c, 1, 1);
    ListViewCell r{};
    r.hGrid = h;
    r.BackColor = static_cast<std::int32_t>(row);
    setRow(r, 2);
    return h;
}

}  // namespace

TEST(GridBrushes, AColourSharedByTwoGridsOutlivesTheFirst) {
    Handle a = colouredGrid(10, 0x123456, 0x0000FF), b = colouredGrid(150, 0x123456, 0x00FF00);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    pump(100);
    HBRUSH shared = brushFor(a, 1), onlyA = brushFor(a, 3), onlyB = brushFor(b, 3);
    EXPECT_EQ(brushFor(b, 1), shared);
    ASSERT_TRUE(alive(shared));
    ASSERT_TRUE(alive(onlyA));
    ASSERT_TRUE(alive(onlyB));
    del(a);
    EXPECT_FALSE(alive(onlyA));
    EXPECT_TRUE(alive(shared));  // b still shows it
    EXPECT_EQ(brushFor(b, 1), shared);
    pump(100);
    // A COLORREF keeps red in its low byte, so 0x123456 is red 0x56, green 0x34, blue 0x12.
    EXPECT_EQ(screenColour(GetDlgItem(wnd(b), 1), 2, 2), RGB(0x56, 0x34, 0x12));
    del(b);
    EXPECT_FALSE(alive(shared));
    EXPECT_FALSE(alive(onlyB));
}

TEST(GridBrushes, ManyGridsEachInColoursOfTheirOwn) {
    std::vector<HBRUSH> made;
    for (int i = 0; i < 300; ++i) {
        // No colour repeats across the rounds: i = 1 gives 0x010102, i = 201 gives 0x0101CA.
        Handle h = colouredGrid(10, static_cast<COLORREF>(0x010101 * (i % 200) + i), static_cast<COLORREF>(0x800000 + i));
        ASSERT_NE(h, 0);
        pump(0);
        made.push_back(brushFor(h, 1));
        made.push_back(brushFor(h, 4));
        ASSERT_TRUE(alive(made.back())) << i;
        del(h);
    }
    // Counted only after the last grid is gone, so a handle value reused by a later grid's brush
    // isn't mistaken for a leftover.
    int left = 0;
    for (HBRUSH b : made) left += alive(b);
    EXPECT_EQ(left, 0) << "brushes still made after their grids were deleted";
}
