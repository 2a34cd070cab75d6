#include "ui/gridlayout.hpp"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

using namespace zl::grid;

TEST(GridLayout, ListFields) {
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
    int lines[] = {48, 97, 146};
    for (int q = 1; q <= 3; ++q) EXPECT_EQ(columnLineX(q, 3, "", "", 150), lines[q - 1]) << q;
}

TEST(GridLayout, ListedWidthsAndLines) {
    auto spans = columnSpans(3, "40;60;50", 0, 999);
    ASSERT_EQ(spans.size(), 3u);
    int xs[] = {0, 40, 100}, ws[] = {40, 60, 50};
    for (int l = 0; l < 3; ++l) {
        EXPECT_EQ(spans[l].x, xs[l]) << l;
        EXPECT_EQ(spans[l].width, ws[l]) << l;
    }
    int lines[] = {39, 99, 149};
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
    for (auto& r : rows) {
        auto spans = columnSpans(r.cols, r.widths, 0, r.measured);
        ASSERT_EQ(spans.size(), r.spans.size()) << r.widths;
        for (std::size_t l = 0; l < spans.size(); ++l) {
            EXPECT_EQ(spans[l].x, r.spans[l].first) << "'" << r.widths << "' column " << l + 1;
            EXPECT_EQ(spans[l].width, r.spans[l].second) << "'" << r.widths << "' column " << l + 1;
        }
    }
    EXPECT_EQ(columnLineX(1, 2, "5;5", "-2147483648", 0), INT32_MIN);  // not wrapped to the far right
}

TEST(GridLayout, OneColumnTakesTheDefinitionWidth) {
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

TEST(GridScroll, MovesOfTheFirstRow) {
    struct {
        int code, top, rows, total, pos;
        int newTop, action;
    } rows[] = {
        {LineDown, 5, 12, 50, 0, 6, 12},    {LineDown, 50, 12, 50, 0, 50, 12},
        {LineUp, 5, 12, 50, 0, 4, 11},      {LineUp, 1, 12, 50, 0, 1, 11},
        {LineUp, 0, 12, 50, 0, 1, 11},      {PageDown, 5, 12, 50, 0, 17, 14},
        {PageDown, 45, 12, 50, 0, 50, 14},  {PageUp, 20, 12, 50, 0, 8, 13},
        {PageUp, 5, 12, 50, 0, 1, 13},      {ThumbPosition, 3, 12, 200, 50, 100, 15},
        {ThumbPosition, 3, 12, 0, 50, 0, 15}, {ThumbPosition, 3, 12, 3, 50, 2, 15},  // 1.5 -> 2
        {5, 7, 12, 50, 30, 7, 0},           {EndScroll, 7, 12, 50, 0, 7, 0},
    };
    for (auto& r : rows) {
        ScrollMove m = scrollMove(r.code, r.top, r.rows, r.total, r.pos);
        EXPECT_EQ(m.top, r.newTop) << "code " << r.code << " top " << r.top;
        EXPECT_EQ(m.code, r.action) << "code " << r.code << " top " << r.top;
    }
}

TEST(GridScroll, BarPositionAndEnd) {
    EXPECT_EQ(scrollPercent(100, 200), 50);
    EXPECT_EQ(scrollPercent(1, 3), 33);
    EXPECT_EQ(scrollPercent(5, 0), 0);  // no rows loaded: no division by zero
    EXPECT_EQ(endTop(50, 12), 38);
    EXPECT_EQ(endTop(5, 12), 0);
}

TEST(GridFill, ArrayRowsIntoDataCells) {
    // Header row: data starts at identifier Cols + 1.
    ArrayFill f = arrayFill(dataArea(3, 12, true), 3, 2, 99, 0);
    ASSERT_EQ(f.writes.size(), 33u);
    EXPECT_TRUE(f.allRows);
    EXPECT_EQ(f.writes[0].cellId, 4);
    EXPECT_EQ(f.writes[0].row, 0);
    EXPECT_EQ(f.writes[32].cellId, 36);
    EXPECT_EQ(f.writes[32].col, 2);
    EXPECT_EQ(f.writes[32].row, 10);
}

TEST(GridFill, FewerArrayColumnsEndTheLoadInTheFirstRow) {
    ArrayFill f = arrayFill(dataArea(5, 12, false), 5, 2, 99, 0);
    ASSERT_EQ(f.writes.size(), 3u);
    EXPECT_FALSE(f.allRows);
    EXPECT_EQ(f.writes[2].cellId, 3);
}

TEST(GridFill, RefillNearTheEndStopsAfterTheLastRow) {
    ArrayFill f = arrayFill(dataArea(3, 12, false), 3, 2, 99, 95);
    ASSERT_EQ(f.writes.size(), 15u);  // rows 95 to 99
    EXPECT_FALSE(f.allRows);
    EXPECT_EQ(f.writes.front().row, 95);
    EXPECT_EQ(f.writes.back().row, 99);
    EXPECT_EQ(f.writes.back().cellId, 15);
    EXPECT_TRUE(arrayFill(dataArea(3, 12, false), 3, 2, -1, 0).writes.empty());
}
