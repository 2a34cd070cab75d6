/*
 * Checks the helpers that count and list delimiters, insert and delete text, read one byte's code
 * and search from an offset. Delimiter, insert and delete positions count bytes from 1, while the
 * byte index and the search offset count from 0. Arguments out of range must give a defined
 * result. The last test repeats the delimiter checks under a double-byte code page.
 */
#include "text/strings.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <string>

using namespace std::string_literals;

// The count skips a whole match, while the position search resumes one byte after a hit: "aa" in
// "aaa" counts once but is listed at 1 and 2. With an empty delimiter the count takes commas
// outside quotes, but the list takes every position.
TEST(Strings, DelimiterCountAndPositions) {
    struct Row {
        std::string text, delimiter;
        int count;         // countDelimiters
        // One more search runs than this number says: 0 lists the first match, 3 allows four, and
        // -1 lists none.
        int rounds;        // count argument of the positions
        const char* positions;
    } rows[] = {
        {"a;b;;c", ";", 3, 3, "2;4;5"},
        {"a;b;;c", ";", 3, 0, "2"},
        {"a;b;;c", ";", 3, -1, ""},
        {"a;b;;c", ";", 3, 99, "2;4;5"},
        {"aaa", "aa", 1, 5, "1;2"},          // counted once, reported overlapping
        {"a--b--", "--", 2, 2, "2;5"},
        {"abc", "abcd", 0, 3, ""},           // delimiter longer than the text
        {"", ";", 0, 3, ""},
        {"", "", 0, 3, ""},
        {"a\0b\0"s, "\0"s, 2, 9, "2;4"},      // zero bytes are ordinary
        {"no", ";", 0, 3, ""},
        // Empty delimiter: commas outside double-quoted fields.
        {"x,\"a,b\",y", "", 2, 2, "1;2;3"},
        {"x,  \"a,b\" ,y", "", 2, 0, "1"},
        {"x,a\"b,c\",d", "", 3, 0, "1"},     // a quote inside a field is ordinary
        {"\"a,b", "", 0, 0, "1"},            // an unclosed quote runs to the end
        {",,", "", 2, 9, "1;2"},             // every position matches, up to the length
        {"abc", "", 0, 1, "1;2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text '" + r.text + "' delimiter '" + r.delimiter + "' rounds " + std::to_string(r.rounds));
        EXPECT_EQ(zl::countDelimiters(r.text, r.delimiter), r.count);
        EXPECT_EQ(zl::delimiterPositions(r.text, r.delimiter, r.rounds), r.positions);
    }
}

// One search more than INT_MAX does not fit an int, so running out of matches has to end the list.
TEST(Strings, PositionsWithHugeCountStopAtTheLastMatch) {
    EXPECT_EQ(zl::delimiterPositions("a,b", ",", INT_MAX), "2");
    EXPECT_EQ(zl::delimiterPositions("ab", "", INT_MAX), "1;2");
}

// The new text goes in front of the byte at the position: 3 splits "abcd" into "ab" and "cd".
// Anything outside 1 to 4, negatives included, appends.
TEST(Strings, InsertTable) {
    struct Row {
        int position;
        const char* expected;
    } rows[] = {
        {3, "abXYcd"}, {1, "XYabcd"}, {5, "abcdXY"}, {0, "abcdXY"},
        {-1, "abcdXY"}, {99, "abcdXY"}, {INT_MIN, "abcdXY"}, {INT_MAX, "abcdXY"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("position " + std::to_string(r.position));
        EXPECT_EQ(zl::insertInString("abcd", "XY", r.position), r.expected);
    }
    EXPECT_EQ(zl::insertInString("", "XY", 1), "XY");
    EXPECT_EQ(zl::insertInString("ab", "", 2), "ab");
}

// Start 2 and count 3 take out "bcd". A start outside the text or a count below 1 changes nothing;
// a count past the end is cut to what is left, even where start plus count would overflow an int.
TEST(Strings, DeleteTable) {
    struct Row {
        const char* text;
        int start, count;
        const char* expected;
    } rows[] = {
        {"abcdef", 2, 3, "aef"},        {"abcdef", 5, 10, "abcd"},     {"abcdef", 0, 2, "abcdef"},
        {"abcdef", 7, 1, "abcdef"},     {"abcdef", 2, 0, "abcdef"},    {"abcdef", 2, -3, "abcdef"},
        {"abcdef", 1, 6, ""},           {"abcdef", 6, 1, "abcde"},     {"abcdef", 3, INT_MAX, "ab"},
        {"abcdef", INT_MIN, 2, "abcdef"}, {"", 1, 1, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.text) + " start " + std::to_string(r.start) + " count " + std::to_string(r.count));
        EXPECT_EQ(zl::deleteInString(r.text, r.start, r.count), r.expected);
    }
}

