#include "sysinfo/regtext.hpp"

#include <gtest/gtest.h>

#include <string>

namespace zs = zl::sysinfo;

TEST(RegText, QueryBufferToText) {
    struct Row {
        std::string buffer;  // the value bytes as the query left them (filler after)
        std::size_t size;    // the size the query returned
        std::string text;
    } rows[] = {
        {std::string("abc\0", 4), 4, "abc"},
        {std::string("abc  \0", 6), 6, "abc"},             // trailing spaces removed
        {std::string("  abc\0", 6), 6, "  abc"},           // leading ones stay
        {std::string("\0", 1), 1, ""},                      // existing empty value
        {std::string("\x01\x02\x03\x04", 4), 4, "\x01\x02\x03"},  // other types: raw bytes less the last
        {std::string("a\0b\0", 4), 4, std::string("a\0b", 3)},
        {std::string("x"), 0, std::string(zs::missingMark)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("size " + std::to_string(r.size));
        std::string buffer(zs::valueBufferSize, zs::valueFiller);
        buffer.replace(0, r.buffer.size(), r.buffer);
        EXPECT_EQ(zs::valueText(buffer.data(), r.size), r.text);
    }
}

TEST(RegText, SizeBeyondTheBufferIsCut) {
    const std::string buffer(zs::valueBufferSize, 'x');
    EXPECT_EQ(zs::valueText(buffer.data(), zs::valueBufferSize + 100), std::string(zs::valueBufferSize - 1, 'x'));
}

TEST(RegText, MissingMarkIsOneZeroByte) {
    ASSERT_EQ(zs::missingMark.size(), 1u);
    EXPECT_EQ(zs::missingMark[0], '\0');
}

TEST(RegText, Trimming) {
    EXPECT_EQ(zs::trimTrailingSpaces("  key\\sub  "), "  key\\sub");
    EXPECT_EQ(zs::trimSpaces("  key\\sub  "), "key\\sub");
    EXPECT_EQ(zs::trimSpaces("\tkey "), "\tkey");
    EXPECT_EQ(zs::trimSpaces("   "), "");
}
