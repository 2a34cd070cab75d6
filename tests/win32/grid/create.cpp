// Creating grids: styles, measured rows, cell and line positions, cells set,
// read, cleared and deleted.
#include <gtest/gtest.h>

#include "gridcall.hpp"

using namespace gt;

namespace {

// Units of the grid's own measure, read back from a window in pixels.
int unitsX(Handle h, int px) {
    // This inverts MapDialogRect: 1000 units become r.right pixels, and px is scaled back by that
    // ratio. Adding r.right before dividing by twice r.right rounds to the nearest unit. If 1000
    // units map to 1500 pixels, 73 pixels give (146000 + 1500) / 3000 = 49. The long long factor
    // keeps the product out of int overflow.
    RECT r{0, 0, 1000, 1000};
    MapDialogRect(wnd(h), &r);
    return static_cast<int>((2LL * px * 1000 + r.right) / (2LL * r.right));
}

// Counts from row 1 upwards until getCell fails, so the result is also the number of the last row.
// A column the grid does not have gives 0.
int rowsOf(Handle h, int col = 1) {
    int rows = 0;
    ListViewCell c;
    while (getCell(h, rows + 1, col, c)) ++rows;
    return rows;
}

}  // namespace

TEST(GridCreate, DefaultFontAndRowsOfAHundredUnits) {
    ListViewDef d = definition(150, 100, 3);
    vbFixed(d.FontName, "");  // VB's empty fixed-length string: all spaces
    Handle h = create(d);
    ASSERT_NE(h, 0);
    EXPECT_TRUE(IsWindowVisible(wnd(h)));
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(wnd(h), WM_GETFONT, 0, 0));
    LOGFONTA lf{};
    ASSERT_TRUE(GetObjectA(font, sizeof lf, &lf));
    EXPECT_STREQ(lf.lfFaceName, "Arial");
    HDC screen = GetDC(nullptr);
    // A negative lfHeight asks for character height without internal leading. Eight points at 96
    // dots per inch are MulDiv(8, 96, 72) = 11, so -11 is expected there.
    EXPECT_EQ(lf.lfHeight, -MulDiv(8, GetDeviceCaps(screen, LOGPIXELSY), 72));
    ReleaseDC(nullptr, screen);
    // Rows are 8 units high: twelve take 96 of the 100 units, and a thirteenth would end at 104.
    EXPECT_EQ(rowsOf(h), 12);
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 2, 1, c));
    EXPECT_EQ(c.Height, 8);
    EXPECT_EQ(c.Y, 8);
    // Control ids run along the rows from 1, so row 2, column 1 of three columns is (2 - 1) * 3 +
    // 1 = 4.
    EXPECT_EQ(c.CtlId, 4);
    EXPECT_EQ(c.Align, 1);
    del(h);
    EXPECT_FALSE(IsWindow(wnd(h)));
}

TEST(GridCreate, EqualColumnsAndTheirLines) {
    ListViewDef d = definition(150, 100, 3);
    vbFixed(d.ColWidths, "");  // VB's empty fixed-length strings: all spaces
    vbFixed(d.ColLines, "");
    d.VLines = 1;
    d.HLines = 1;
    d.VLineColor = 0x0000FF;
    d.HLineColor = 0x00FF00;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    // A column's line lies on its last unit, X + Width - 1: 0 + 49 - 1 = 48, 49 + 49 - 1 = 97, 98
    // + 49 - 1 = 146.
    int xs[] = {0, 49, 98}, lines[] = {48, 97, 146};
    for (int l = 1; l <= 3; ++l) {
        ListViewCell c;
        ASSERT_TRUE(getCell(h, 1, l, c)) << l;
        EXPECT_EQ(c.X, xs[l - 1]) << l;
        EXPECT_EQ(c.Width, 49) << l;
        HWND cw = GetDlgItem(wnd(h), c.CtlId);
        EXPECT_EQ(placeIn(h, cw).x, pixels(h, c.X, 0).x) << l;
        // Vertical lines are child windows with ids 50000 + column, horizontal ones 55000 + row,
        // apart from the cell ids that start at 1.
        HWND line = GetDlgItem(wnd(h), 50000 + l);
        ASSERT_NE(line, nullptr) << l;
        EXPECT_EQ(unitsX(h, placeIn(h, line).x), lines[l - 1]) << l;
    }
    for (int i = 1; i <= 12; ++i) {
        HWND line = GetDlgItem(wnd(h), 55000 + i);
        ASSERT_NE(line, nullptr) << i;
        // The line of row i stands where the next row begins, so row 3 has its line at 24 units.
        EXPECT_EQ(placeIn(h, line).y, pixels(h, 0, 8 * i).y) << i;
    }
    EXPECT_EQ(GetDlgItem(wnd(h), 55013), nullptr);
    pump(300);
    // A COLORREF holds red in its low byte, so 0x0000FF is pure red and not blue.
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), 50002), 0, 3), RGB(255, 0, 0));
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), 55003), 5, 0), RGB(0, 255, 0));
    del(h);
}

