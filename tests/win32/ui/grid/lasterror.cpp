// Err.LastDllError after the grid functions: 87 for a grid, cell, row, column,
// mode or record that is none, 0 after a call that did what was asked (nothing
// selected is an answer too).
#include <gtest/gtest.h>

#include "gridcall.hpp"
#include "lasterror.hpp"

using namespace gt;
using namespace vbt;

TEST(LastError, GridFunctions) {
    auto createGrid = fn<Handle(ListViewDef*)>("ZLCREATELISTVIEW");
    auto delGrid = fn<void(Handle)>("ZLDELLISTVIEW");
    auto clearGrid = fn<void(Handle, unsigned char)>("ZLCLEARLISTVIEW");
    auto setCellOf = fn<void(ListViewCell*, std::int32_t, std::int32_t)>("ZLSETLISTVIEWCELL");
    auto setRowOf = fn<void(ListViewCell*, std::int32_t)>("ZLSETLISTVIEWROW");
    auto setColumnOf = fn<void(ListViewCell*, std::int32_t)>("ZLSETLISTVIEWCOLUMN");
    auto getCellOf = fn<void(ListViewCell*, std::int32_t*, std::int32_t*)>("ZLGETLISTVIEWCELL");
    auto edit = fn<void(Handle, std::int32_t, std::int32_t, std::int32_t)>("ZLEDITLISTVIEWCELL");
    auto lastAction = fn<void(ListViewAction*)>("ZLGETLISTVIEWACTION");
    auto selected = fn<void(SAFEARRAY**, Handle)>("ZLGETLISTVIEWSELECT");
    auto focus = fn<void(Handle)>("ZLSETLISTVIEWFOCUS");
    auto loadRecords = fn<void(VARIANT*, Handle)>("ZLLOADRECLISTVIEW");
    auto loadArr = fn<void(SAFEARRAY**, std::int32_t, std::int32_t, Handle)>("ZLLOADARRLISTVIEW");
    ListViewDef d = onForm(10, 10, 150, 96, 3, 1);
    ListViewDef badBorder = onForm(10, 10, 150, 96, 3, 99);
    Handle h = 0;
    const Handle noGrid = vbt::ptr(form());
    ListViewCell cell{};
    ListViewAction a{};
    std::int32_t row = 1, col = 1, farRow = 999;
    Table2D table(3, 20);
    VbArray texts(VT_BSTR, 4);
    VARIANT nothing;
    VariantInit(&nothing);
    expectCauses({
        {"ZLCREATELISTVIEW", [&] {
             auto [r, e] = withLastError([&] { return createGrid(&d); });
             h = r;
             cell.hGrid = r;
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLCREATELISTVIEW of border style 99", [&] {
             auto [r, e] = withLastError([&] { return createGrid(&badBorder); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLSETLISTVIEWCELL", [&] { return lastErrorOf([&] { setCellOf(&cell, 1, 1); }); }, 0},
        {"ZLSETLISTVIEWCELL of row 999", [&] { return lastErrorOf([&] { setCellOf(&cell, 999, 1); }); }, ERROR_INVALID_PARAMETER},
        {"ZLSETLISTVIEWROW", [&] { return lastErrorOf([&] { setRowOf(&cell, 2); }); }, 0},
        {"ZLSETLISTVIEWROW of row 999", [&] { return lastErrorOf([&] { setRowOf(&cell, 999); }); }, ERROR_INVALID_PARAMETER},
        {"ZLSETLISTVIEWCOLUMN", [&] { return lastErrorOf([&] { setColumnOf(&cell, 2); }); }, 0},
        {"ZLSETLISTVIEWCOLUMN of column 99", [&] { return lastErrorOf([&] { setColumnOf(&cell, 99); }); }, ERROR_INVALID_PARAMETER},
        {"ZLGETLISTVIEWCELL", [&] { return lastErrorOf([&] { getCellOf(&cell, &row, &col); }); }, 0},
        {"ZLGETLISTVIEWCELL of row 999", [&] { return lastErrorOf([&] { getCellOf(&cell, &farRow, &col); }); }, ERROR_INVALID_PARAMETER},
        {"ZLCLEARLISTVIEW", [&] { return lastErrorOf([&] { clearGrid(h, 1); }); }, 0},
        {"ZLCLEARLISTVIEW of mode 9", [&] { return lastErrorOf([&] { clearGrid(h, 9); }); }, ERROR_INVALID_PARAMETER},
        {"ZLCLEARLISTVIEW of a window that is no grid", [&] { return lastErrorOf([&] { clearGrid(noGrid, 1); }); }, ERROR_INVALID_PARAMETER},
        {"ZLLOADARRLISTVIEW", [&] { return lastErrorOf([&] { loadArr(&table.sa, 2, 19, h); }); }, 0},
        {"ZLLOADARRLISTVIEW into no grid", [&] { return lastErrorOf([&] { loadArr(&table.sa, 2, 19, noGrid); }); }, ERROR_INVALID_PARAMETER},
        {"ZLLOADRECLISTVIEW of no object", [&] { return lastErrorOf([&] { loadRecords(&nothing, h); }); }, ERROR_INVALID_PARAMETER},
        {"ZLLOADRECLISTVIEW into no grid", [&] { return lastErrorOf([&] { loadRecords(&nothing, noGrid); }); }, ERROR_INVALID_PARAMETER},
        {"ZLGETLISTVIEWACTION", [&] { return lastErrorOf([&] { lastAction(&a); }); }, 0},
        {"ZLGETLISTVIEWSELECT with nothing selected", [&] { return lastErrorOf([&] { selected(texts.ref(), h); }); }, 0},
        {"ZLGETLISTVIEWSELECT of no grid", [&] { return lastErrorOf([&] { selected(texts.ref(), noGrid); }); }, ERROR_INVALID_PARAMETER},
        {"ZLSETLISTVIEWFOCUS", [&] { return lastErrorOf([&] { focus(h); }); }, 0},
        {"ZLSETLISTVIEWFOCUS of no grid", [&] { return lastErrorOf([&] { focus(noGrid); }); }, ERROR_INVALID_PARAMETER},
        {"ZLEDITLISTVIEWCELL", [&] { return lastErrorOf([&] { edit(h, 1, 1, 0); }); }, 0},
        {"ZLEDITLISTVIEWCELL of row 999", [&] { return lastErrorOf([&] { edit(h, 999, 1, 0); }); }, ERROR_INVALID_PARAMETER},
        {"ZLDELLISTVIEW", [&] { return lastErrorOf([&] { delGrid(h); }); }, 0},
        {"ZLDELLISTVIEW again", [&] { return lastErrorOf([&] { delGrid(h); }); }, ERROR_INVALID_PARAMETER},
    });
}
