/*
 * Checks the arithmetic of a grid, with plain numbers in place of real windows. Column widths and
 * line positions come from ";" lists or from the measured width, and the row and window counts
 * follow from the sizes. Scroll codes then move the first visible row, and that row decides which
 * array rows arrayFill assigns to which cell identifiers. Identifiers and list places count from
 * 1, data rows and array columns from 0. The last tests split a cell's text into lines and choose
 * their alignment.
 */
#include "ui/gridlayout.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zl::grid;

TEST(GridLayout, ListFields) {
    // List places start at 1. A place that is empty, not a number or outside the list gives 0, and
    // halves go to the even neighbour: 12.5 becomes 12, 13.5 becomes 14.
    struct {
        const char* list;
        int l, expected;
    } rows[] = {{"40;60;50", 1, 40}, {"40;60;50", 3, 50}, {"40;60;50", 4, 0}, {"40;;50", 2, 0},
                {"40;abc;50", 2, 0}, {"12.5;13.5", 1, 12}, {"12.5;13.5", 2, 14}, {" 7 ;8", 1, 7},
                {"", 1, 0},          {"40;60", 0, 0}};
    for (auto& r : rows) EXPECT_EQ(listNumber(r.list, r.l), r.expected) << r.list << " #" << r.l;
}

TEST(GridLayout, EqualWidthsOnAMeasuredGrid) {
    auto spans = columnSpans(3, "", 150, 150);
    ASSERT_EQ(spans.size(), 3u);
    int xs[] = {0, 49, 98};
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(spans[l].x, xs[l]) << l;
        EXPECT_EQ(spans[l].width, 49) << l;
    }
    // Each line lies on the last unit of its column: 0 + 49 - 1 = 48, then 49 + 49 - 1 = 97.
    int lines[] = {48, 97, 146};
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(columnLineX(q, 3, "", "", 150), lines[q - 1]) << q;
}

TEST(GridLayout, ListedWidthsAndLines) {
    // With a width list the measured 999 plays no part.
    auto spans = columnSpans(3, "40;60;50", 0, 999);
    ASSERT_EQ(spans.size(), 3u);
    int xs[] = {0, 40, 100}, ws[] = {40, 60, 50};
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(spans[l].x, xs[l]) << l;
        EXPECT_EQ(spans[l].width, ws[l]) << l;
    }
    int lines[] = {39, 99, 149};
    // The second list holds the right edges, and the line is drawn one unit before: 40 gives 39,
    // 100 gives 99.
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(columnLineX(q, 3, "40;60;50", "40;100;150", 999), lines[q - 1]) << q;
    // Fewer widths than columns: the missing ones are 0 wide.
    auto short_ = columnSpans(3, "40", 0, 999);
    EXPECT_EQ(short_[1].x, 40);
    EXPECT_EQ(short_[2].width, 0);
}

// Widths of any text never give a negative column or one that starts inside
// the one before, and never wrap past the Long range.
TEST(GridLayout, NoColumnIsNegativeOrOverlaps) {
    struct {
        int cols;
        const char* widths;
        int measured;
        std::vector<std::pair<int, int>> spans;  // x, width
    } rows[] = {
        {3, "40;-5;50", 0, {{0, 40}, {40, 0}, {40, 50}}},
        {2, "-1E9;7", 0, {{0, 0}, {0, 7}}},
        {3, "2147483647;2147483647;5", 0, {{0, 2147483647}, {2147483647, 0}, {2147483647, 0}}},
        {3, "", 2, {{0, 0}, {0, 0}, {0, 0}}},  // a grid narrower than its columns
        {2, "", -100, {{0, 0}, {0, 0}}},
    };
    // A negative width counts as 0, so in "40;-5;50" the third column still starts at 40. A first
    // column of 2147483647 uses up the whole range, and the later ones start at its end with width
    // 0.
    for (auto& r : rows) {
        auto spans = columnSpans(r.cols, r.widths, 0, r.measured);
        ASSERT_EQ(spans.size(), r.spans.size()) << r.widths;
        for (std::size_t l = 0; l < spans.size(); ++l) {
            EXPECT_EQ(spans[l].x, r.spans[l].first) << "'" << r.widths << "' column " << l + 1;
            EXPECT_EQ(spans[l].width, r.spans[l].second) << "'" << r.widths << "' column " << l + 1;
        }
    }
    // Taking 1 from the smallest Long would wrap to 2147483647, so the result stays at the
    // minimum.
    EXPECT_EQ(columnLineX(1, 2, "5;5", "-2147483648", 0), INT32_MIN);  // not wrapped to the far right
}

