// The grid on the screen: clicks, selection colours, scrolling, keys polled on
// the timer, in-place editing.
#include <gtest/gtest.h>

#include "gridcall.hpp"

using namespace gt;

namespace {

auto selectTexts = [](SAFEARRAY** texts, Handle h) {
    vbt::fn<void(SAFEARRAY**, Handle)>("ZLGETLISTVIEWSELECT")(texts, h);
};

int idOf(Handle h, int row, int col) {
    ListViewCell c;
    return getCell(h, row, col, c) ? c.CtlId : 0;
}

}  // namespace

TEST(GridClicks, SelectRowsSkipHeaderAndColourTheRow) {
    ListViewDef d = definition(200, 100, 4);
    d.HeaderRow = 1;
    d.SelColor = 0x00FFFF;  // yellow
    Handle h = create(d);
    ASSERT_NE(h, 0);
    Table2D t(4, 30);
    loadArray(t, 3, 29, h);
    EXPECT_EQ(cellText(h, 5), " r0c0");  // the first data row follows the header

    command(h, idOf(h, 3, 2), STN_CLICKED);
    EXPECT_TRUE(actionIs(1, 3));
    EXPECT_EQ(action().hGrid, h);
    vbt::VbArray texts(VT_BSTR, 3, 1);  // 1 To 3 for a four-column grid
    selectTexts(texts.ref(), h);
    EXPECT_EQ(vbt::text(texts.data<BSTR>()[0]), " r1c1");
    EXPECT_EQ(vbt::text(texts.data<BSTR>()[2]), " r1c3");
    pump(200);
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 3, 4)), 2, 2), RGB(255, 255, 0));
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 4, 4)), 2, 2), RGB(255, 255, 255));

    command(h, idOf(h, 5, 1), STN_CLICKED);  // the old row gets its colours back
    EXPECT_TRUE(actionIs(1, 5));
    pump(200);
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 3, 4)), 2, 2), RGB(255, 255, 255));
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 5, 1)), 2, 2), RGB(255, 255, 0));

    command(h, idOf(h, 1, 2), STN_CLICKED);  // header: neither selection nor action change
    EXPECT_TRUE(actionIs(1, 5));
    vbt::VbArray row(VT_BSTR, 5, 0);
    selectTexts(row.ref(), h);
    EXPECT_EQ(vbt::text(row.data<BSTR>()[0]), " r3c0");
    EXPECT_EQ(vbt::text(row.data<BSTR>()[4]), "");  // index Cols is there, empty

    command(h, 999, STN_CLICKED);  // no such cell: selection cleared
    EXPECT_TRUE(actionIs(1, 0));
    vbt::VbArray after(VT_BSTR, 2, 0);
    selectTexts(after.ref(), h);
    EXPECT_EQ(after.data<BSTR>()[0], nullptr);
    del(h);
}

TEST(GridClicks, SelColorZeroSwapsColours) {
    ListViewDef d = definition(150, 40, 3);
    d.ForeColor = 0xFF0000;  // blue text
    d.BackColor = 0xFFFFFF;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    command(h, idOf(h, 2, 1), STN_CLICKED);
    pump(200);
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 2, 3)), 2, 2), RGB(0, 0, 255));
    EXPECT_EQ(screenColour(GetDlgItem(wnd(h), idOf(h, 1, 3)), 2, 2), RGB(255, 255, 255));
    del(h);
}

TEST(GridScroll, CodesMoveTheFirstRowAndEndScrollRefills) {
    ListViewDef d = definition(150, 100, 3);
    d.VScrollBar = 1;
    Handle h = create(d);
    ASSERT_NE(h, 0);
    Table2D t(3, 201);
    loadArray(t, 2, 200, h);
    EXPECT_TRUE(actionIs(17, 200));
    struct {
        int code, pos, action, top;
    } steps[] = {{SB_THUMBPOSITION, 50, 15, 100}, {SB_LINEDOWN, 0, 12, 101}, {SB_PAGEDOWN, 0, 14, 113},
                 {SB_PAGEUP, 0, 13, 101},         {SB_LINEUP, 0, 11, 100},   {SB_THUMBTRACK, 80, 11, 100}};
    for (auto& s : steps) {
        scroll(h, s.code, s.pos);
        EXPECT_TRUE(actionIs(s.action, s.top)) << "scroll code " << s.code;
    }
    EXPECT_EQ(cellText(h, 1), " r0c0");  // nothing refilled before the end of the scroll
    scroll(h, SB_ENDSCROLL);
    EXPECT_TRUE(actionIs(11, 100));
    EXPECT_EQ(cellText(h, 1), " r100c0");
    EXPECT_EQ(cellText(h, 36), " r111c2");
    EXPECT_EQ(GetScrollPos(wnd(h), SB_VERT), 50);
    del(h);
}

