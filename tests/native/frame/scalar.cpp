/*
 * Checks Easter dates, signed time text, word rotation and binary and octal text against values
 * worked out independently. Easter is tested both against a second algorithm and against fixed
 * dates, so an error common to both computations could still show.
 */
#include "frame/scalar.hpp"

#include <gtest/gtest.h>

using namespace zl;

// Easter by the anonymous Gregorian (Meeus/Jones/Butcher) algorithm, an independent computation.
static DayMonth easterMeeus(int y) {
    // For 2000: a = 5, g = 6, h = 119 % 30 = 29, l = 3, m = 0; the sum 29 + 3 + 114 = 146 gives
    // month 146 / 31 = 4 and day 146 % 31 + 1 = 23.
    int a = y % 19, b = y / 100, c = y % 100, d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    int h = (19 * a + b - d - g + 15) % 30, i = c / 4, k = c % 4, l = (32 + 2 * e + 2 * i - h - k) % 7;
    int m = (a + 11 * h + 22 * l) / 451;
    int month = (h + l - 7 * m + 114) / 31, day = (h + l - 7 * m + 114) % 31 + 1;
    return {day, month};
}

TEST(Easter, MatchesAnIndependentComputationFrom1900To2099) {
    for (int y = 1900; y <= 2099; ++y) {
        DayMonth g = easterGauss(y), m = easterMeeus(y);
        EXPECT_EQ(g.day, m.day) << "year " << y;
        EXPECT_EQ(g.month, m.month) << "year " << y;
    }
}

TEST(Easter, SpecialCases) {
    struct Row {
        // 1981 and 1954 are years in which Gauss's plain formula gives 26 and 25 April and the
        // date has to move back a week.
        int year, day, month;
    } rows[] = {{2000, 23, 4}, {2008, 23, 3}, {1981, 19, 4}, {1954, 18, 4}, {2019, 21, 4}};
    for (const Row& r : rows) {
        DayMonth g = easterGauss(r.year);
        EXPECT_EQ(g.day, r.day) << r.year;
        EXPECT_EQ(g.month, r.month) << r.year;
    }
    // Far outside the rule's range the same arithmetic still runs without fault.
    for (int y : {-32768, -1, 0, 32767}) (void)easterGauss(y);
}

// Each part keeps its own sign: -65 seconds split into 0 hours, -1 minute and -5 seconds.
TEST(TimeInterval, SignedParts) {
    struct Row {
        std::int32_t seconds;
        const char* text;
    } rows[] = {{3725, "01:02:05"}, {0, "00:00:00"},    {59, "00:00:59"},    {360000, "100:00:00"},
                {-5, "00:00:-5"},   {-65, "00:-1:-5"},  {-3600, "-1:00:00"}, {-36000, "-10:00:00"},
                {INT32_MIN, "-596523:-14:-8"},          {INT32_MAX, "596523:14:07"}};
    for (const Row& r : rows) EXPECT_EQ(timeInterval(r.seconds), r.text) << r.seconds;
}

TEST(BitText, RotateBinaryOctal) {
    EXPECT_EQ(rotateWord("right", 1, 4), 0x10000000u);
    EXPECT_EQ(rotateWord("Left", 0x80000001u, 1), 3u);
    EXPECT_EQ(rotateWord("UP", 1, 4), 1u);
    EXPECT_EQ(rotateWord("RIGHT", 5, 32), 5u);
    // Counts wrap at 32, so 33 rotates by 1.
    EXPECT_EQ(rotateWord("RIGHT", 2, 33), 1u);
    EXPECT_EQ(rotateWord("RIGHT ", 2, 1), 2u);  // the word is not trimmed
    EXPECT_EQ(binaryText(0), std::string(32, '0'));
    EXPECT_EQ(binaryText(0xFFFFFFFFu), std::string(32, '1'));
    EXPECT_EQ(binaryText(5), std::string(29, '0') + "101");
    EXPECT_EQ(octalText(0xFFFFFFFFu), "37777777777");
    EXPECT_EQ(octalText(8), "10");
    EXPECT_EQ(octalText(0), "0");
}