TEST(GridLayout, OneColumnTakesTheDefinitionWidth) {
    // One column or fewer gives a single span as wide as the third argument. Both the list and the
    // measured width are ignored.
    for (int cols : {1, 0, -3}) {
        auto spans = columnSpans(cols, "10;20", 123, 150);
        ASSERT_EQ(spans.size(), 1u) << cols;
        EXPECT_EQ(spans[0].x, 0);
        EXPECT_EQ(spans[0].width, 123);
    }
}

TEST(GridLayout, RowsThatFit) {
    EXPECT_EQ(rowsThatFit(100, 8), 12);
    EXPECT_EQ(rowsThatFit(7, 8), 0);
    EXPECT_EQ(rowsThatFit(100, 0), 0);
}

TEST(GridLayout, WindowsALayoutNeeds) {
    // Cells are rows times columns. v adds one window per column and h one per row: 36 + 3 + 12 =
    // 51. Column counts below 1 give one window per row with nothing added for lines, and negative
    // row counts are taken as 0.
    struct {
        int rows, cols;
        bool v, h;
        long long expected;
    } rows[] = {{12, 3, false, false, 36}, {12, 3, true, false, 39}, {12, 3, true, true, 51},
                {12, 0, true, true, 12},   {12, -4, false, false, 12}, {0, 5000, true, false, 5000},
                {7, 5000, false, false, 35000}, {-3, 2, false, true, 0}};
    for (auto& r : rows)
        EXPECT_EQ(windowCount(r.rows, r.cols, r.v, r.h), r.expected) << r.rows << "x" << r.cols << " " << r.v << r.h;
    // The product alone is about 2.1E14, so the count needs 64 bits.
    EXPECT_EQ(windowCount(100000, 2147483647, true, true), 100000LL * 2147483647 + 2147483647 + 100000);
}

TEST(GridScroll, MovesOfTheFirstRow) {
    // The new top is held between 0 and last, or at 0 when last is -1. ThumbPosition reads pos as
    // a percentage of total: 50 of 200 gives row 100, while 100 gives 200 and is cut to 199. The
    // other moves ignore pos. Codes that are no move keep a valid top and report action 0.
    struct {
        int code, top, page, total, last, pos;
        int newTop, action;
    } rows[] = {
        {LineDown, 5, 12, 50, 49, 0, 6, 12},       {LineDown, 49, 12, 50, 49, 0, 49, 12},
        {LineDown, 99, 12, 99, 99, 0, 99, 12},     {LineUp, 5, 12, 50, 49, 0, 4, 11},
        {LineUp, 1, 12, 50, 49, 0, 0, 11},         {LineUp, 0, 12, 50, 49, 0, 0, 11},
        {PageDown, 5, 12, 50, 49, 0, 17, 14},      {PageDown, 45, 12, 50, 49, 0, 49, 14},
        {PageDown, 5, 11, 50, 49, 0, 16, 14},      {PageUp, 20, 12, 50, 49, 0, 8, 13},
        {PageUp, 5, 12, 50, 49, 0, 0, 13},         {ThumbPosition, 3, 12, 200, 199, 50, 100, 15},
        {ThumbPosition, 3, 12, 200, 199, 100, 199, 15},  // a recordset's count is one past its last row
        {ThumbPosition, 3, 12, 99, 99, 100, 99, 15},     // an array's total is its last row
        {ThumbPosition, 3, 12, 0, -1, 50, 0, 15},  {ThumbPosition, 3, 12, 3, 2, 50, 2, 15},  // 1.5 -> 2
        {LineDown, 0, 12, 0, -1, 0, 0, 12},        {LineUp, 80, 12, 30, 29, 0, 29, 11},  // kept on the data
        {5, 7, 12, 50, 49, 30, 7, 0},              {EndScroll, 7, 12, 50, 49, 0, 7, 0},
    };
    for (auto& r : rows) {
        ScrollMove m = scrollMove(r.code, r.top, r.page, r.total, r.last, r.pos);
        EXPECT_EQ(m.top, r.newTop) << "code " << r.code << " top " << r.top;
        EXPECT_EQ(m.code, r.action) << "code " << r.code << " top " << r.top;
    }
}

