/*
 * Checks the records behind the grids: the tables that hold them, the style computed for a cell,
 * the merging of cell changes and the fixed-size text fields. Cells of different grids share one
 * vector and belong to a grid only through hGrid, so removal and lookup must go by that handle.
 * The merge test relies on setField and field, which the last two tests check by themselves.
 */
#include "ui/gridmodel.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace zl::grid;

namespace {

ListViewCell cell(std::int32_t grid, std::int32_t id, std::int32_t row, std::int32_t col) {
    // Zeroed, so alignment, colours, style and text count as not set when the merge test passes
    // such a cell.
    ListViewCell c{};
    c.hGrid = grid;
    c.CtlId = id;
    c.Row = row;
    c.Col = col;
    return c;
}

// The cells alternate between the grids, so a removal cannot just erase one run, and both grids
// use the identifiers 1 and 2, so an identifier alone does not name a cell.
Tables twoGridsInterleaved() {
    Tables t;
    ListViewDef a{}, b{};
    a.hGrid = 100;
    b.hGrid = 200;
    t.grids = {a, b};
    t.cells = {cell(100, 1, 1, 1), cell(200, 1, 1, 1), cell(100, 2, 1, 2), cell(200, 2, 1, 2), cell(100, 3, 2, 1)};
    return t;
}

}  // namespace

TEST(GridTables, RemovingAGridKeepsTheOthersCellsInOrder) {
    Tables t = twoGridsInterleaved();
    EXPECT_TRUE(t.removeGrid(100));
    ASSERT_EQ(t.grids.size(), 1u);
    EXPECT_EQ(t.grids[0].hGrid, 200);
    ASSERT_EQ(t.cells.size(), 2u);
    EXPECT_EQ(t.cells[0].CtlId, 1);
    EXPECT_EQ(t.cells[1].CtlId, 2);
    // Grid 100 had cells 1 and 2 as well; the handle shows that the survivor is the right one.
    EXPECT_EQ(t.cells[1].hGrid, 200);
    EXPECT_TRUE(t.removeGrid(200));
    EXPECT_TRUE(t.grids.empty());
    EXPECT_TRUE(t.cells.empty());
}

TEST(GridTables, AHandleThatNamesNoGridChangesNothing) {
    Tables t = twoGridsInterleaved();
    EXPECT_FALSE(t.removeGrid(300));
    EXPECT_EQ(t.grids.size(), 2u);
    EXPECT_EQ(t.cells.size(), 5u);
    // Also with a single grid: the living grid keeps its records.
    t.removeGrid(200);
    EXPECT_FALSE(t.removeGrid(300));
    EXPECT_EQ(t.grids.size(), 1u);
    EXPECT_EQ(t.cells.size(), 3u);
}

// Cell lookups return a place in the shared vector counted from 1, with 0 for no match: row 1,
// column 2 of grid 100 is the third record, so 3. Grids come back as a pointer, null when the
// handle is unknown.
TEST(GridTables, FindsCellsByPlaceAndIdentifier) {
    Tables t = twoGridsInterleaved();
    EXPECT_EQ(t.findCell(100, 1, 2), 3u);
    EXPECT_EQ(t.findCell(200, 1, 2), 4u);
    EXPECT_EQ(t.findCell(100, 3, 1), 0u);
    EXPECT_EQ(t.findCellById(100, 3), 5u);
    EXPECT_EQ(t.findCellById(200, 3), 0u);
    EXPECT_EQ(t.findGrid(200)->hGrid, 200);
    EXPECT_EQ(t.findGrid(0), nullptr);
}

