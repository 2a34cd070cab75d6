/*
 * Tests the array search: how operator texts become relations, and which index the first matching
 * element has for numbers and for strings. Each search answers with the array's length when
 * nothing matches, so the expected values use that length as "not found". The string tests reach
 * the text through a small adapter that turns a handle into a view.
 */
#include "arrays/search.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

using namespace zl::arrays;

// Both spellings of the two-sign comparisons are accepted, but spaces, doubled signs and a
// trailing zero byte are not; the explicit length 2 keeps that zero byte in the text.
TEST(Search, OperatorTexts) {
    struct Row {
        std::string text;
        bool known;
        Relation relation;
    } rows[] = {
        {"=", true, Relation::Equal},         {">", true, Relation::Greater},       {"<", true, Relation::Less},
        {"=>", true, Relation::GreaterEqual}, {">=", true, Relation::GreaterEqual}, {"<=", true, Relation::LessEqual},
        {"=<", true, Relation::LessEqual},    {"<>", true, Relation::NotEqual},     {"", false, {}},
        {"= ", false, {}},                    {" =", false, {}},                    {"==", false, {}},
        {"!=", false, {}},                    {"><", false, {}},                    {std::string("=\0", 2), false, {}},
        {"=>=", false, {}},
    };
    for (const Row& r : rows) {
        auto got = readOperator(r.text);
        ASSERT_EQ(got.has_value(), r.known) << '"' << r.text << '"';
        if (got) {
            EXPECT_EQ(*got, r.relation) << '"' << r.text << '"';
        }
    }
}

TEST(Search, FirstMatchPerRelation) {
    // The repeated 7 shows that the first match wins: Equal 7 gives index 1, not 2. Greater 7
    // finds nothing and gives 4.
    const std::vector<std::int16_t> a = {4, 7, 7, 2};
    struct Row {
        Relation relation;
        std::int16_t value;
        std::size_t index;  // a.size() when none matches
    } rows[] = {
        {Relation::Equal, 7, 1},        {Relation::Greater, 5, 1},      {Relation::Less, 3, 3},
        {Relation::NotEqual, 4, 1},     {Relation::Equal, 9, 4},        {Relation::GreaterEqual, 7, 1},
        {Relation::LessEqual, 4, 0},    {Relation::LessEqual, 1, 4},    {Relation::Greater, 7, 4},
        {Relation::NotEqual, 99, 0},
    };
    for (const Row& r : rows)
        EXPECT_EQ(findNumber(a.data(), a.size(), r.value, r.relation), r.index)
            << "relation " << static_cast<int>(r.relation) << " value " << r.value;
}

// NaN is unordered: it matches only "<>".
TEST(Search, NaNElementsMatchOnlyNotEqual) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double a[] = {nan};
    for (Relation r : {Relation::Equal, Relation::Greater, Relation::Less, Relation::GreaterEqual, Relation::LessEqual})
        EXPECT_EQ(findNumber(a, 1, 0.0, r), 1u) << static_cast<int>(r);
    EXPECT_EQ(findNumber(a, 1, 0.0, Relation::NotEqual), 0u);
    const double zeros[] = {-0.0};
    EXPECT_EQ(findNumber(zeros, 1, 0.0, Relation::Equal), 0u);  // -0 equals +0
}

namespace {
// A null handle yields an empty view, so the search can compare it like any other text.
struct TextOf {
    static std::string_view bytes(const std::string* s) { return s ? std::string_view(*s) : std::string_view(); }
};
}  // namespace

TEST(Search, StringsCompareByteWiseWithCase) {
    // The length 3 keeps the zero byte inside the text; without it the string would end after "a".
    std::string abc = "abc", ABC = "ABC", zero("a\0b", 3), empty;
    const std::string* a[] = {&abc, &ABC, nullptr, &zero};
    auto find = [&](std::string_view v, Relation r) { return findString<const std::string*, TextOf>(a, 4, v, r); };
    EXPECT_EQ(find("ABC", Relation::Equal), 1u);
    EXPECT_EQ(find("B", Relation::Less), 1u);  // "ABC" is below "B", "abc" is not
    EXPECT_EQ(find("", Relation::Equal), 2u);  // a null handle is the empty string
    EXPECT_EQ(find(std::string_view("a\0b", 3), Relation::Equal), 3u);
    EXPECT_EQ(find("a", Relation::Equal), 4u);  // "a" is not "a\0b"
    EXPECT_EQ(find("abc", Relation::NotEqual), 1u);
    EXPECT_EQ(find("ab", Relation::LessEqual), 1u);
    // Every element sorts below "abcd", even "abc", because a prefix comes before the longer text,
    // so the result is the length 4.
    EXPECT_EQ(find("abcd", Relation::GreaterEqual), 4u);
}
