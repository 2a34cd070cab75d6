/*
 * Checks the arithmetic of a progress bar and of the percentages shown during a file copy. drawBar
 * turns a percentage and a mode into one rectangle and its colour, and clearUsesForeColor tells
 * which colour lies beneath. The copy functions give one rounded percentage per block, whether
 * asked for the whole file or chunk by chunk.
 */
#include "ui/progress.hpp"

#include <gtest/gtest.h>

#include <algorithm>

using namespace zl::progress;

TEST(ProgressBar, FilledRectangleOfEachMode) {
    struct {
        int w, h, percent, mode;
        Rect rect;
        bool fore;
    } rows[] = {
        {200, 10, 50, 0, {0, 0, 100, 10}, true},   // left half in ForeColor
        {200, 10, 50, 1, {0, 0, 100, 10}, false},  // left half back to BackColor, right half stays ForeColor
        {30, 40, 25, 2, {0, 0, 30, 10}, true},
        {30, 40, 25, 3, {0, 0, 30, 30}, false},    // top 30 units BackColor, bottom quarter ForeColor
        {99, 10, 33, 0, {0, 0, 32, 10}, true},     // floor(32.67)
        {99, 10, 0, 1, {0, 0, 99, 10}, false},
        {99, 10, 100, 3, {0, 0, 99, 0}, false},
    };
    // Modes 0 and 2 paint the finished part in ForeColor. Modes 1 and 3 paint the unfinished part
    // in BackColor over a ForeColor ground, so at 0 percent mode 1 covers the full width of 99.
    for (auto& r : rows) {
        Paint p = drawBar(r.w, r.h, r.percent, r.mode);
        EXPECT_TRUE(p.any);
        EXPECT_EQ(p.rect.right, r.rect.right) << r.mode << " " << r.percent;
        EXPECT_EQ(p.rect.bottom, r.rect.bottom) << r.mode << " " << r.percent;
        EXPECT_EQ(p.useForeColor, r.fore) << r.mode;
    }
    EXPECT_FALSE(drawBar(100, 10, 50, 4).any);
    EXPECT_FALSE(drawBar(100, 10, 50, -1).any);
    EXPECT_FALSE(clearUsesForeColor(0));
    EXPECT_TRUE(clearUsesForeColor(3));
}

TEST(ProgressBar, CopyShowsRoundedPercentsPerBlock) {
    // Blocks of 16384: 16384 / 40000 is 40.96, shown as 41, then 81.92 as 82, and the short last
    // block reaches 100.
    EXPECT_EQ(copyPercents(40000), (std::vector<std::int32_t>{41, 82, 100}));
    EXPECT_EQ(copyPercents(16384), (std::vector<std::int32_t>{100}));
    EXPECT_TRUE(copyPercents(0).empty());
    EXPECT_EQ(copyPercent(1, 200), 1);  // 0.5 rounds up
    EXPECT_EQ(copyPercent(1, 201), 0);
    EXPECT_EQ(copyPercent(5'000'000'000LL, 10'000'000'000LL), 50);  // above 4 GiB
    // Read in chunks of 64 blocks, the copy shows what it would show block by block.
    for (std::int64_t total : {0LL, 1LL, 16384LL, 40000LL, 64LL * 16384, 64LL * 16384 + 1, 3'000'005LL}) {
        std::vector<std::int32_t> shown;
        for (std::int64_t copied = 0; copied < total;) {
            std::int64_t got = std::min<std::int64_t>(64 * kCopyBlock, total - copied);
            for (std::int32_t p : blockPercents(copied, got, total)) shown.push_back(p);
            copied += got;
        }
        EXPECT_EQ(shown, copyPercents(total)) << total;
        // A partial block counts as a whole one: 40000 bytes give 3 entries.
        EXPECT_EQ(shown.size(), static_cast<size_t>((total + kCopyBlock - 1) / kCopyBlock)) << total;
        // An empty file shows nothing, and back() on an empty vector is undefined.
        if (total) {
            EXPECT_EQ(shown.back(), 100) << total;
        }
    }
}
