#include "arrays/edit.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "arrays/range.hpp"

using namespace zl::arrays;

namespace {
// An Integer array with bounds 0 to 3 holding (1, 2, 3, 4), edited the way the
// exports do: range, shift, then the value into the slot that came round.
std::vector<std::int16_t> edited(bool insert, int start, int count, std::int16_t value) {
    std::vector<std::int16_t> a = {1, 2, 3, 4};
    auto r = editRange(0, 3, start, count);
    if (!r) return a;
    std::int16_t* first = a.data() + r->offset;
    if (insert) {
        shiftUp(first, r->count);
        first[0] = value;
    } else {
        shiftDown(first, r->count);
        first[r->count - 1] = value;
    }
    return a;
}
}  // namespace

TEST(Edit, InsertAndDeleteTables) {
    struct Row {
        bool insert;
        int start, count;
        std::int16_t value;
        std::vector<std::int16_t> expected;
    } rows[] = {
        {true, 1, 0, 9, {1, 9, 2, 3}},  {false, 1, 0, 0, {1, 3, 4, 0}}, {true, 0, 2, 9, {9, 1, 3, 4}},
        {false, 1, 2, 7, {1, 3, 7, 4}}, {true, 2, 1, 9, {1, 2, 9, 4}},  {false, 2, 1, 9, {1, 2, 9, 4}},
        {true, 3, 0, 8, {1, 2, 3, 8}},  {true, 3, 2, 9, {1, 2, 3, 4}},  {false, 0, -1, 9, {1, 2, 3, 4}},
        {true, 0, 4, 5, {5, 1, 2, 3}},  {false, 0, 0, 5, {2, 3, 4, 5}}, {true, 4, 0, 5, {1, 2, 3, 4}},
    };
    for (const Row& r : rows)
        EXPECT_EQ(edited(r.insert, r.start, r.count, r.value), r.expected)
            << (r.insert ? "insert" : "delete") << " start " << r.start << " count " << r.count;
}

// The element pushed out of the range is not lost by the shift: it waits in the
// slot that takes the value, where a String assignment frees it.
TEST(Edit, PushedOutElementComesRoundToTheValueSlot) {
    std::vector<int> a = {10, 20, 30, 40, 50};
    shiftUp(a.data() + 1, 3);
    EXPECT_EQ(a, (std::vector<int>{10, 40, 20, 30, 50}));
    shiftDown(a.data() + 1, 3);
    EXPECT_EQ(a, (std::vector<int>{10, 20, 30, 40, 50}));
    shiftDown(a.data(), 1);  // a run of one moves nothing
    EXPECT_EQ(a, (std::vector<int>{10, 20, 30, 40, 50}));
}