// Spaces go from both ends before the index applies, so index 1 of "  AB " is "B", 66. A tab
// stays, the byte is read as unsigned (255, not -1), and an index outside the trimmed text gives
// 0.
TEST(Strings, AsciiOfTrimmedText) {
    struct Row {
        const char* text;
        int index;
        int code;
    } rows[] = {
        {"  AB ", 1, 66}, {"  AB ", 0, 65}, {"  AB ", 2, 0}, {"  AB ", -1, 0}, {"  AB ", INT_MAX, 0},
        {"   ", 0, 0},    {"", 0, 0},       {"\t\xff", 1, 255},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("'") + r.text + "' index " + std::to_string(r.index));
        EXPECT_EQ(zl::asciiAt(r.text, r.index), r.code);
    }
}

TEST(Strings, FindFrom) {
    EXPECT_EQ(zl::findFrom("abcabc", "bc", 0), 1u);
    EXPECT_EQ(zl::findFrom("abcabc", "bc", 2), 4u);
    EXPECT_EQ(zl::findFrom("abcabc", "bc", 5), std::string_view::npos);
    EXPECT_EQ(zl::findFrom("abcabc", "abcabcd", 0), std::string_view::npos);
    EXPECT_EQ(zl::findFrom("abc", "", 2), 2u);
    // Unlike std::string_view::find, an empty search text is not found at the very end.
    EXPECT_EQ(zl::findFrom("abc", "", 3), std::string_view::npos);
    EXPECT_EQ(zl::findFrom("aab", "ab", 0), 1u);  // a first-byte hit that fails, then the real one
}

// Under a double-byte code page a delimiter is found only as characters of its
// own: 0x95 0x5C ends in "\", 0x83 0x7C in "|", 0x88 0x61 in "a". Positions stay bytes.
TEST(Strings, DelimitersOfDoubleByteTexts) {
    const zl::CodePage& cp = cpn::shiftJis();
    struct Row {
        std::string text, delimiter;
        int count;
        int rounds;
        const char* positions;
    } rows[] = {
        {"\x95\x5C\\\x95\x5C", "\\", 1, 5, "3"},
        {"a|\x83\x7C|b", "|", 2, 5, "2;5"},
        {"\x88\x61" "a\x88\x61" "a", "a", 2, 5, "3;6"},
        {"\x83\x7C\x83\x7C", "\x7C\x83", 0, 5, ""},
        {"\x95\x5C\x95\x5C", "\x95\x5C", 2, 5, "1;3"},
        {"\x95\x5C" "ab", "", 0, 5, "1;3;4"},  // an empty delimiter: every character
        {"\x95\x5C,\"\x83\x7C,\",x", "", 2, 0, "1"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text '" + r.text + "' delimiter '" + r.delimiter + "'");
        // In the fourth row the bytes 0x7C 0x83 do occur, but they span two characters, so neither
        // function may report them.
        EXPECT_EQ(zl::countDelimiters(r.text, r.delimiter, cp), r.count);
        EXPECT_EQ(zl::delimiterPositions(r.text, r.delimiter, r.rounds, cp), r.positions);
    }
}