TEST(GridCreate, ListedColumnWidthsAndLines) {
    ListViewDef d = definition(200, 40, 3);
    vbFixed(d.ColWidths, "40;60;50");
    vbFixed(d.ColLines, "40;100;150");
    d.VLines = 1;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    // ColLines gives running right edges (40, 40 + 60, 100 + 50), and each line is expected one
    // unit before its edge. Row 5 below starts at 4 * 8 = 32 units, the last row that fits in 40.
    int xs[] = {0, 40, 100}, ws[] = {40, 60, 50}, lines[] = {39, 99, 149};
    for (int l = 1; l <= 3; ++l) {
        ListViewCell c;
        ASSERT_TRUE(getCell(h, 5, l, c)) << l;
        EXPECT_EQ(c.X, xs[l - 1]) << l;
        EXPECT_EQ(c.Width, ws[l - 1]) << l;
        EXPECT_EQ(c.Y, 32) << l;
        EXPECT_EQ(unitsX(h, placeIn(h, GetDlgItem(wnd(h), 50000 + l)).x), lines[l - 1]) << l;
    }
    del(h);
}

TEST(GridCreate, BorderStyles) {
    const DWORD vs = WS_VSCROLL;
    struct {
        int border;
        DWORD style, exStyle;
        const char* title;
    } rows[] = {
        {1, WS_POPUP, 0, ""},
        {2, WS_POPUP | WS_BORDER, 0, ""},
        {3, WS_POPUP | WS_DLGFRAME, WS_EX_WINDOWEDGE, ""},
        {4, WS_POPUP, WS_EX_CLIENTEDGE, ""},
        {5, WS_POPUP | WS_DLGFRAME, WS_EX_CLIENTEDGE, ""},
        {6, WS_POPUP | WS_DLGFRAME, WS_EX_STATICEDGE, ""},
        {7, WS_CAPTION, 0, "Kunden"},
        {8, WS_OVERLAPPEDWINDOW, 0, "Kunden"},
    };
    for (auto& r : rows) {
        ListViewDef d = definition(120, 80, 2, r.border);
        d.VScrollBar = 1;
        vbFixed(d.Caption, "Kunden");
        Handle h = create(d);
        ASSERT_NE(h, 0) << r.border;
        DWORD style = static_cast<DWORD>(GetWindowLongA(wnd(h), GWL_STYLE));
        DWORD ex = static_cast<DWORD>(GetWindowLongA(wnd(h), GWL_EXSTYLE));
        // Only the listed bits must be present here; others may be set as well. The scroll bar is
        // requested for every border, so WS_VSCROLL is part of each expectation.
        EXPECT_EQ(style & (r.style | vs), r.style | vs) << r.border;
        if (r.border <= 6) {
            // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the frame bits are compared
            // exactly: borders 1 to 6 must show neither a full caption nor a sizing frame.
            EXPECT_EQ(style & (WS_CAPTION | WS_THICKFRAME), r.border == 2 ? WS_BORDER : (r.style & WS_DLGFRAME)) << r.border;
        }
        EXPECT_EQ(ex & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_STATICEDGE) & r.exStyle, r.exStyle) << r.border;
        char title[64] = {};
        GetWindowTextA(wnd(h), title, sizeof title);
        // The caption is set for every border, but only 7 and 8 show it; the others must leave the
        // window text empty.
        EXPECT_STREQ(title, r.title) << r.border;
        // Every row stands wholly inside the client area, and one more would not.
        RECT client;
        GetClientRect(wnd(h), &client);
        int rows = rowsOf(h);
        ListViewCell first, last;
        ASSERT_TRUE(getCell(h, 2, 2, first)) << r.border;
        ASSERT_TRUE(getCell(h, rows, 2, last)) << r.border;
        HWND lastWindow = GetDlgItem(wnd(h), last.CtlId);
        RECT lr;
        GetWindowRect(lastWindow, &lr);
        int bottom = placeIn(h, lastWindow).y + (lr.bottom - lr.top);
        EXPECT_LE(bottom, client.bottom) << r.border;
        // The cell named first is in row 2, so its Y is the height of one row, and rows * first.Y
        // is the top of the row after the last. With Y = 8 and 9 rows that is 72 units; adding a
        // cell's pixel height gives where that extra row would end.
        EXPECT_GT(pixels(h, 0, rows * first.Y).y + (lr.bottom - lr.top), client.bottom) << r.border;
        del(h);
    }
    // Borders run from 1 to 8. A number outside that range yields handle 0, so there is nothing to
    // delete.
    for (int bad : {0, 9, -1}) {
        ListViewDef d = definition(120, 80, 2, bad);
        EXPECT_EQ(create(d), 0) << bad;
    }
}

