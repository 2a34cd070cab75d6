#include "text/lines.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace std::string_literals;
using Lines = std::vector<std::string>;

namespace {

// The lines of data fed in chunks of `step` bytes (0: in two parts split at `cut`).
Lines read(const std::string& data, size_t step, size_t cut = 0) {
    zl::LineReader r;
    Lines out;
    auto on = [&](std::string_view l) {
        out.emplace_back(l);
        return true;
    };
    if (step == 0) {
        // A false return means that reading has ended, by Ctrl+Z or by the callback, so the second
        // part is fed only after a true one.
        if (r.feed(std::string_view(data).substr(0, cut), on)) r.feed(std::string_view(data).substr(cut), on);
    } else {
        for (size_t i = 0; i < data.size(); i += step)
            if (!r.feed(std::string_view(data).substr(i, step), on)) break;
    }
    // Called even after an early end, when it must add nothing: in the row "a\r\n\x1a" the result
    // stays at the single line "a".
    r.finish(on);
    return out;
}

std::string show(const std::string& s) {
    std::string o;
    for (unsigned char c : s) o += (c < 32 || c > 126) ? "\\x" + std::to_string(c) : std::string(1, char(c));
    return o;
}

}  // namespace

TEST(Lines, RulesInEveryChunking) {
    struct Row {
        // A CR ends the line at once and swallows one LF directly after it. So "a\r\r\n" gives "a"
        // at the first CR and an empty line at the second, which takes the LF.
        std::string data;
        Lines lines;
    } rows[] = {
        {"", {}},
        {"a\r\nb\r\nc\r\n", {"a", "b", "c"}},
        {"a\rb\rc", {"a", "b", "c"}},                    // bare CR ends a line; last line unterminated
        {"a\nb\nc\n", {"a\nb\nc\n"}},                    // bare LF is an ordinary byte
        {"a\r\n\nb", {"a", "\nb"}},                      // only one LF belongs to the CR
        {"a\r\r\n", {"a", ""}},                          // empty line in the middle
        {"\r\n", {""}},
        {"\r\n\r\n", {"", ""}},                          // no extra empty last line
        {"a\r\nb\x1a\r\nc\r\n", {"a", "b"}},             // Ctrl+Z ends the file
        {"a\r\n\x1a", {"a"}},
        {"\x1a" "abc", {}},
        {"ab\r\x1a\n", {"ab"}},
        {"a\0b\r\n"s, {"a\0b"s}},                        // zero bytes are ordinary
        {"x\n\r\ny", {"x\n", "y"}},
    };
    for (const Row& r : rows) {
        // Step 1 separates each CR from its LF, so the reader has to remember the CR between
        // calls; 1 << 20 passes the data in one piece.
        for (size_t step : {1, 2, 3, 1 << 20}) {
            SCOPED_TRACE("data '" + show(r.data) + "' step " + std::to_string(step));
            EXPECT_EQ(read(r.data, step), r.lines);
        }
        // The cuts at 0 and at the full size make one of the two parts empty, which must not
        // produce a line.
        for (size_t cut = 0; cut <= r.data.size(); ++cut) {
            SCOPED_TRACE("data '" + show(r.data) + "' cut " + std::to_string(cut));
            EXPECT_EQ(read(r.data, 0, cut), r.lines);
        }
    }
}

TEST(Lines, StopsWhenAsked) {
    zl::LineReader r;
    Lines seen;
    auto on = [&](std::string_view l) {
        seen.emplace_back(l);
        return l != "b";
    };
    EXPECT_FALSE(r.feed("a\r\nb\r\nc\r\nd", on));
    // After the stop nothing more is delivered: neither the "c" that was already in the first
    // chunk nor a line joined from "d" and "e".
    EXPECT_FALSE(r.feed("e\r\n", on));
    r.finish(on);
    EXPECT_EQ(seen, (Lines{"a", "b"}));
}

