/*
 * Pins down how doubles become text, how text becomes doubles, and how hexadecimal text gets its
 * sign and width. The table tests put the input into the failure message, so a new case is one
 * more row. One test feeds the writer's output back to the reader, so the two have to agree on the
 * exponent form and on what 15 digits can hold.
 */
#include "frame/numtext.hpp"

#include <gtest/gtest.h>

#include <cmath>

using namespace zl;

// A value that is not negative starts with a space where the minus would stand, and no zero
// precedes the point. At most 15 significant digits are kept, and plain notation is used while 15
// places suffice: 1.25e-13 needs 15 decimals and stays plain, 1.25e-14 would need 16 and turns
// into E notation. On the large side 1e14 is plain and 1e15 is not.
TEST(NumberText, WritesAwkwardValues) {
    struct Row {
        double value;
        const char* text;
    } rows[] = {
        {0.0, " 0"},
        {-0.0, " 0"},
        {1.0, " 1"},
        {-42.0, "-42"},
        {0.1, " .1"},
        {-0.5, "-.5"},
        {0.5, " .5"},
        {1.5, " 1.5"},
        {1e15, " 1E+15"},
        {999999999999999.0, " 999999999999999"},
        {1e14, " 100000000000000"},
        {1e-5, " .00001"},
        {1.25e-13, " .000000000000125"},
        {1.25e-14, " 1.25E-14"},
        {1e-15, " .000000000000001"},
        {1.5e-15, " 1.5E-15"},
        {1e-16, " 1E-16"},
        {123456789012345678.0, " 1.23456789012346E+17"},
        {9.999999999999999, " 10"},          // rounds up to a new digit
        {0.9999999999999999, " 1"},
        {999999999999999.9, " 1E+15"},
        {1.0 / 3.0, " .333333333333333"},
        {2.0 / 3.0, " .666666666666667"},
        {-1234.5678, "-1234.5678"},
        {1e300, " 1E+300"},
        {-2.5e-300, "-2.5E-300"},
        {3.14159265358979, " 3.14159265358979"},
    };
    for (const Row& r : rows) EXPECT_EQ(writeNumber(r.value), r.text) << "value " << r.value;
}

// The reader takes the longest valid start of the text and gives 0 if there is none. Four hex
// digits are read as a signed 16-bit value, so &HFFFF is -1; a fifth digit, even a leading zero,
// widens it, so &H0FFFF is 65535.
TEST(NumberText, ReadsDecimalAndRadixForms) {
    struct Row {
        const char* text;
        double value;
    } rows[] = {
        {"", 0},
        {"abc", 0},
        {"  \t\n 12", 12},
        {"-3.5", -3.5},
        {"+7", 7},
        {".25", 0.25},
        {"1.5.6", 1.5},          // one point only
        {"12abc", 12},
        {"1E3", 1000},
        {"1e-2", 0.01},
        {"2D2", 200},
        {"2d+1", 20},
        {"3E", 3},               // exponent without digits is not read
        {"- 5", 0},
        {"1E999", 0},            // out of range reads as 0
        {"1.79769313486232E+308", 1.7976931348623157e308},    // the largest Double as written
        {"-17976931348623240e292", -1.7976931348623157e308},  // still within its 15 digits
        {"1.79769313486233E+308", 0},                        // beyond them
        {"1E+309", 0},
        {"1E-400", 0},
        {"1.", 1},
        {"-.5", -0.5},
        {"1.E2", 100},
        {"+.5e+1", 5},
        {"4.9E-324", 4.9e-324},  // the smallest subnormal is still a number
        {"0.1", 0.1},
        {"123456789012345678", 123456789012345678.0},
        {"&HFF", 255},
        {"&hff", 255},
        {"&HFFFF", -1},
        {"&H0FFFF", 65535},
        {"&HFFFF&", 65535},
        {"&HFFFFFFFF", -1},
        {"&HFFFFFFFF&&", 4294967295.0},
        {"&B101", 5},
        {"&O17", 15},
        {"&Q17", 15},
        {"&17", 15},
        {"&18", 1},
        {"&H", 0},
        {"&HG", 0},
    };
    for (const Row& r : rows) EXPECT_EQ(readNumber(r.text), r.value) << "text \"" << r.text << "\"";
}

TEST(NumberText, RoundTripsThroughText) {
    const double values[] = {0.1, 1.0 / 7.0, 123.456, -98765.4321, 6.02214076e23, 1.6e-19,
                             1.7976931348623157e308, -1.7976931348623155e308, 4.9e-324};
    // The largest double is written as 1.79769313486232E+308, slightly above what a double can
    // hold, so this trip works only because the reader maps that text back to the maximum.
    for (double v : values) {
        double back = readNumber(writeNumber(v));
        // Rounding to 15 digits moves a value by at most 5e-15 of its size, which the relative
        // tolerance covers. For 4.9e-324 the tolerance underflows to 0, so that value must come
        // back exactly.
        EXPECT_NEAR(back, v, std::fabs(v) * 1e-14) << v;
    }
}

TEST(HexText, SignRulesAndSuffixes) {
    struct Row {
        const char* text;
        std::int32_t asLong;
        std::int16_t asInt;
    } rows[] = {
        {"FF", 255, 255},
        {"FFFF", -1, -1},
        {"8000", -32768, -32768},
        {"0FFFF", 65535, -1},
        {"10000", 65536, 0},
        {"FFFFFFFF", -1, -1},
        {"80000000", INT32_MIN, 0},
        {" 1A ", 26, 26},
        {"1G", 1, 1},
        {"G1", 0, 0},
        {"", 0, 0},
        {"   ", 0, 0},
        {"12345", 0x12345, 0x2345},
        {"FFFF&", 65535, -1},
        {"FFFFFFFF&", -1, -1},       // "&" keeps only values below 65536 positive
        {"FFFFFFFF&&", -1, -1},      // positive, but the Long holds its low 32 bits
        {"FFFF%", -1, -1},
        {"FFFF?", 65535, -1},
        {"FFFFFFFFFFFFFFFF?", 0, 0},  // bit 63 set under "?"
        {"7FFFFFFFFFFFFFFF?", -1, -1},
        {"FFFFFFFFFFFFFFFF", -1, -1},
        {"10000000000000000", 0, 0},  // more than 64 bits
        {"123456789", 0x23456789, 0x6789},
        {"&HFF", 0, 0},               // no prefix is expected
    };
    for (const Row& r : rows) {
        RadixNumber n = readHexText(r.text);
        EXPECT_EQ(n.low32(), r.asLong) << "text \"" << r.text << "\"";
        // Both widths come from one parsed number: 12345 keeps only 0x2345 in 16 bits, and 0FFFF
        // is 65535 as a Long but -1 as an Integer.
        EXPECT_EQ(n.low16(), r.asInt) << "text \"" << r.text << "\"";
    }
    EXPECT_EQ(readHexText("FFFFFFFF&&").value(), 4294967295.0);
    EXPECT_EQ(readHexText("FFFF").value(), -1.0);
}
