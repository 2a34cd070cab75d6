/*
 * Checks how version records are built, read from text and ordered. parse fills a Record from a
 * text, key and dateKey turn its parts into digit strings, and compare ranks two records. Its
 * result is -1 when the first is newer, 1 when both are equal and 0 when the first is older, so 0
 * does not mean equal.
 */
#include "files/version.hpp"

#include <gtest/gtest.h>

using namespace zl::version;

TEST(Version, BuildAndDate) {
    EXPECT_EQ(buildNumber(0x00000893), 2195);
    // The high and low 16-bit halves are written in decimal with at least two digits and joined: 5
    // and 2 become "05" and "02", hence 502.
    EXPECT_EQ(buildNumber(0x00050002), 502);
    EXPECT_EQ(buildNumber(0x00000007), 7);
    EXPECT_EQ(buildNumber(0x00010000), 100);     // "01" then "00"
    EXPECT_EQ(buildNumber(0xFFFFFFFF), 6553565535.0);  // beyond a Long, kept whole
    EXPECT_EQ(dateText(2003, 3, 7, 9, 5, 0), "07.03.2003 09:05:00");
    Record r{5, 1, 2600, "07.03.2003 09:05:00"};
    EXPECT_EQ(describe(r), "5.1.2600 07.03.2003 09:05:00");
}

TEST(Version, ParseAndKeys) {
    Record r = parse("  1.10.0 01.01.2003 10:00:00 trailing");
    EXPECT_EQ(r.major, 1);
    EXPECT_EQ(r.minor, 10);
    EXPECT_EQ(r.build, 0);
    EXPECT_EQ(r.dateText, "01.01.2003 10:00:00");
    // Each part is padded to four digits, so minor 10 ("0010") ranks above minor 9 ("0009").
    EXPECT_EQ(key(r), "000100100000");
    EXPECT_EQ(key(parse("1.9.0")), "000100090000");
    EXPECT_EQ(dateKey("07.03.2003 09:05:01"), "20030307090501");
    Record partial = parse("7");
    EXPECT_EQ(partial.major, 7);
    EXPECT_EQ(partial.minor, 0);
    EXPECT_EQ(partial.dateText, "");
    EXPECT_EQ(dateKey("07.03"), "0307");  // short texts give what their places hold
}

TEST(Version, CompareTexts) {
    struct Row {
        const char* first;
        const char* second;
        int result;
    } rows[] = {
        {"1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 09:00:00", -1},
        {"1.2.3 01.01.2003 09:00:00", "1.2.3 01.01.2003 10:00:00", 0},
        {"1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 10:00:00", 1},
        {"1.10.0 01.01.2000 00:00:00", "1.9.0 01.01.2003 00:00:00", -1},  // version before date
        {"1.9.0 01.01.2003 00:00:00", "1.10.0 01.01.2000 00:00:00", 0},
        {"2.0.0 31.12.2002 00:00:00", "2.0.0 01.01.2003 00:00:00", 0},   // year counts before day
        {"1.2.10000 01.01.2003 00:00:00", "1.2.9999 01.01.2003 00:00:00", -1},
        {"1.2.3", "1.2.3", 1},
        {"", "", 1},
        {"1.1.0.49999999999999994", "1.1.0", 1},      // both keys end in 0000
        {"1.1.4503599627370497", "1.1.4503599627370498", 0},  // 2^52 + 1 stays itself
    };
    // Build 10000 needs five digits, and as plain text 0001000210000 would sort below
    // 000100029999, yet its row expects the first to be newer.
    for (const Row& r : rows)
        EXPECT_EQ(compare(parse(r.first), parse(r.second), false, 0, 0), r.result) << r.first << " / " << r.second;
    // In file mode equal versions and dates go by size.
    Record a = parse("1.0.0 01.01.2003 00:00:00");
    // The sizes are the last two arguments, the first record's size leading; the table above
    // passes false, so size plays no part there.
    EXPECT_EQ(compare(a, a, true, 10, 5), -1);
    EXPECT_EQ(compare(a, a, true, 5, 5), 1);
    EXPECT_EQ(compare(a, a, true, 4, 5), 0);
}
