#include "arrays/range.hpp"

#include <gtest/gtest.h>

#include <climits>

using namespace zl::arrays;

namespace {
struct Row {
    int lower, upper, start, count;
    bool done;
    std::size_t offset, length;
};
}  // namespace

TEST(Range, SortAndSearch) {
    const Row rows[] = {
        {1, 5, 0, 0, true, 0, 5},      // whole array
        {1, 5, 2, 3, true, 1, 3},      // subscripts 2..4
        {1, 5, 4, 3, false, 0, 0},     // runs past 5
        {1, 5, 0, 2, false, 0, 0},     // 0 is below the lower bound
        {1, 5, 3, -1, false, 0, 0},    // negative count
        {1, 5, 2, 0, false, 0, 0},     // count 0 with start not 0
        {1, 5, 5, 1, true, 4, 1},
        {1, 5, 6, 1, false, 0, 0},
        {0, 3, 0, 4, true, 0, 4},      // start 0 is a subscript when count > 0
        {-3, 2, -3, 6, true, 0, 6},
        {-3, 2, -4, 1, false, 0, 0},
        {-3, 2, 0, 0, true, 0, 6},
        {1, 0, 0, 0, false, 0, 0},     // empty view
        {1, 5, 3, INT_MAX, false, 0, 0},  // start + count would wrap
        {INT_MAX - 1, INT_MAX, INT_MAX, 1, true, 1, 1},
    };
    for (const Row& r : rows) {
        auto got = wholeOrRange(r.lower, r.upper, r.start, r.count);
        ASSERT_EQ(got.has_value(), r.done) << r.lower << ".." << r.upper << " start " << r.start << " count " << r.count;
        if (got) {
            EXPECT_EQ(*got, (Range{r.offset, r.length})) << r.lower << ".." << r.upper << " start " << r.start;
        }
    }
}

TEST(Range, InsertAndDelete) {
    const Row rows[] = {
        {0, 3, 1, 0, true, 1, 3},      // count 0: to the upper bound
        {0, 3, 0, 2, true, 0, 2},
        {0, 3, 3, 0, true, 3, 1},
        {0, 3, 3, 2, false, 0, 0},     // past the upper bound
        {0, 3, 1, -1, false, 0, 0},
        {1, 3, 0, 0, false, 0, 0},     // 0 taken literally, below the lower bound
        {1, 3, 4, 0, false, 0, 0},
        {-2, 2, -2, 0, true, 0, 5},
        {1, 0, 1, 0, false, 0, 0},
        {0, 3, 2, INT_MAX, false, 0, 0},
    };
    for (const Row& r : rows) {
        auto got = editRange(r.lower, r.upper, r.start, r.count);
        ASSERT_EQ(got.has_value(), r.done) << r.lower << ".." << r.upper << " start " << r.start << " count " << r.count;
        if (got) {
            EXPECT_EQ(*got, (Range{r.offset, r.length})) << r.lower << ".." << r.upper << " start " << r.start;
        }
    }
}

// The String delete alone reads start 0, count 0 as "from the first element".
TEST(Range, StringDeleteStartsAtTheFirstElementOnZeroZero) {
    EXPECT_EQ(editRange(1, 3, 0, 0, true), (Range{0, 3}));
    EXPECT_EQ(editRange(-5, -1, 0, 0, true), (Range{0, 5}));
    EXPECT_FALSE(editRange(1, 3, 0, 0, false));
    EXPECT_FALSE(editRange(1, 3, 0, 1, true));  // only the pair 0, 0 is special
    EXPECT_EQ(editRange(0, 2, 0, 0, true), (Range{0, 3}));
    EXPECT_FALSE(editRange(1, 0, 0, 0, true));
}
