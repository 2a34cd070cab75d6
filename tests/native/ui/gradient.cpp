#include "ui/gradient.hpp"

#include <gtest/gtest.h>

using namespace zl;

static int red(std::uint32_t c) { return c & 255; }
static int blue(std::uint32_t c) { return (c >> 16) & 255; }

TEST(Gradient, BandsByDepth) {
    struct {
        int depth, bands;
    } rows[] = {{32, 256}, {24, 256}, {16, 256}, {15, 32}, {8, 64}, {4, 64}, {1, 64}, {0, 64}};
    for (auto& r : rows) EXPECT_EQ(gradientBands(r.depth), r.bands) << r.depth;
}

TEST(Gradient, BottomUpFromColor2ToColor1) {
    // Blue (color1) at the top, red (color2) at the bottom, 256 bands of one pixel.
    auto fills = gradientFills(32, 0xFF0000, 0x0000FF, 0, 0, 200, 256, 1);
    ASSERT_EQ(fills.size(), 257u);
    EXPECT_EQ(fills[0].top, fills[0].bottom);  // the first pass fills an empty rectangle
    EXPECT_EQ(fills[0].top, 256);
    EXPECT_EQ(fills[1].top, 255);
    EXPECT_EQ(fills[1].bottom, 256);
    EXPECT_EQ(red(fills[1].color), 254);  // next to the bottom edge: close to red
    EXPECT_LE(blue(fills[1].color), 2);
    const auto& rest = fills.back();
    EXPECT_EQ(rest.top, 0);
    EXPECT_EQ(rest.left, 0);
    EXPECT_GE(blue(rest.color), 250);  // the top: close to blue
    EXPECT_LE(red(rest.color), 5);
    for (size_t i = 1; i < fills.size(); ++i) EXPECT_EQ(fills[i].bottom, fills[i - 1].top) << i;  // no gaps
}

TEST(Gradient, RightToLeftAndClamping) {
    auto fills = gradientFills(8, 0x000000, 0xFFFFFF, 10, 20, 128, 50, 0);
    ASSERT_EQ(fills.size(), 65u);
    EXPECT_EQ(fills[0].left, 138);
    EXPECT_EQ(fills[1].left, 136);  // 2 pixels a band
    EXPECT_EQ(fills[1].right, 138);
    EXPECT_EQ(fills[1].top, 20);
    EXPECT_EQ(fills[1].bottom, 70);
    EXPECT_EQ(fills.back().left, 10);
    EXPECT_EQ(fills[0].color, 0xFFFFFFu);  // starts at color2
    // 32 bands and one colour: the step is floor(1 / 32 * 100) = 3, so the running red
    // passes 255.5 at band 17 and must stay 255 (clamped), not wrap to 0 or spill into green.
    for (const auto& f : gradientFills(15, 0xFFFFFF, 0xFFFFFF, 0, 0, 64, 64, 1)) EXPECT_EQ(f.color, 0xFFFFFFu);
    // Upward from black: the last bands' running value is 0.93 and rounds to 1, the rest is floor (0).
    auto dark = gradientFills(15, 0, 0, 0, 0, 64, 64, 1);
    EXPECT_EQ(dark[31].color, 0x010101u);
    EXPECT_EQ(dark.back().color, 0u);
    // 128 pixels over 256 bands: half a pixel a band, so every other edge is a tie that goes to even.
    auto half = gradientFills(32, 0, 0, 0, 0, 128, 1, 0);
    EXPECT_EQ(half[1].left, 128);  // 127.5
    EXPECT_EQ(half[2].left, 127);
    EXPECT_EQ(half[3].left, 126);  // 126.5
    EXPECT_EQ(half[7].left, 124);  // 124.5
}

TEST(Gradient, EdgesNearTheEndOfTheLongRangeWrapInsteadOfOverflowing) {
    auto fills = gradientFills(32, 0, 0xFFFFFF, 2147483600, 2147483600, 100, 100, 0);
    ASSERT_EQ(fills.size(), 257u);
    EXPECT_EQ(fills[0].right, static_cast<int>(2147483700LL - 4294967296LL));
    EXPECT_EQ(fills[0].bottom, static_cast<int>(2147483700LL - 4294967296LL));
    EXPECT_EQ(fills.back().left, 2147483600);
}