TEST(GridCreate, ClosedByItsCloseBoxKeepsItsRecords) {
    ListViewDef d = definition(120, 40, 2, 8);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    // SendMessage returns after the window has handled WM_CLOSE, so the window can be checked at
    // once. Closing destroys the window only; the cell records last until del.
    SendMessageA(wnd(h), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(wnd(h)));
    ListViewCell c;
    EXPECT_TRUE(getCell(h, 1, 2, c));
    pump(200);
    EXPECT_NE(action().Code, 1);  // not taken as a click on cell 2
    del(h);
    EXPECT_FALSE(getCell(h, 1, 2, c));
}

TEST(GridCreate, AsChildOfAWindow) {
    HWND parent = CreateWindowExA(0, "STATIC", "", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
    ListViewDef d = definition(100, 50, 2);
    d.hParent = vbt::ptr(parent);
    d.AsChild = 1;
    d.Left = 30;
    d.Top = 20;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    EXPECT_EQ(GetParent(wnd(h)), parent);
    RECT r;
    GetWindowRect(wnd(h), &r);
    POINT p{r.left, r.top};
    ScreenToClient(parent, &p);
    // Left and Top come back unchanged in the parent's client pixels, without conversion from grid
    // units.
    EXPECT_EQ(p.x, 30);
    EXPECT_EQ(p.y, 20);
    // The grid goes first, because destroying the parent would destroy its child windows too.
    del(h);
    DestroyWindow(parent);
}

TEST(GridCells, SetReadAndClear) {
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    ListViewCell in{};
    in.hGrid = h;
    vbFixed(in.Text, "  Meier  ");
    in.Align = 3;
    in.ForeColor = 0;  // black cannot be set: the stored colour stays
    in.BackColor = 0x00FFFF;
    in.X = 99;  // never taken
    setCell(in, 2, 3);
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 2, 3, c));
    EXPECT_STREQ(c.Text, "Meier");
    EXPECT_EQ(c.Align, 3);
    EXPECT_EQ(c.BackColor, 0x00FFFF);
    EXPECT_EQ(c.ForeColor, 0);
    // The third column still starts at 2 * 49 = 98; the 99 passed in had no effect.
    EXPECT_EQ(c.X, 98);
    HWND w = GetDlgItem(wnd(h), c.CtlId);
    EXPECT_EQ(text(w), "Meier");
    // The low 16 bits of a window style belong to the control class, so the mask drops the general
    // WS_ bits and leaves the static control's own. Alignment 3 shows as SS_RIGHT.
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & 0xFFFF, SS_NOTIFY | SS_RIGHT);
    pump(200);
    EXPECT_EQ(screenColour(w, 2, 2), RGB(255, 255, 0));

    // Align 0 keeps the stored alignment but rebuilds the window left-aligned.
    ListViewCell again{};
    again.hGrid = h;
    // Every field except the grid handle is zero or empty, and the empty text leaves the stored
    // "Meier" in place.
    setCell(again, 2, 3);
    ASSERT_TRUE(getCell(h, 2, 3, c));
    EXPECT_EQ(c.Align, 3);
    EXPECT_STREQ(c.Text, "Meier");
    // The window is looked up again by id, since the handle from before the rebuild no longer
    // stands for this cell.
    w = GetDlgItem(wnd(h), c.CtlId);
    EXPECT_EQ(GetWindowLongA(w, GWL_STYLE) & 0xFFFF, SS_NOTIFY);

    // A row and a column at once.
    ListViewCell row{};
    row.hGrid = h;
    vbFixed(row.Text, "r");
    setRow(row, 1);
    ListViewCell col{};
    col.hGrid = h;
    vbFixed(col.Text, "c");
    // Row 1 holds ids 1 to 3 and column 2 holds ids 2 and 5. Cell 2 is in both, and the later call
    // wins, so it reads "c"; cell 4 is in neither and stays empty.
    setColumn(col, 2);
    EXPECT_EQ(cellText(h, 1), "r");
    EXPECT_EQ(cellText(h, 2), "c");
    EXPECT_EQ(cellText(h, 3), "r");
    EXPECT_EQ(cellText(h, 5), "c");
    EXPECT_EQ(cellText(h, 4), "");

    // A cell that does not exist is ignored, and the passed record stays as it was.
    ListViewCell none{};
    none.hGrid = h;
    vbFixed(none.Text, "x");
    setCell(none, 9, 9);
    EXPECT_FALSE(getCell(h, 9, 9, c));

    clear(h, 1);  // window texts only
    EXPECT_EQ(cellText(h, 1), "");
    ASSERT_TRUE(getCell(h, 1, 1, c));
    EXPECT_STREQ(c.Text, "r");
    clear(h, 3);  // colours back to the grid's, stored colours untouched
    pump(200);
    // Id 6 is row 2, column 3, the cell painted yellow above: (2 - 1) * 3 + 3.
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), 6), 2, 2), RGB(255, 255, 255));
    ASSERT_TRUE(getCell(h, 2, 3, c));
    EXPECT_EQ(c.BackColor, 0x00FFFF);
    del(h);
}

