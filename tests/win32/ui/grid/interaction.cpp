// The grid on the screen: clicks, selection colours, scrolling, keys polled on
// the timer, in-place editing.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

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

// Presses Enter in an editor until the grid reports the commit (code 19): the
// committed text, empty when none came.
std::string commitEdit(HWND e, HWND front) {
    std::string committed;
    for (int attempt = 0; attempt < 4 && committed.empty() && IsWindowVisible(e); ++attempt) {
        keepInFront(front);
        if (GetFocus() != e) SetFocus(e);
        key(VK_RETURN, true);
        pump(1000, [&] {
            ListViewAction a = action();
            if (a.Code == 19 && a.Value) committed = vbt::at<const char>(a.Value);
            return !committed.empty();
        });
        key(VK_RETURN, false);
        pump(300);
    }
    return committed;
}

}  // namespace

TEST(GridClicks, SelectRowsSkipHeaderAndColourTheRow) {
    ListViewDef d = onForm(10, 10, 200, 100, 4, 1);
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
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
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
    ListViewDef d = onForm(10, 10, 150, 100, 3, 1);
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
    ListViewDef d = onForm(10, 10, 150, 100, 3, 1);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    Table2D t(3, 51);
    loadArray(t, 2, 50, h);

    EXPECT_TRUE(press(form(), VK_END, [] { return actionIs(10, 50); }));
    EXPECT_EQ(cellText(h, 1), " r39c0");  // the last row, 50, at the bottom of the 12
    EXPECT_EQ(cellText(h, 34), " r50c0");
    EXPECT_TRUE(press(form(), VK_HOME, [] { return actionIs(9, 1); }));
    EXPECT_EQ(cellText(h, 1), " r0c0");
    EXPECT_TRUE(press(form(), VK_DOWN, [] { return actionIs(12, 1); }));
    EXPECT_EQ(cellText(h, 1), " r1c0");
    EXPECT_TRUE(press(form(), VK_UP, [] { return actionIs(11, 0); }));  // back to the first record, row 0
    EXPECT_EQ(cellText(h, 1), " r0c0");
    press(form(), VK_UP, nullptr, 400);  // at the first row: nothing is sent
    press(form(), VK_PRIOR, nullptr, 400);
    EXPECT_TRUE(actionIs(11, 0));
    scroll(h, SB_THUMBPOSITION, 100);  // the last row on top
    press(form(), VK_DOWN, nullptr, 400);
    EXPECT_TRUE(actionIs(15, 50));
    press(form(), VK_NEXT, nullptr, 400);  // Page Down at the last row: likewise
    EXPECT_TRUE(actionIs(15, 50));

    command(h, idOf(h, 2, 1), STN_CLICKED);
    EXPECT_TRUE(press(form(), VK_RETURN, [] { return actionIs(16, 2); }));
    key(VK_SHIFT, true);
    bool moved = press(form(), VK_DOWN, [] { return action().Code == 6; });
    key(VK_SHIFT, false);
    pump(200);
    EXPECT_TRUE(moved);
    EXPECT_TRUE(actionIs(6, 4));  // SelRow is 3 after the simulated click, the Value one more
    RECT cellRect;  // the right button goes down over the grid, not over another program's window
    GetWindowRect(GetDlgItem(wnd(h), 5), &cellRect);
    SetCursorPos(cellRect.left + 3, cellRect.top + 3);
    keepInFront(form());
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_RIGHTDOWN;
    SendInput(1, &in, sizeof in);
    bool right = pump(2000, [&] {
        keepInFront(form());
        return actionIs(3, 3);
    });
    in.mi.dwFlags = MOUSEEVENTF_RIGHTUP;
    SendInput(1, &in, sizeof in);
    pump(200);
    EXPECT_TRUE(right);
    del(h);
}

TEST(GridEdit, DoubleClickEditsAndEnterCommits) {
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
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

    typeInto(e, form(), "ABC");
    EXPECT_EQ(text(e), "abc");
    EXPECT_EQ(commitEdit(e, form()), "abc\r\n");
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 3, 1, c));
    EXPECT_STREQ(c.Text, "abc\r\n");
    EXPECT_EQ(cellText(h, c.CtlId), " abc\r\n");
    EXPECT_FALSE(IsWindow(e));  // gone once the notification had returned
    vbt::fn<void(Handle)>("ZLSETLISTVIEWFOCUS")(h);
    EXPECT_EQ(GetFocus(), GetDlgItem(wnd(h), 1));
    del(h);
}

