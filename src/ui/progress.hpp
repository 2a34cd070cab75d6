// Progress-bar arithmetic: the filled rectangle of each mode and the percent a
// block copy shows.
#pragma once

#include <cstdint>
#include <vector>

namespace zl::progress {

struct Rect {
    std::int32_t left, top, right, bottom;  // dialog units
};

struct Paint {
    Rect rect;
    bool useForeColor;  // false: BackColor
    bool any;           // false: nothing to paint (unknown mode)
};

// What DRAWBAR fills for a bar of W x H dialog units at `percent` in `mode`.
Paint drawBar(std::int32_t width, std::int32_t height, std::int32_t percent, std::int32_t mode);

// The colour CLEARBAR floods with: BackColor for modes 0 and 2, ForeColor for 1 and 3.
bool clearUsesForeColor(std::int32_t mode);

constexpr std::int64_t kCopyBlock = 16384;

// The percent shown after `copied` of `total` bytes: floor(copied / total * 100 + 0.5).
std::int32_t copyPercent(std::int64_t copied, std::int64_t total);

// The percents shown for the blocks of one read of `got` bytes that starts at
// `copied` (a multiple of kCopyBlock) in a copy of `total` bytes.
std::vector<std::int32_t> blockPercents(std::int64_t copied, std::int64_t got, std::int64_t total);

// The percents a copy of `total` bytes shows, block by block.
std::vector<std::int32_t> copyPercents(std::int64_t total);

}  // namespace zl::progress
