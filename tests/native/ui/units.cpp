#include "ui/units.hpp"

#include <gtest/gtest.h>

using namespace zl::units;

TEST(Units, PixelsBackToUnitsRoundHalvesUp) {
    struct {
        long long pixels, m;
        int units;
    } rows[] = {
        {225, 1500, 150},  // 1.5 px per unit
        {1, 2000, 1},      // exactly half a unit: up
        {3, 2000, 2},      // 1.5 units: up
        {2, 3000, 1},      // 0.667
        {1, 3000, 0},      // 0.333
        {0, 1750, 0},
        {100, 0, 0},       // no measure: 0, never a division by zero
        {-1, 2000, 0},     // -0.5 goes up to 0
        {-3, 2000, -1},    // -1.5 goes up to -1
    };
    for (auto& r : rows) EXPECT_EQ(fromPixels(r.pixels, r.m), r.units) << r.pixels << " px, m " << r.m;
}

TEST(Units, RoundToLongTiesToEvenAndCuts) {
    struct {
        double v;
        int r;
    } rows[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {49.4, 49}, {1e20, 2147483647}, {-1e20, -2147483647 - 1}};
    for (auto& r : rows) EXPECT_EQ(roundToLong(r.v), r.r) << r.v;
}

TEST(Units, TemplateCarriesFontTitleAndSize) {
    DialogSpec s;
    s.style = 0x80800000u;
    s.exStyle = 0x200;
    s.x = -1;
    s.y = 40000;  // cut to 16 bits
    s.cx = 150;
    s.cy = 100;
    s.title = u"Kunden";
    s.pointSize = 9;
    s.face = std::u16string(40, u'A');  // cut to 31
    auto t = dialogTemplate(s);
    ASSERT_GE(t.size(), 13u);
    EXPECT_EQ(t[0], 0x0040);  // DS_SETFONT added
    EXPECT_EQ(t[1], 0x8080);
    EXPECT_EQ(t[2], 0x0200);
    EXPECT_EQ(t[4], 0);  // no controls
    EXPECT_EQ(static_cast<std::int16_t>(t[5]), -1);
    EXPECT_EQ(t[6], 32767);
    EXPECT_EQ(t[7], 150);
    EXPECT_EQ(t[8], 100);
    EXPECT_EQ(t[9], 0);   // menu
    EXPECT_EQ(t[10], 0);  // class
    std::u16string title(t.begin() + 11, t.begin() + 17);
    EXPECT_EQ(title, u"Kunden");
    EXPECT_EQ(t[17], 0);
    EXPECT_EQ(t[18], 9);
    std::size_t face = 19, n = 0;
    while (t[face + n] != 0) ++n;
    EXPECT_EQ(n, 31u);
    EXPECT_EQ(t.size() % 2, 0u);  // whole DWORDs
}
