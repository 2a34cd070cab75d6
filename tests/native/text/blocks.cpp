#include "text/blocks.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs the block search over data as the export does: whole blocks, then the rest.
std::string scan(const std::string& data, const std::string& search, int blockSize, const std::string& sep = ";",
                 const zl::CodePage& cp = zl::CodePage::latin()) {
    auto plan = zl::planBlocks(data.size(), blockSize, search.size());
    if (!plan) return "<none>";
    zl::BlockSearch s(search, sep, cp);
    std::uint64_t off = 0;
    for (std::uint64_t k = 0; k < plan->whole; ++k, off += plan->block)
        s.block(std::string_view(data).substr(off, plan->block), off);
    if (plan->rest) s.block(std::string_view(data).substr(off), off);
    return s.result();
}

}  // namespace

TEST(Blocks, Plan) {
    struct Row {
        std::uint64_t size;
        int blockSize;
        size_t searchLength;
        bool any;
        std::uint64_t block, whole, rest;
    } rows[] = {
        {10, 100, 3, true, 10, 1, 0},   // smaller file: one block
        {10, 4, 3, true, 4, 2, 2},
        {10, 2, 3, true, 3, 3, 1},      // block raised to the search length
        {10, 0, 3, true, 3, 3, 1},
        {10, -5, 0, false, 0, 0, 0},    // no block size and nothing to search for
        {10, 0, 0, false, 0, 0, 0},
        {0, 100, 3, false, 0, 0, 0},    // empty file
        {5000000000ull, 1 << 20, 4, true, 1 << 20, 4768, 389632},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("size " + std::to_string(r.size) + " block " + std::to_string(r.blockSize));
        auto p = zl::planBlocks(r.size, r.blockSize, r.searchLength);
        ASSERT_EQ(p.has_value(), r.any);
        if (!p) continue;
        EXPECT_EQ(p->block, r.block);
        EXPECT_EQ(p->whole, r.whole);
        EXPECT_EQ(p->rest, r.rest);
    }
}

TEST(Blocks, PositionsTable) {
    struct Row {
        std::string data, search;
        int blockSize;
        std::string expected;
    } rows[] = {
        {"abcabcabca", "abc", 100, "1;4;7"},
        {"abcabcabca", "abc", 4, "1"},            // 4 and 7 straddle blocks
        {"abcabcabca", "abc", 3, "1;4;7"},        // blocks fall on the occurrences
        {"abcabcabca", "abc", 2, "1;4;7"},        // block size below the search length
        {"xabc", "abc", 100, "2"},
        {"abcdefabc", "abc", 6, "1;7"},            // the remainder block is searched
        {"aaaa", "aa", 100, "1;2;3"},              // count 2, three searches one byte apart
        {"aaaaaa", "aa", 100, "1;2;3;4"},
        // The search start carries over: block 2 ("aabb") starts searching at 5,
        // misses, and then begins again at its start.
        {"aaaaaaaabb", "aa", 6, "1;2;3;4;7"},
        {"aaaaaaaa", "aa", 4, "1;2;3;5;6"},
        {"xyz", "abc", 100, ""},
        // Empty search: every position matches, as many as the block's commas plus one.
        {"a,b,c", "", 100, "1;2;3"},
        {"abc", "", 100, "1"},
        {"ab,\"x,y\"", "", 100, "1;2"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("data '" + r.data + "' search '" + r.search + "' block " + std::to_string(r.blockSize));
        EXPECT_EQ(scan(r.data, r.search, r.blockSize), r.expected);
    }
}

TEST(Blocks, SeparatorIsTakenWhole) {
    EXPECT_EQ(scan("abcabc", "b", 100, ", "), "2, 5");
    EXPECT_EQ(scan("abcabc", "b", 100, ""), "25");
    EXPECT_EQ(scan("abcabc", "z", 100, ", "), "");
    EXPECT_EQ(scan(std::string(3000, 'q') + "hit", "hit", 1000, "|"), "3001");
}

// Under a double-byte code page an occurrence starts on a character, also in a
// block that begins with the second byte of a character the block before cut.
TEST(Blocks, DoubleBytePositions) {
    struct Row {
        std::string data, search;
        int blockSize;
        std::string expected;
    } rows[] = {
        {"\x95\x5C\\x\\", "\\", 100, "3;5"},
        {"\x88\x61" "a\x88\x61", "a", 100, "3"},
        {"xx\x95\x5C\\", "\\", 3, "5"},            // the block "\x5C\\" begins with a trail byte
        {"x\x88\x61" "ab", "a", 2, "4"},
        {"\x95\x5C,\x95\x5C", "", 100, "1;3"},      // an empty search: every character
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("data '" + r.data + "' search '" + r.search + "' block " + std::to_string(r.blockSize));
        EXPECT_EQ(scan(r.data, r.search, r.blockSize, ";", cpn::shiftJis()), r.expected);
    }
    // Byte by byte (1252) the same bytes are other characters, and match there.
    EXPECT_EQ(scan("\x95\x5C\\x\\", "\\", 100), "2;3;5");
    EXPECT_EQ(scan("\x95\x5C,\x95\x5C", "", 100), "1;2");
}
