#include "ui/gradient.hpp"

#include <cstddef>

#include "ui/codes.hpp"

namespace zl {
namespace {

// C++ division truncates towards zero, so the quotient is lowered when the signs differ and a
// remainder exists: -7 by 2 gives -4.
std::int64_t floorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

// num / den rounded to the nearest whole number, halves to even (den > 0).
std::int64_t roundHalfEvenDiv(std::int64_t num, std::int64_t den) {
    std::int64_t q = floorDiv(num, den);
    // Doubling the remainder avoids fractions: 250 by 100 is a tie and stays at the even 2, while
    // 350 goes up to 4.
    std::int64_t rem2 = 2 * (num - q * den);
    if (rem2 > den || (rem2 == den && (q & 1))) ++q;
    return q;
}

int clampByte(std::int64_t v) { return v < 0 ? 0 : v > 255 ? 255 : static_cast<int>(v); }

// Edges are Long arithmetic: they wrap at 32 bits instead of overflowing.
int wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

std::uint32_t rgb(int r, int g, int b) {
    return static_cast<std::uint32_t>(r) | (static_cast<std::uint32_t>(g) << 8) | (static_cast<std::uint32_t>(b) << 16);
}

// VB's colour split: \ truncates towards zero, then AND 255.
void split(std::int32_t c, int out[3]) {
    out[0] = c & 255;
    out[1] = (c / 256) & 255;
    out[2] = (c / 65536) & 255;
}

}  // namespace

int gradientBands(int depth) {
    if (depth == 32 || depth == 24 || depth == 16) return 256;
    if (depth == 15) return 32;
    return 64;
}

std::vector<GradientFill> gradientFills(int depth, std::int32_t color1, std::int32_t color2, int x, int y,
                                        int width, int height, int direction) {
    const int n = gradientBands(depth);
    int c1[3], c2[3];
    split(color1, c1);
    split(color2, c2);
    std::int16_t step[3], acc[3];
    for (int k = 0; k < 3; ++k) {
        step[k] = static_cast<std::int16_t>(floorDiv(static_cast<std::int64_t>(c1[k] - c2[k] + 1) * 100, n));
        acc[k] = static_cast<std::int16_t>(100 * c2[k]);
    }
    const std::int64_t bandH = floorDiv(static_cast<std::int64_t>(height) * 100, n);
    const std::int64_t bandW = floorDiv(static_cast<std::int64_t>(width) * 100, n);
    const std::int64_t right = std::int64_t{x} + width, bottom = std::int64_t{y} + height;
    GradientFill r{x, y, wrap(right), wrap(bottom), 0};
    std::vector<GradientFill> fills;
    fills.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i < n; ++i) {
        r.color = rgb(clampByte(roundHalfEvenDiv(acc[0], 100)), clampByte(roundHalfEvenDiv(acc[1], 100)),
                      clampByte(roundHalfEvenDiv(acc[2], 100)));
        if (direction == zlGradientVertical) {
            r.top = wrap(roundHalfEvenDiv(100 * bottom - bandH * i, 100));
            fills.push_back(r);
            r.bottom = r.top;
        } else {
            r.left = wrap(roundHalfEvenDiv(100 * right - bandW * i, 100));
            fills.push_back(r);
            r.right = r.left;
        }
        if (i < n - 1)
            for (int k = 0; k < 3; ++k) acc[k] = static_cast<std::int16_t>(acc[k] + step[k]);
    }
    r.top = y;
    r.left = x;
    r.color = rgb(clampByte(floorDiv(acc[0], 100)), clampByte(floorDiv(acc[1], 100)), clampByte(floorDiv(acc[2], 100)));
    fills.push_back(r);
    return fills;
}

}  // namespace zl