namespace {

// Two grids side by side on the test form, each over its own array.
struct TwoGrids {
    Table2D left{3, 100}, right{3, 60};
    Handle a = 0, b = 0;
    TwoGrids() {
        ListViewDef da = onForm(10, 10, 150, 100, 3), db = onForm(330, 10, 150, 100, 3);
        da.SelColor = db.SelColor = 0x00FFFF;  // yellow
        a = create(da);
        b = create(db);
        loadArray(left, 2, 99, a);
        loadArray(right, 2, 59, b);
        pump(100);
    }
    ~TwoGrids() {
        del(a);
        del(b);
    }
    COLORREF colour(Handle h, int row) const { return screenColour(GetDlgItem(wnd(h), idOf(h, row, 2)), 2, 2); }
};

constexpr COLORREF kYellow = RGB(255, 255, 0), kWhite = RGB(255, 255, 255);

// The grid's in-place editors.
std::vector<HWND> editorsOf(Handle h) {
    std::vector<HWND> found;
    for (HWND w = GetWindow(wnd(h), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
        char cls[16] = {};
        GetClassNameA(w, cls, sizeof cls);
        if (lstrcmpiA(cls, "Edit") == 0) found.push_back(w);
    }
    return found;
}

}  // namespace

TEST(GridTwo, EachGridKeepsItsOwnSelection) {
    TwoGrids g;
    ASSERT_NE(g.a, 0);
    ASSERT_NE(g.b, 0);
    struct {
        bool inA;
        int row;
        int selA, selB;  // the highlighted row of each grid afterwards, 0 = none
    } clicks[] = {{true, 3, 3, 0}, {false, 5, 3, 5}, {true, 7, 7, 5}, {false, 2, 7, 2}};
    for (auto& c : clicks) {
        Handle h = c.inA ? g.a : g.b;
        command(h, idOf(h, c.row, 1), STN_CLICKED);
        EXPECT_TRUE(actionIs(1, c.row)) << c.row;
        EXPECT_EQ(action().hGrid, h);
        pump(150);
        for (int row = 1; row <= 12; ++row) {
            EXPECT_EQ(g.colour(g.a, row), row == c.selA ? kYellow : kWhite) << "grid a, row " << row << " after " << c.row;
            EXPECT_EQ(g.colour(g.b, row), row == c.selB ? kYellow : kWhite) << "grid b, row " << row << " after " << c.row;
        }
    }
    // Each grid hands out the texts of its own selected row.
    vbt::VbArray texts(VT_BSTR, 3, 0);
    selectTexts(texts.ref(), g.a);
    EXPECT_EQ(vbt::text(texts.data<BSTR>()[0]), " r6c0");
    selectTexts(texts.ref(), g.b);
    EXPECT_EQ(vbt::text(texts.data<BSTR>()[0]), " r1c0");
}

TEST(GridTwo, KeysMoveOnlyTheGridTheUserIsIn) {
    TwoGrids g;
    ASSERT_NE(g.a, 0);
    ASSERT_NE(g.b, 0);
    command(g.a, idOf(g.a, 2, 1), STN_CLICKED);
    EXPECT_TRUE(press(form(), VK_DOWN, [&] { return actionIs(12, 1); }));
    EXPECT_EQ(cellText(g.a, 1), " r1c0");
    EXPECT_EQ(cellText(g.b, 1), " r0c0");

    vbt::fn<void(Handle)>("ZLSETLISTVIEWFOCUS")(g.b);
    EXPECT_TRUE(press(form(), VK_NEXT, [&] { return actionIs(14, 12); }));
    pump(300);
    EXPECT_EQ(cellText(g.a, 1), " r1c0");
    EXPECT_EQ(cellText(g.b, 1), " r12c0");

    // The user in another window: neither grid moves, and the Enter is not theirs.
    press(form(1), VK_DOWN, nullptr, 500);
    press(form(1), VK_RETURN, nullptr, 300);
    EXPECT_TRUE(actionIs(14, 12));
    EXPECT_EQ(cellText(g.a, 1), " r1c0");
    EXPECT_EQ(cellText(g.b, 1), " r12c0");
}

TEST(GridTwo, ScrollsToTheFirstAndTheLastRow) {
    TwoGrids g;
    ASSERT_NE(g.a, 0);
    vbt::fn<void(Handle)>("ZLSETLISTVIEWFOCUS")(g.a);
    scroll(g.a, SB_THUMBPOSITION, 10);  // row 10 on top
    scroll(g.a, SB_ENDSCROLL);
    EXPECT_TRUE(press(form(), VK_PRIOR, [] { return actionIs(13, 0); }));
    EXPECT_EQ(cellText(g.a, 1), " r0c0");
    scroll(g.a, SB_LINEDOWN);
    scroll(g.a, SB_LINEUP);
    EXPECT_TRUE(actionIs(11, 0));
    // End: 100 rows (0 to 99) on 12 rows show 88 to 99.
    EXPECT_TRUE(press(form(), VK_END, [] { return actionIs(10, 99); }));
    EXPECT_EQ(cellText(g.a, 1), " r88c0");
    EXPECT_EQ(cellText(g.a, 36), " r99c2");
    // The box at the end: the last row on top, the rows below it empty.
    scroll(g.a, SB_THUMBPOSITION, 100);
    scroll(g.a, SB_ENDSCROLL);
    EXPECT_TRUE(actionIs(15, 99));
    EXPECT_EQ(cellText(g.a, 1), " r99c0");
    for (int id = 4; id <= 36; ++id) EXPECT_EQ(cellText(g.a, id), "") << id;
    EXPECT_EQ(GetScrollPos(wnd(g.a), SB_VERT), 100);
    scroll(g.a, SB_LINEDOWN);
    EXPECT_TRUE(actionIs(12, 99));
}

TEST(GridEdit, TheCommitIsSeenByAPollEvery100ms) {
    ListViewDef d = onForm(10, 150, 150, 40, 3);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    command(h, idOf(h, 2, 1), STN_CLICKED);  // a selected row: an Enter of its own would report 16
    command(h, idOf(h, 3, 2), STN_DBLCLK);
    ASSERT_EQ(editorsOf(h).size(), 1u);
    HWND e = editorsOf(h)[0];
    typeInto(e, form(), "XY");
    EXPECT_EQ(text(e), "xy");
    // Enter held for 400 ms, as a user does; the caller reads the action every
    // 100 ms. Again only when the Enter went to another program's window.
    std::vector<int> seen;
    for (int attempt = 0; attempt < 3 && IsWindowVisible(e); ++attempt) {
        seen.clear();
        keepInFront(form());
        if (GetFocus() != e) SetFocus(e);
        key(VK_RETURN, true);
        for (int poll = 0; poll < 10; ++poll) {
            if (poll == 4) key(VK_RETURN, false);
            pump(100);
            seen.push_back(action().Code);
        }
    }
    auto commit = std::find(seen.begin(), seen.end(), 19);
    ASSERT_NE(commit, seen.end()) << testing::PrintToString(seen);
    for (auto it = commit; it != seen.end(); ++it) EXPECT_EQ(*it, 19) << "poll " << (it - seen.begin());
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 3, 2, c));
    EXPECT_STREQ(c.Text, "xy\r\n");
    // A later Enter, with no editor open, is an Enter of its own again.
    EXPECT_TRUE(press(form(), VK_RETURN, [] { return actionIs(16, 2); }));
    del(h);
}

TEST(GridEdit, OneEditorAtATimeAndItShowsABorder) {
    ListViewDef d = onForm(10, 220, 150, 40, 3);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    auto edit = vbt::fn<void(Handle, std::int32_t, std::int32_t, std::int32_t)>("ZLEDITLISTVIEWCELL");
    auto editors = [&] { return editorsOf(h).size(); };
    edit(h, 2, 2, 0);
    edit(h, 2, 2, 0);
    EXPECT_EQ(editors(), 1u);
    edit(h, 4, 1, 0);  // another cell: the first editor goes
    ASSERT_EQ(editors(), 1u);
    HWND e = editorsOf(h)[0];
    pump(200);
    // Its frame differs from its white ground, and from the white cells around it.
    RECT r;
    GetWindowRect(e, &r);
    HDC dc = GetWindowDC(e);
    COLORREF frame = GetPixel(dc, 0, (r.bottom - r.top) / 2), inside = GetPixel(dc, 4, (r.bottom - r.top) / 2);
    ReleaseDC(e, dc);
    EXPECT_NE(frame, inside);
    EXPECT_NE(frame, kWhite);
    del(h);
}
