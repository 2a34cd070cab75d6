#include "ui/dialogs.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

using namespace zl;
using namespace std::string_literals;

TEST(Dialogs, FilterTextBecomesAZeroSeparatedList) {
    EXPECT_EQ(dialogFilter("Text (*.txt)|*.txt|All|*.*|"), "Text (*.txt)\0*.txt\0All\0*.*\0\0\0"s);
    EXPECT_EQ(dialogFilter(""), "\0\0"s);
    // Without the closing "|" the list still ends: the zero bytes are always there.
    EXPECT_EQ(dialogFilter("A|*.a"), "A\0*.a\0\0"s);
    std::string longFilter(300, 'x');
    std::string cut = dialogFilter(longFilter, 259);
    // The limit counts text only: 259 characters are kept and two zero bytes follow, which makes
    // 261.
    EXPECT_EQ(cut.size(), 261u);
    EXPECT_EQ(cut.substr(0, 259), std::string(259, 'x'));
}

TEST(Dialogs, FixedBuffersCutSafely) {
    EXPECT_EQ(fixedBuffer("abc", 5), "abc\0\0"s);
    EXPECT_EQ(fixedBuffer("abcdef", 4), "abc\0"s);
    EXPECT_EQ(fixedBuffer(std::string(300, 'p'), 260).size(), 260u);
    EXPECT_EQ(fixedBuffer(std::string(300, 'p'), 260)[259], '\0');
    EXPECT_EQ(fixedBuffer("x", 0), "");
}

TEST(Dialogs, PageRangeClamping) {
    // The start is only raised to min, so 20 stays 20 above a max of 10. The end is held to both
    // limits, and min wins when they cross: 5 in 4..2 becomes 4.
    struct {
        std::uint16_t from, to, min, max, wantFrom, wantTo;
    } rows[] = {
        {0, 99, 1, 10, 1, 10}, {3, 5, 1, 10, 3, 5}, {0, 0, 2, 10, 2, 2}, {20, 30, 1, 10, 20, 10},
        // Unsigned 16-bit: -1 from VB is 65535.
        {65535, 65535, 1, 10, 65535, 10}, {1, 5, 4, 2, 4, 4},
    };
    for (auto& r : rows) {
        PageRange p = clampPages(r.from, r.to, r.min, r.max);
        EXPECT_EQ(p.from, r.wantFrom) << r.from << "-" << r.to << " in " << r.min << ".." << r.max;
        EXPECT_EQ(p.to, r.wantTo) << r.from << "-" << r.to << " in " << r.min << ".." << r.max;
    }
}

TEST(Dialogs, FontFaceFieldPaddedTo255) {
    char face[32] = "Arial";
    EXPECT_EQ(fontFaceField(face, sizeof face), "Arial" + std::string(250, ' '));
    char spaced[32] = "  Courier New ";
    EXPECT_EQ(fontFaceField(spaced, sizeof spaced), "Courier New" + std::string(244, ' '));
    char full[4] = {'a', 'b', 'c', 'd'};  // no zero byte: only the field's own bytes
    EXPECT_EQ(fontFaceField(full, sizeof full), "abcd" + std::string(251, ' '));
}

// Under a double-byte code page a "|" that is the second byte of a character
// (0x83 0x7C) stays, and no cut leaves half a character.
TEST(Dialogs, DoubleByteFiltersAndBuffers) {
    const CodePage& cp = cpn::shiftJis();
    EXPECT_EQ(dialogFilter("\x83\x7C (*.txt)|*.txt|", std::string::npos, cp), "\x83\x7C (*.txt)\0*.txt\0\0\0"s);
    const std::string filter = std::string(258, 'x') + "\x95\x5C|";
    EXPECT_EQ(dialogFilter(filter, 259, cp), std::string(258, 'x') + "\0\0"s);
    EXPECT_EQ(dialogFilter(filter, 259), std::string(258, 'x') + "\x95\0\0"s);  // byte by byte (1252)
    EXPECT_EQ(fixedBuffer("ab\x95\x5C", 4, cp), "ab\0\0"s);
    EXPECT_EQ(fixedBuffer("ab\x95\x5C", 5, cp), "ab\x95\x5C\0"s);
    const std::string face = std::string(254, 'F') + "\x95\x5C";
    EXPECT_EQ(fontFaceField(face.c_str(), face.size(), cp), std::string(254, 'F') + " ");
    const std::string utf8 = std::string(253, 'u') + "\xE8\xA1\xA8";  // 表 in UTF-8
    EXPECT_EQ(fontFaceField(utf8.c_str(), utf8.size(), cpn::utf8()), std::string(253, 'u') + "  ");
}
