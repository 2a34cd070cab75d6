/*
 * Turns a start and count into an offset and length from the lower bound: the two public functions
 * work out the last subscript, and within checks both ends and converts them, giving nullopt for a
 * refused range.
 */
#include "arrays/range.hpp"

namespace zl::arrays {

namespace {
// Start and last as 64-bit subscripts, so start + count cannot wrap past the check.
std::optional<Range> within(std::int32_t lower, std::int32_t upper, std::int64_t first, std::int64_t last) {
    // An empty dimension, with upper below lower, is refused even when the whole array is asked
    // for.
    if (upper < lower || first < lower || first > upper || last < first || last > upper) return std::nullopt;
    return Range{static_cast<std::size_t>(first - lower), static_cast<std::size_t>(last - first + 1)};
}
}  // namespace

std::optional<Range> wholeOrRange(std::int32_t lower, std::int32_t upper, std::int32_t start, std::int32_t count) {
    if (start == 0 && count == 0) return within(lower, upper, lower, upper);
    if (count <= 0) return std::nullopt;
    return within(lower, upper, start, std::int64_t(start) + count - 1);
}

std::optional<Range> editRange(std::int32_t lower, std::int32_t upper, std::int32_t start, std::int32_t count,
                               bool firstWhenZero) {
    if (count < 0) return std::nullopt;
    if (firstWhenZero && start == 0 && count == 0) return within(lower, upper, lower, upper);
    // With bounds 1 to 10, start 4 and count 0 give last 10, so offset 3 and count 7.
    std::int64_t last = count == 0 ? std::int64_t(upper) : std::int64_t(start) + count - 1;
    return within(lower, upper, start, last);
}

}  // namespace zl::arrays
