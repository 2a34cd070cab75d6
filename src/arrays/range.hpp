// Which elements of a caller's array an operation touches, from its start and
// count arguments. Subscripts are those of dimension 1 (lower to upper).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zl::arrays {

// A run of elements: its offset from the lower bound and its length (at least 1).
struct Range {
    std::size_t offset = 0;
    std::size_t count = 0;
    bool operator==(const Range&) const = default;
};

// Sorting and searching: start 0 with count 0 is the whole array; count > 0 is
// subscripts start to start + count - 1, which must lie within the bounds (never
// clipped); anything else is nothing.
std::optional<Range> wholeOrRange(std::int32_t lower, std::int32_t upper, std::int32_t start, std::int32_t count);

// Insert and delete: subscripts start to start + count - 1, or start to the upper
// bound when count is 0; start must lie within the bounds and count must not be
// negative. With firstWhenZero (only the String delete), start 0 with count 0
// means the whole array from its lower bound, whatever that is.
std::optional<Range> editRange(std::int32_t lower, std::int32_t upper, std::int32_t start, std::int32_t count,
                               bool firstWhenZero = false);

}  // namespace zl::arrays
