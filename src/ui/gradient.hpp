// The band arithmetic of ZLGRADIENT: which rectangles get which colour, in
// painting order, so the Windows side only makes brushes and fills.
#pragma once

#include <cstdint>
#include <vector>

namespace zl {

struct GradientFill {
    int left, top, right, bottom;
    std::uint32_t color;  // COLORREF: red in the low byte
};

// Bands for a device of this colour depth (bits per pixel times planes).
int gradientBands(int depth);

std::vector<GradientFill> gradientFills(int depth, std::int32_t color1, std::int32_t color2, int x, int y,
                                        int width, int height, int direction);

}  // namespace zl