TEST(GridKeys, PolledOnTheTimer) {
    ListViewDef d = definition(150, 100, 3);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    Table2D t(3, 51);
    loadArray(t, 2, 50, h);

    EXPECT_TRUE(press(VK_END, [] { return actionIs(10, 50); }));
    EXPECT_EQ(cellText(h, 1), " r38c0");
    EXPECT_TRUE(press(VK_HOME, [] { return actionIs(9, 1); }));
    EXPECT_EQ(cellText(h, 1), " r0c0");
    EXPECT_TRUE(press(VK_DOWN, [] { return actionIs(12, 1); }));
    EXPECT_EQ(cellText(h, 1), " r1c0");
    press(VK_UP, nullptr, 400);  // at the first row: nothing is sent
    EXPECT_TRUE(actionIs(12, 1));
    scroll(h, SB_THUMBPOSITION, 100);  // TopIndex = TotalRows
    press(VK_DOWN, nullptr, 400);
    EXPECT_TRUE(actionIs(15, 50));
    press(VK_NEXT, nullptr, 400);  // Page Down at the last row: likewise
    EXPECT_TRUE(actionIs(15, 50));

    command(h, idOf(h, 2, 1), STN_CLICKED);
    EXPECT_TRUE(press(VK_RETURN, [] { return actionIs(16, 2); }));
    key(VK_SHIFT, true);
    bool moved = press(VK_DOWN, [] { return action().Code == 6; });
    key(VK_SHIFT, false);
    pump(200);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(actionIs(6, 4));  // SelRow is 3 after the simulated click, the Value one more
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    SendInput(1, &in, sizeof in);
    bool right = pump(2000, [] { return actionIs(3, 3); });
    in.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &in, sizeof in);
    pump(200);
    EXPECT_TRUE(right);
    del(h);
}

TEST(GridEdit, DoubleClickEditsAndEnterCommits) {
    ListViewDef d = definition(150, 40, 3);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    ListViewCell in{};
    in.hGrid = h;
    vbFixed(in.Text, "alt");
    setCell(in, 2, 2);
    clear(h, 1);
    auto edit = vbt::fn<void(Handle, std::int32_t, std::int32_t, std::int32_t)>("ZLEDITLISTVIEWCELL");
    int editId = 16;  // one past the 15 cells of the cell table (5 rows, 3 columns)
    edit(h, 2, 2, 0);
    EXPECT_TRUE(actionIs(18, 0));
    EXPECT_EQ(cellText(h, editId), "alt");  // the stored text, not the cleared window text
    DestroyWindow(GetDlgItem(wnd(h), editId));
    edit(h, 7, 7, 0);  // no such cell: nothing
    EXPECT_EQ(GetDlgItem(wnd(h), editId), nullptr);

    command(h, idOf(h, 3, 1), STN_DBLCLK);
    EXPECT_TRUE(actionIs(18, 0));  // not 2: editing started in the same notification
    HWND e = GetDlgItem(wnd(h), editId);
    ASSERT_NE(e, nullptr);
    char cls[16] = {};
    GetClassNameA(e, cls, sizeof cls);
    EXPECT_STREQ(cls, "Edit");
    EXPECT_EQ(GetFocus(), e);

    SetForegroundWindow(wnd(h));
    SetFocus(e);
    for (WORD vk : {WORD('A'), WORD('B'), WORD('C')}) {
        key(vk, true);
        key(vk, false);
    }
    pump(300, [&] { return text(e).size() == 3; });
    EXPECT_EQ(text(e), "abc");
    std::string committed;
    key(VK_RETURN, true);
    pump(2000, [&] {
        ListViewAction a = action();
        if (a.Code == 19 && a.Value) committed = vbt::at<const char>(a.Value);
        return !committed.empty();
    });
    key(VK_RETURN, false);
    pump(300);
    EXPECT_EQ(committed, "abc\r\n");
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 3, 1, c));
    EXPECT_STREQ(c.Text, "abc\r\n");
    EXPECT_EQ(cellText(h, c.CtlId), " abc\r\n");
    EXPECT_FALSE(IsWindow(e));  // gone once the notification had returned
    vbt::fn<void(Handle)>("ZLSETLISTVIEWFOCUS")(h);
    EXPECT_EQ(GetFocus(), GetDlgItem(wnd(h), 1));
    del(h);
}