TEST(GridCells, DeletingTheMiddleOfThreeGrids) {
    ListViewDef d1 = onForm(10, 10, 100, 24, 2, 1), d2 = onForm(170, 10, 100, 24, 2, 1), d3 = onForm(330, 10, 100, 24, 2, 1);
    Handle a = create(d1), b = create(d2), c3 = create(d3);
    ASSERT_NE(a, 0);
    ASSERT_NE(b, 0);
    ASSERT_NE(c3, 0);
    ListViewCell c;
    ASSERT_EQ(rowsOf(b), 3);

    del(12345);  // names no grid: nothing happens to any
    EXPECT_TRUE(IsWindow(wnd(b)));
    EXPECT_TRUE(getCell(b, 1, 1, c));

    del(b);
    EXPECT_FALSE(IsWindow(wnd(b)));
    EXPECT_FALSE(getCell(b, 1, 1, c));
    for (Handle g : {a, c3})
        for (int row = 1; row <= 3; ++row)
            for (int col = 1; col <= 2; ++col) {
                ASSERT_TRUE(getCell(g, row, col, c)) << row << "," << col;
                // Ids are numbered within each grid, so removing the middle one must not shift its
                // neighbours: row 3, column 2 of two columns is still 2 * 2 + 2 = 6.
                EXPECT_EQ(c.CtlId, (row - 1) * 2 + col);
            }
    del(a);

    // The one grid left keeps working when a handle that names no grid is deleted.
    del(a);
    EXPECT_TRUE(IsWindow(wnd(c3)));
    ASSERT_TRUE(getCell(c3, 3, 2, c));
    ListViewCell in{};
    in.hGrid = c3;
    vbFixed(in.Text, "still here");
    setCell(in, 3, 2);
    // Cell 6 is row 3, column 2, read from its window, so the write reached the remaining grid's
    // control.
    EXPECT_EQ(cellText(c3, 6), "still here");
    del(c3);
    EXPECT_FALSE(getCell(c3, 1, 1, c));
}
