// Definitions a careless caller passes: a layout of more windows than the bound,
// and a record whose state fields hold garbage. They run in a prefix of their
// own (win32-grid-bounds): without the bound, the cells of such a layout took
// Wine's server down, and every test beside them.
#include <gtest/gtest.h>

#include "gridcall.hpp"

using namespace gt;

namespace {

BOOL CALLBACK countOne(HWND, LPARAM p) {
    ++*reinterpret_cast<int*>(p);
    return TRUE;
}

int threadWindows() {
    int n = 0;
    EnumThreadWindows(GetCurrentThreadId(), countOne, reinterpret_cast<LPARAM>(&n));
    return n;
}

int childWindows(HWND parent) {
    int n = 0;
    for (HWND w = GetWindow(parent, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) ++n;
    return n;
}

}  // namespace

TEST(DISABLED_GridBounds, MoreWindowsThanTheBoundGiveNothing) {
    struct {
        int cols, width, height, fontSize, border;
        const char* what;
    } rows[] = {
        {5000, 120, 60, 8, 7, "5000 columns"},
        {1, 120, 100000, 1, 1, "100000 units high in 1 point"},
        {0x7FFFFFFF, 120, 40, 8, 7, "a column count no layout holds"},
        {1000, 300, 60, 8, 1, "7 rows of 1000"},
    };
    form();
    for (auto& r : rows) {
        ListViewDef d = definition(r.width, r.height, r.cols, r.border);
        d.FontSize = r.fontSize;
        vbFixed(d.Caption, r.what);
        int before = threadWindows(), children = childWindows(form());
        EXPECT_EQ(create(d), 0) << r.what;
        EXPECT_EQ(threadWindows(), before) << r.what;
        EXPECT_EQ(FindWindowA(nullptr, r.what), nullptr) << r.what;
        ListViewDef child = onForm(0, 0, r.width, r.height, r.cols, 1);
        child.FontSize = r.fontSize;
        EXPECT_EQ(create(child), 0) << r.what;
        EXPECT_EQ(childWindows(form()), children) << r.what;
    }
}

TEST(DISABLED_GridBounds, TheBoundItself) {
    // 80 units without a frame hold 10 rows: 500 columns make 5,000 cells.
    ListViewDef d = onForm(0, 0, 600, 80, 500, 1);
    int before = childWindows(form());
    Handle h = create(d);
    ASSERT_NE(h, 0);
    EXPECT_EQ(childWindows(wnd(h)), 5000);
    ListViewCell c;
    EXPECT_TRUE(getCell(h, 10, 500, c));
    EXPECT_FALSE(getCell(h, 11, 1, c));
    del(h);
    EXPECT_EQ(childWindows(form()), before);
    d.HLines = 1;  // and 10 row lines: one window too many
    EXPECT_EQ(create(d), 0);
    EXPECT_EQ(childWindows(form()), before);
}

TEST(DISABLED_GridBounds, StateFieldsOfTheDefinitionStartAtZero) {
    ListViewDef d = onForm(0, 0, 150, 100, 3, 1);
    d.ArrRef = 0x12345678;
    d.ArrLastRow = 500;
    d.ArrLastCol = 2;
    d.RsSlot = 99;
    d.TotalRows = 50;
    d.TopIndex = -7;
    d.Rows = 1000;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    for (int code : {SB_LINEDOWN, SB_ENDSCROLL, SB_PAGEDOWN, SB_ENDSCROLL, SB_THUMBPOSITION, SB_ENDSCROLL, SB_LINEUP}) {
        scroll(h, code, 100);
        EXPECT_EQ(action().Value, 0) << code;
    }
    EXPECT_EQ(cellText(h, 1), "");
    EXPECT_EQ(GetScrollPos(wnd(h), SB_VERT), 0);
    // Loaded afterwards, the grid starts at its first row.
    Table2D t(3, 30);
    loadArray(t, 2, 29, h);
    EXPECT_EQ(cellText(h, 1), " r0c0");
    scroll(h, SB_LINEDOWN);
    scroll(h, SB_ENDSCROLL);
    EXPECT_TRUE(actionIs(12, 1));
    EXPECT_EQ(cellText(h, 1), " r1c0");
    del(h);
}