TEST(GridScroll, BarPositionAndEnd) {
    EXPECT_EQ(scrollPercent(100, 200), 50);
    EXPECT_EQ(scrollPercent(1, 3), 33);
    EXPECT_EQ(scrollPercent(5, 0), 0);  // no rows loaded: no division by zero
    EXPECT_EQ(scrollPercent(9, 3), 100);
    // End shows the last row at the bottom: 100 rows (0 to 99) on 12 rows start at 88.
    EXPECT_EQ(endTop(99, 12), 88);
    EXPECT_EQ(endTop(49, 12), 38);  // 50 records
    // 4 - 12 + 1 is -7, so a short list starts at row 0.
    EXPECT_EQ(endTop(4, 12), 0);
    EXPECT_EQ(endTop(-1, 12), 0);
    EXPECT_EQ(endTop(10, 0), 10);
    EXPECT_EQ(clampTop(-7, 20), 0);
    EXPECT_EQ(clampTop(30, 20), 20);
    EXPECT_EQ(clampTop(5, -1), 0);
}

TEST(GridFill, ArrayRowsIntoDataCells) {
    // Header row: data starts at identifier Cols + 1.
    ArrayFill f = arrayFill(dataArea(3, 12, true), 3, 2, 99, 0);
    ASSERT_EQ(f.writes.size(), 33u);
    EXPECT_TRUE(f.allRows);
    EXPECT_EQ(f.writes[0].cellId, 4);
    EXPECT_EQ(f.writes[0].row, 0);
    // Writes run row by row: index 32 is 32 / 3 = row 10, column 2, identifier 4 + 32 = 36.
    EXPECT_EQ(f.writes[32].cellId, 36);
    EXPECT_EQ(f.writes[32].col, 2);
    EXPECT_EQ(f.writes[32].row, 10);
    for (auto& w : f.writes) EXPECT_FALSE(w.blank) << w.cellId;
    EXPECT_EQ(dataArea(3, 0, true).rows, 0);  // a header row on a grid with no rows
}

TEST(GridFill, FewerArrayColumnsEndTheLoadInTheFirstRow) {
    // The grid has 5 columns but the array's last column is 2, so the load stops after 3 writes
    // and allRows is false.
    ArrayFill f = arrayFill(dataArea(5, 12, false), 5, 2, 99, 0);
    ASSERT_EQ(f.writes.size(), 3u);
    EXPECT_FALSE(f.allRows);
    EXPECT_EQ(f.writes[2].cellId, 3);
}

TEST(GridFill, RowsPastTheEndAreEmptied) {
    ArrayFill f = arrayFill(dataArea(3, 12, false), 3, 2, 99, 95);
    ASSERT_EQ(f.writes.size(), 36u);
    EXPECT_TRUE(f.allRows);
    EXPECT_EQ(f.writes[0].row, 95);
    // Rows 95 to 99 fill 5 * 3 = 15 cells, indexes 0 to 14. The other 21 cells still get a write,
    // marked blank.
    EXPECT_EQ(f.writes[14].row, 99);
    EXPECT_FALSE(f.writes[14].blank);
    EXPECT_EQ(f.writes[14].cellId, 15);
    for (std::size_t i = 15; i < f.writes.size(); ++i) EXPECT_TRUE(f.writes[i].blank) << i;
    EXPECT_EQ(f.writes.back().cellId, 36);
    ArrayFill empty = arrayFill(dataArea(3, 12, false), 3, 2, -1, 0);  // no rows at all
    ASSERT_EQ(empty.writes.size(), 36u);
    EXPECT_TRUE(empty.writes[0].blank);
}

TEST(GridText, LinesOfACellText) {
    // "\r\n" is one break, and a lone "\r" or "\n" is one too. A break at the end adds no line,
    // but empty text still gives one empty line.
    struct {
        const char* text;
        std::vector<std::string_view> lines;
    } rows[] = {{"", {""}},          {" abc", {" abc"}},          {" abc\r\n", {" abc"}},
                {"a\r\nb", {"a", "b"}}, {"a\nb\rc", {"a", "b", "c"}}, {"a\r\n\r\nb", {"a", "", "b"}}};
    for (auto& r : rows) EXPECT_EQ(textLines(r.text), r.lines) << r.text;
    EXPECT_EQ(lineAlign(LineAlign::Right, 40, 50), LineAlign::Right);
    // A text exactly as wide as its cell still fits and keeps its alignment.
    EXPECT_EQ(lineAlign(LineAlign::Center, 50, 50), LineAlign::Center);
    EXPECT_EQ(lineAlign(LineAlign::Right, 51, 50), LineAlign::Left);  // too wide: its beginning shows
    EXPECT_EQ(lineAlign(LineAlign::Center, 120, 50), LineAlign::Left);
}