// Alignments 0 and 1 share one base style, 2 and 3 have their own, and others give 0. Positive
// extra bits are combined with it (0x101 and 0x1000 make 0x1101); a negative style is ignored.
TEST(GridCells, StyleFollowsAlignAndExtraBits) {
    struct {
        int align, style;
        unsigned expected;
    } rows[] = {{0, 0, 0x100}, {1, 0, 0x100}, {2, 0, 0x101}, {3, 0, 0x102}, {4, 0, 0},
                {255, 0, 0},   {2, 0x1000, 0x1101}, {1, -5, 0x100}};
    for (auto& r : rows)
        EXPECT_EQ(cellStyle(static_cast<std::uint8_t>(r.align), r.style), r.expected) << r.align << "/" << r.style;
}

TEST(GridCells, MergeTakesOnlySetFields) {
    ListViewCell stored = cell(1, 7, 3, 2);
    stored.Align = 3;
    stored.ForeColor = 0x123456;
    stored.BackColor = 0x654321;
    stored.Style = 4;
    stored.X = 10, stored.Y = 20, stored.Width = 30, stored.Height = 8;
    setField(stored.Text, "old");

    // Identifier, row, column and bounds all differ from the stored cell, so copying any of them
    // would show up in the checks below.
    ListViewCell passed = cell(1, 99, 9, 9);
    passed.X = passed.Y = passed.Width = passed.Height = 77;
    mergeCell(stored, passed);  // nothing set: nothing changes
    EXPECT_EQ(std::string(field(stored.Text)), "old");
    EXPECT_EQ(stored.Align, 3);
    EXPECT_EQ(stored.ForeColor, 0x123456);

    passed.Align = 2;
    passed.ForeColor = 0;        // black cannot be set: unchanged
    passed.BackColor = 0x00FF00;
    passed.Style = -1;
    std::memset(passed.Text, ' ', sizeof passed.Text);  // VB's fixed-length string
    // Two spaces stay in front and the rest of the field is spaces without a zero byte; the merge
    // must strip both sides to get "neu".
    std::memcpy(passed.Text + 2, "neu", 3);
    mergeCell(stored, passed);
    EXPECT_EQ(std::string(field(stored.Text)), "neu");
    EXPECT_EQ(stored.Align, 2);
    EXPECT_EQ(stored.ForeColor, 0x123456);
    EXPECT_EQ(stored.BackColor, 0x00FF00);
    EXPECT_EQ(stored.Style, 4);
    EXPECT_EQ(stored.CtlId, 7);
    EXPECT_EQ(stored.Row, 3);
    EXPECT_EQ(stored.X, 10);
    EXPECT_EQ(stored.Height, 8);
}

TEST(GridCells, FixedFieldsAreCutSafely) {
    char text[8];
    std::memset(text, 'x', sizeof text);  // no zero byte at all
    // With no zero byte, reading stops at the size of the array.
    EXPECT_EQ(field(text).size(), 8u);
    setField(text, "a much longer text");
    // Seven bytes fit, because the eighth is kept for the closing zero.
    EXPECT_EQ(std::string(field(text)), "a much ");
    EXPECT_EQ(text[7], 0);
}

TEST(GridCells, CellTextsKeepWholeCharacters) {
    // 254 bytes and a double-byte character (a loaded or edited text): the 255
    // bytes of the field end before it.
    ListViewCell c{};
    const std::string text = std::string(254, 'x') + "\x95\x5C";
    setField(c.Text, text, cpn::shiftJis());
    EXPECT_EQ(std::string(field(c.Text)), std::string(254, 'x'));
    setField(c.Text, text);
    EXPECT_EQ(std::string(field(c.Text)), std::string(254, 'x') + "\x95");  // byte by byte (1252)
    // Five bytes are usable: "ab" and the three-byte character fill them exactly, while "abc"
    // leaves two, so the character is dropped whole.
    char small[6];
    setField(small, "ab\xE8\xA1\xA8", cpn::utf8());
    EXPECT_EQ(std::string(field(small)), "ab\xE8\xA1\xA8");
    setField(small, "abc\xE8\xA1\xA8", cpn::utf8());
    EXPECT_EQ(std::string(field(small)), "abc");
}
