// How a cell paints its text: without word wrap, so a text wider than its cell
// shows its beginning whatever the alignment.
#include <gtest/gtest.h>

#include "gridcall.hpp"

using namespace gt;

TEST(GridCellText, WiderThanItsCellShowsItsBeginning) {
    ListViewDef d = onForm(10, 300, 200, 40, 4, 1);
    vbFixed(d.ColWidths, "24;24;24;60");
    vbFixed(d.ColLines, "24;48;72;132");
    Handle h = create(d);
    ASSERT_NE(h, 0);
    for (int col = 1; col <= 4; ++col) {
        ListViewCell align{};
        align.hGrid = h;
        align.Align = static_cast<std::uint8_t>(col == 4 ? 3 : col);  // left, centred, right, right
        setColumn(align, col);
    }
    Table2D t(4, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            BSTR& e = static_cast<BSTR*>(t.sa->pvData)[r * 4 + c];
            SysFreeString(e);
            e = vbt::ansi(c == 3 ? "7" : (r == 2 ? "Hoffmann-Schulz GmbH" : "1.23456789012346E+17"));
        }
    loadArray(t, 3, 2, h);
    pump(200);
    struct {
        int row, col;
        const char* what;
        bool fromLeft;  // ink starts in the cell's left quarter, else only in its right half
    } cells[] = {{1, 1, "long number, left", true},   {1, 2, "long number, centred", true},
                 {1, 3, "long number, right", true},  {3, 1, "long words, left", true},
                 {3, 3, "long words, right", true},   {1, 4, "short number, right", false}};
    for (auto& c : cells) {
        ListViewCell rec;
        ASSERT_TRUE(getCell(h, c.row, c.col, rec)) << c.what;
        HWND w = GetDlgItem(wnd(h), rec.CtlId);
        RECT r;
        GetClientRect(w, &r);
        Ink ink = inkIn(w, RGB(255, 255, 255), 0, r.bottom / 2);  // the first line's upper half
        EXPECT_GT(ink.count, 0) << c.what;
        if (c.fromLeft) {
            EXPECT_LT(ink.left, r.right / 4) << c.what;
        } else {
            EXPECT_GT(ink.left, r.right / 2) << c.what;
        }
    }
    del(h);
}

TEST(GridCellText, LineBreaksEndTheFirstLine) {
    ListViewDef d = onForm(10, 380, 200, 24, 1, 1);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    for (std::uint8_t align : {1, 3}) {
        ListViewCell c{};
        c.hGrid = h;
        c.Align = align;
        vbFixed(c.Text, "ab\r\ncdefghijklmnopqrstuvwxyz");
        setCell(c, 1, 1);
        pump(150);
        HWND w = GetDlgItem(wnd(h), 1);
        RECT r;
        GetClientRect(w, &r);
        Ink ink = inkIn(w, RGB(255, 255, 255), 0, r.bottom);
        EXPECT_GT(ink.count, 0) << int(align);
        // Only "ab" on the first line: a few characters wide, at the aligned side.
        EXPECT_LT(ink.right - ink.left, r.right / 4) << int(align);
        if (align == 3) {
            EXPECT_GT(ink.left, r.right / 2);
        }
    }
    del(h);
}
