// How a cell paints its text: without word wrap, so a text wider than its cell
// shows its beginning whatever the alignment.
#include <gtest/gtest.h>

#include <vector>

#include "gridcall.hpp"

using namespace gt;

namespace {

// The pixels of a window's client area as they are on the screen now.
std::vector<COLORREF> snapshot(HWND w) {
    RECT r;
    GetClientRect(w, &r);
    HDC dc = GetDC(w), mem = CreateCompatibleDC(dc);
    HBITMAP bmp = CreateCompatibleBitmap(dc, r.right, r.bottom);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, r.right, r.bottom, dc, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof bi.bmiHeader;
    bi.bmiHeader.biWidth = r.right;
    bi.bmiHeader.biHeight = -r.bottom;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    std::vector<COLORREF> px(static_cast<std::size_t>(r.right) * static_cast<std::size_t>(r.bottom));
    GetDIBits(mem, bmp, 0, static_cast<UINT>(r.bottom), px.data(), &bi, DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(w, dc);
    return px;
}

}  // namespace

// A scroll refills the page and paints its changed cells in one pass: what
// shows straight after it, before any message is handled, is what the cells
// and the lines paint for themselves when asked to.
TEST(GridCellText, ARefilledPageShowsWhatEachCellPaints) {
    Table2D t(3, 100);
    ListViewDef d = onForm(10, 10, 150, 96, 3, 1);  // 12 rows
    d.VLines = d.HLines = 1;
    d.VLineColor = d.HLineColor = 0x0000FF;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    loadArray(t, 2, 99, h);
    pump(200);
    ASSERT_TRUE(IsWindowVisible(wnd(h)));
    std::vector<COLORREF> before = snapshot(wnd(h));
    scroll(h, SB_PAGEDOWN);
    scroll(h, SB_ENDSCROLL);
    EXPECT_EQ(cellText(h, 1), " r12c0");
    std::vector<COLORREF> shown = snapshot(wnd(h));
    EXPECT_NE(shown, before);  // the new texts are on the screen already
    RedrawWindow(wnd(h), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    pump(200);
    EXPECT_TRUE(snapshot(wnd(h)) == shown);
    del(h);
}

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