TEST(Lines, FoldingMapsLettersAndSevenOemBytesOnly) {
    const std::pair<int, int> folds[] = {{0x84, 0x8E}, {0x94, 0x99}, {0x81, 0x9A}, {0x82, 0x90},
                                         {0xA4, 0xA5}, {0x86, 0x8F}, {0x87, 0x80}};
    for (int b = 0; b < 256; ++b) {
        int expected = b;
        if (b >= 'a' && b <= 'z') expected = b - 32;
        // The listed source bytes lie above the ASCII letters, so the two rules cannot collide.
        // Bytes in neither group, including targets such as 0x8E, must map to themselves.
        for (auto [from, to] : folds)
            if (b == from) expected = to;
        EXPECT_EQ(zl::foldByte(static_cast<std::uint8_t>(b)), expected) << "byte " << b;
    }
}

TEST(Lines, MatchRules) {
    struct Row {
        std::string text;
        int mode;  // 0 ignoring case, 1 exact, 255 substring ignoring case
        std::string line;
        bool matches;
    } rows[] = {
        {"beta", 0, "Beta", true},       {"beta", 1, "Beta", false},       {"BETA", 1, "BETA", true},
        {"beta", 255, "gamma BETA", true}, {"beta", 0, "gamma beta", false}, {"beta", 255, "bet", false},
        {"\x84q", 0, "\x8EQ", true},     {"\x8EQ", 0, "\x84q", true},      // OEM folding both ways
        {"\x84", 255, "x\x8E", true},    {"\x8E", 255, "x\x84", true},
        {"\xE4", 0, "\xC4", false},                                         // Latin-1 letters do not fold
        {"\x84", 1, "\x8E", false},
        {"", 255, "x", true},            {"", 255, "", false},              // empty text: every non-empty line
        {"", 0, "", true},               {"", 1, "", true},                {"", 0, "x", false},
        {"a\nb", 1, "a\nb", true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text '" + show(r.text) + "' mode " + std::to_string(r.mode) + " line '" + show(r.line) + "'");
        // Text and line are both folded, so a capital in the search text finds a small letter in
        // the line and the other way round.
        zl::LineMatcher m(r.text, zl::searchMode(static_cast<std::uint8_t>(r.mode)));
        EXPECT_EQ(m(r.line), r.matches);
    }
    // 2 is not among the listed modes, yet it selects the folded substring search, as 255 does.
    EXPECT_EQ(zl::searchMode(2), zl::LineMatch::FoldedContains);
}

// Lines compared ignoring case under other code pages: two-byte letters fold
// whole, a trail byte that is a letter never folds, UTF-8 letters fold.
TEST(Lines, MatchRulesOfOtherCodePages) {
    const zl::CodePage& dbcs = cpn::shiftJis();
    const zl::CodePage& utf8 = cpn::utf8();
    struct Row {
        const zl::CodePage* cp;
        std::string text;
        int mode;
        std::string line;
        bool matches;
    } rows[] = {
        {&dbcs, "\x88\x61", 0, "\x88\x41", false},     // two characters, not one in two cases
        {&dbcs, "\x88\x61", 255, "x\x88\x41", false},
        {&dbcs, "\x88\x61", 0, "\x88\x61", true},
        {&dbcs, "\x84\x78" "a", 0, "\x84\x47" "A", true},   // ж and Ж
        {&dbcs, "a", 255, "\x88\x61", false},          // "a" as a trail byte is no "a"
        {&dbcs, "a", 255, "\x88\x61" "A", true},
        {&dbcs, "\x84", 0, "\x8E", false},             // no 1252 fold of lead bytes
        {&utf8, "caf\xC3\xA9", 0, "CAF\xC3\x89", true},
        {&utf8, "\xD0\xB6", 255, "x\xD0\x96y", true},
        {&utf8, "\xD0\xB6", 1, "\xD0\x96", false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("text '" + show(r.text) + "' mode " + std::to_string(r.mode) + " line '" + show(r.line) + "'");
        zl::LineMatcher m(r.text, zl::searchMode(static_cast<std::uint8_t>(r.mode)), *r.cp);
        EXPECT_EQ(m(r.line), r.matches);
    }
}
