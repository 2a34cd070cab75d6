// The examples of the grid reference page, call for call. The test's form stands
// in for the UserForm whose window the page takes; the user's clicks and typing
// arrive as the messages the grid gets from them.
#include <gtest/gtest.h>

#include "gridcall.hpp"

using namespace gt;

namespace {

// The page's grid: a child of the form at (10, 10), 150 x 40 units, 3 columns, style 1.
Handle pageGrid() {
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
    return create(d);
}

// Dim c As ListViewCell: c.hGrid = grid (fixed strings start as zero bytes).
ListViewCell cellOf(Handle h) {
    ListViewCell c{};
    c.hGrid = h;
    return c;
}

ListViewCell stored(Handle h, int row, int col) {
    ListViewCell c{};
    c.hGrid = h;
    std::int32_t r = row, k = col;
    vbt::fn<void(ListViewCell*, std::int32_t*, std::int32_t*)>("ZLGETLISTVIEWCELL")(&c, &r, &k);
    return c;
}

// ReDim data(0 To 2, 0 To 999) holding "r<row>c<col>".
struct PageData : Table2D {
    PageData() : Table2D(3, 1000) {}
};

auto edit() { return vbt::fn<void(Handle, std::int32_t, std::int32_t, std::int32_t)>("ZLEDITLISTVIEWCELL"); }

}  // namespace

TEST(Example, ZLCREATELISTVIEW) {
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
    Handle grid = create(d);
    EXPECT_NE(grid, 0);
    d.Border = 9;
    EXPECT_EQ(create(d), 0);
    del(grid);
}

TEST(Example, ZLCLEARLISTVIEW) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    vbFixed(c.Text, "kept");
    setCell(c, 1, 1);
    clear(grid, 1);
    EXPECT_EQ(cellText(grid, 1), "");
    EXPECT_STREQ(stored(grid, 1, 1).Text, "kept");
    del(grid);
}

TEST(Example, ZLSETLISTVIEWCELL) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    vbFixed(c.Text, "  Total  ");
    c.Align = 3;
    setCell(c, 2, 3);
    ListViewCell back = stored(grid, 2, 3);
    EXPECT_STREQ(back.Text, "Total");
    EXPECT_EQ(back.Align, 3);
    EXPECT_EQ(back.CtlId, 6);
    del(grid);
}

TEST(Example, ZLSETLISTVIEWROW) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    c.BackColor = RGB(255, 255, 0);
    setRow(c, 2);
    EXPECT_EQ(stored(grid, 2, 1).BackColor, 65535);
    EXPECT_EQ(stored(grid, 2, 3).BackColor, 65535);
    EXPECT_NE(stored(grid, 3, 1).BackColor, 65535);
    del(grid);
}

TEST(Example, ZLSETLISTVIEWCOLUMN) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    c.ForeColor = RGB(255, 0, 0);
    setColumn(c, 2);
    EXPECT_EQ(stored(grid, 4, 2).ForeColor, 255);
    EXPECT_NE(stored(grid, 4, 1).ForeColor, 255);
    del(grid);
}

TEST(Example, ZLGETLISTVIEWCELL) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    vbFixed(c.Text, "B2");
    setCell(c, 2, 2);
    ListViewCell back = stored(grid, 2, 2);
    EXPECT_STREQ(back.Text, "B2");
    EXPECT_EQ(back.Row, 2);
    EXPECT_EQ(back.Col, 2);
    EXPECT_EQ(stored(grid, 9, 1).CtlId, 0);
    del(grid);
}

TEST(Example, ZLDELLISTVIEW) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    del(grid);
    EXPECT_FALSE(IsWindow(wnd(grid)));
    EXPECT_EQ(stored(grid, 1, 1).CtlId, 0);
    del(grid);
}

TEST(Example, ZLEDITLISTVIEWCELL) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    ListViewCell c = cellOf(grid);
    vbFixed(c.Text, "old");
    setCell(c, 2, 2);
    edit()(grid, 2, 2, 0);
    EXPECT_EQ(cellText(grid, 16), "old");  // the editor: one past the 15 cells
    EXPECT_EQ(action().Code, 18);
    del(grid);
}

TEST(Example, ZLGETLISTVIEWACTION) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    PageData data;
    loadArray(data, 2, 999, grid);
    ListViewAction a = action();
    EXPECT_EQ(a.Code, 17);
    EXPECT_EQ(a.Value, 999);
    edit()(grid, 1, 2, 0);
    HWND editor = GetDlgItem(wnd(grid), 16);
    ASSERT_NE(editor, nullptr);
    // What the user typed over the editor's text (a multi-line edit reports a typed
    // change, not a WM_SETTEXT).
    SendMessageA(editor, EM_SETSEL, 0, -1);
    SendMessageA(editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("abc"));
    ASSERT_EQ(text(editor), "abc");
    a = action();
    EXPECT_EQ(a.hGrid, grid);
    EXPECT_EQ(a.Code, 20);
    vbt::LongPtr p = a.Value;
    EXPECT_EQ(vbt::take(vbt::fn<BSTR(vbt::LongPtr*, std::int32_t)>("ZLPEEKSTR")(&p, 255)), "abc");
    del(grid);
}

TEST(Example, ZLGETLISTVIEWSELECT) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    PageData data;
    loadArray(data, 2, 999, grid);
    ListViewCell c;
    ASSERT_TRUE(getCell(grid, 3, 1, c));
    command(grid, c.CtlId, STN_CLICKED);  // the user's click on row 3
    ListViewAction a = action();
    EXPECT_EQ(a.hGrid, grid);
    EXPECT_EQ(a.Code, 1);
    EXPECT_EQ(a.Value, 3);
    vbt::VbArray row(VT_BSTR, 3);
    vbt::fn<void(SAFEARRAY**, Handle)>("ZLGETLISTVIEWSELECT")(row.ref(), grid);
    EXPECT_EQ(vbt::text(row.data<BSTR>()[0]), " r2c0");
    EXPECT_EQ(vbt::text(row.data<BSTR>()[2]), " r2c2");
    del(grid);
}

TEST(Example, ZLSETLISTVIEWFOCUS) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    vbt::fn<void(Handle)>("ZLSETLISTVIEWFOCUS")(grid);
    EXPECT_EQ(GetFocus(), GetDlgItem(wnd(grid), 1));
    del(grid);
}

TEST(Example, ZLLOADARRLISTVIEW) {
    Handle grid = pageGrid();
    ASSERT_NE(grid, 0);
    PageData data;
    loadArray(data, 2, 999, grid);
    EXPECT_EQ(action().Value, 999);
    EXPECT_STREQ(stored(grid, 5, 3).Text, " r4c2");
    del(grid);
}
