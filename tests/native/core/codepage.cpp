#include "core/codepage.hpp"

#include <gtest/gtest.h>

#include <string>

#include "../support/codepages.hpp"
#include "core/fold.hpp"

using zl::CodePage;
using namespace std::string_literals;

namespace {
constexpr auto npos = std::string_view::npos;
}

TEST(CodePage, LatinIsTheLibrarysTableByteForByte) {
    const CodePage& cp = CodePage::latin();
    EXPECT_TRUE(cp.bytewise());
    std::string all;
    for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
    EXPECT_EQ(cp.fold(all), zl::foldText(all));
    // Every byte is a character: cuts and finds are byte positions.
    EXPECT_EQ(cp.cut("\x95\x5C\x95\x5C", 3), 3u);
    EXPECT_EQ(cp.rfindChar("a\x95\x5C", '\\'), 2u);
}

TEST(CodePage, DoubleByteCharactersAreWalkedWhole) {
    const CodePage& cp = cpn::shiftJis();
    // 0x95 0x5C is one character whose second byte is "\"; 0x83 0x7C ends in "|";
    // 0x88 0x61 ends in "a"; 0xA1 (half-width kana) is a character of one byte.
    struct Row {
        std::string text;
        char c;
        size_t last;   // rfindChar
        bool endsWith; // endsWithChar
    } rows[] = {
        {"C:\\dir\\\x95\x5C", '\\', 6, false},
        {"C:\\dir\\\x95\x5C\\", '\\', 9, true},
        {"\x95\x5C", '\\', npos, false},
        {"a|\x83\x7C", '|', 1, false},
        {"\x88\x61.txt\x88\x61", 'a', npos, false},
        {"\xA1\\", '\\', 1, true},
        {"x\x95", '\x95', 1, true},  // a lead byte with nothing after it stands alone
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text " + r.text);
        EXPECT_EQ(cp.rfindChar(r.text, r.c), r.last);
        EXPECT_EQ(cp.endsWithChar(r.text, r.c), r.endsWith);
    }
    EXPECT_EQ(cp.rfindAnyChar("a/\x95\x5C\x83\x2F", "\\/"), 1u);  // 0x83 0x2F: "/" as a trail is no "/"
}

TEST(CodePage, FindsStartOnACharacter) {
    const CodePage& cp = cpn::shiftJis();
    struct Row {
        std::string hay, needle;
        size_t from, at;
    } rows[] = {
        {"\x95\x5C\\", "\\", 0, 2},
        {"\x88\x61\x88\x61" "a", "a", 0, 4},
        {"\x88\x61" "a\x88\x61", "a\x88", 0, 2},
        {"\x83\x7C|\x83\x7C", "|", 0, 2},
        {"\x83\x7C\x83\x7C", "\x7C\x83", 0, npos},  // across two characters: no character starts there
        {"ab\x95\x5C", "\x95\x5C", 0, 2},
        {"ab", "", 1, 1},
        {"ab", "", 2, npos},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("hay " + r.hay + " needle " + r.needle);
        EXPECT_EQ(cp.find(r.hay, r.needle, r.from), r.at);
    }
}

TEST(CodePage, CutsKeepCharactersWhole) {
    const CodePage& dbcs = cpn::shiftJis();
    const CodePage& utf8 = cpn::utf8();
    struct Row {
        const CodePage* cp;
        std::string text;
        size_t limit, cut;
    } rows[] = {
        {&dbcs, "ab\x95\x5C", 3, 2},
        {&dbcs, "ab\x95\x5C", 4, 4},
        {&dbcs, "ab\x95\x5C", 9, 4},
        {&dbcs, "\xA1\xA2\x95", 2, 2},
        {&utf8, "a\xC3\xA9", 2, 1},                 // é is two bytes
        {&utf8, "a\xE8\xA1\xA8z", 3, 1},            // 表 is three
        {&utf8, "a\xF0\x9F\x98\x80z", 4, 1},        // 😀 is four
        {&utf8, "a\xF0\x9F\x98\x80z", 5, 5},
        {&utf8, "a\xE8\xA1" "b", 3, 3},             // an incomplete sequence is bytes of one
        {&utf8, "\xC0\xAF", 1, 1},                  // an overlong form too
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text " + r.text + " limit " + std::to_string(r.limit));
        EXPECT_EQ(r.cp->cut(r.text, r.limit), r.cut);
    }
}

TEST(CodePage, FoldsCharactersNotBytes) {
    const CodePage& dbcs = cpn::shiftJis();
    const CodePage& utf8 = cpn::utf8();
    struct Row {
        const CodePage* cp;
        std::string text, upper;
    } rows[] = {
        {&dbcs, "abc", "ABC"},
        {&dbcs, "\x88\x61" "a", "\x88\x61" "A"},    // the trail "a" is no letter
        {&dbcs, "\x82\x81\x84\x78", "\x82\x60\x84\x47"},  // two-byte letters in upper case
        {&dbcs, "\x84", "\x84"},                    // a lone lead byte is not the 1252 fold's 0x84
        {&utf8, "caf\xC3\xA9", "CAF\xC3\x89"},
        {&utf8, "\xD0\xB6", "\xD0\x96"},
        {&utf8, "\xC4\xB1", "\xC4\xB1"},            // its upper case is shorter: left as it is
        {&utf8, "\xE3\x81\x82x\xF0\x9F\x98\x80", "\xE3\x81\x82X\xF0\x9F\x98\x80"},
        {&utf8, "\xC3", "\xC3"},                    // half a sequence
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text " + r.text);
        EXPECT_EQ(r.cp->fold(r.text), r.upper);
    }
}

TEST(CodePage, SingleByteFoldsByItsTable) {
    std::array<std::uint8_t, 256> upper{};
    for (int i = 0; i < 256; ++i) upper[i] = static_cast<std::uint8_t>(i);
    upper['a'] = 'A';
    upper[0xE6] = 0xC6;  // 1251: ж -> Ж
    const CodePage cp = CodePage::singleByte(1251, upper);
    EXPECT_TRUE(cp.bytewise());
    EXPECT_EQ(cp.fold("a\xE6\x84"), "A\xC6\x84");
}
