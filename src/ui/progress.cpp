#include "ui/progress.hpp"

#include "ui/codes.hpp"

namespace zl::progress {
namespace {
std::int32_t part(std::int32_t whole, std::int32_t percent) {
    std::int64_t v = static_cast<std::int64_t>(whole) * percent;
    std::int64_t q = v / 100;
    if (v % 100 != 0 && v < 0) --q;  // floor
    return static_cast<std::int32_t>(q);
}
}  // namespace

Paint drawBar(std::int32_t width, std::int32_t height, std::int32_t percent, std::int32_t mode) {
    switch (mode) {
        case zlFillFromLeft: return {{0, 0, part(width, percent), height}, true, true};
        case zlFillFromRight: return {{0, 0, width - part(width, percent), height}, false, true};
        case zlFillFromTop: return {{0, 0, width, part(height, percent)}, true, true};
        case zlFillFromBottom: return {{0, 0, width, height - part(height, percent)}, false, true};
        default: return {{0, 0, 0, 0}, false, false};
    }
}

bool clearUsesForeColor(std::int32_t mode) { return mode == zlFillFromRight || mode == zlFillFromBottom; }

std::int32_t copyPercent(std::int64_t copied, std::int64_t total) {
    if (total <= 0) return 100;
    // floor(copied * 100 / total + 0.5) in integers: floor((200 * copied + total) / (2 * total)).
    return static_cast<std::int32_t>((200 * copied + total) / (2 * total));
}

std::vector<std::int32_t> blockPercents(std::int64_t copied, std::int64_t got, std::int64_t total) {
    std::vector<std::int32_t> out;
    // The last block may be short: 40000 of 40000 bytes ends blocks at 16384, 32768 and 40000,
    // showing 41, 82 and 100.
    for (std::int64_t done = 0; done < got;) {
        done += (got - done < kCopyBlock) ? got - done : kCopyBlock;
        out.push_back(copyPercent(copied + done, total));
    }
    return out;
}

std::vector<std::int32_t> copyPercents(std::int64_t total) { return blockPercents(0, total, total); }

}  // namespace zl::progress
