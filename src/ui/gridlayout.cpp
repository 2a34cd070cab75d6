#include "ui/gridlayout.hpp"

#include <algorithm>
#include <cstdint>

#include "frame/numtext.hpp"
#include "ui/units.hpp"
#include "ui/codes.hpp"

namespace zl::grid {

std::int32_t listNumber(std::string_view list, int l) {
    if (l < 1) return 0;
    int n = 1;
    std::size_t start = 0;
    while (n < l) {
        std::size_t semi = list.find(';', start);
        if (semi == std::string_view::npos) return 0;
        // After a trailing semicolon start equals the list's size, which substr accepts as an
        // empty field. In "10;20;30" field 2 starts at 3 and ends at 5.
        start = semi + 1;
        ++n;
    }
    std::size_t end = list.find(';', start);
    std::string_view text = list.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    return units::roundToLong(zl::readNumber(text));
}

std::vector<Span> columnSpans(std::int32_t cols, std::string_view colWidths, std::int32_t defWidth,
                              std::int32_t measuredWidth) {
    std::vector<Span> spans;
    if (cols <= 1) {
        spans.push_back({0, defWidth});
        return spans;
    }
    spans.reserve(static_cast<std::size_t>(cols));
    // A width below 0 (a listed "-5", or a grid narrower than its columns) is a
    // column of no width: no column is negative or starts inside the one before,
    // and none runs past the Long range.
    constexpr std::int64_t kMost = INT32_MAX;
    // Returns where the next column starts: widths "50;-5;30" stand at 0, 50 and 50, with widths
    // 50, 0 and 30.
    const auto place = [&](std::int64_t x, std::int64_t w) {
        x = std::min(x, kMost);
        w = std::clamp<std::int64_t>(w, 0, kMost - x);
        spans.push_back({static_cast<std::int32_t>(x), static_cast<std::int32_t>(w)});
        return x + w;
    };
    if (!colWidths.empty()) {
        std::int64_t x = 0;
        for (int l = 1; l <= cols; ++l) x = place(x, listNumber(colWidths, l));
        return spans;
    }
    // A measured width of 302 with 3 columns gives 302 / 3 - 1 = 99, so the columns start at 0, 99
    // and 198.
    const std::int64_t w = std::max<std::int64_t>(measuredWidth / cols - 1, 0);
    for (int l = 1; l <= cols; ++l) place(static_cast<std::int64_t>(l - 1) * w, w);
    return spans;
}

std::int32_t columnLineX(int q, std::int32_t cols, std::string_view colWidths, std::string_view colLines,
                         std::int32_t measuredWidth) {
    // colWidths selects the case, but the position itself comes from colLines; it is not summed
    // from the widths.
    std::int64_t x = !colWidths.empty() ? listNumber(colLines, q)
                                        : static_cast<std::int64_t>(q) * (measuredWidth / (cols > 0 ? cols : 1) - 1);
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(x - 1, INT32_MIN, INT32_MAX));
}

std::int32_t rowsThatFit(std::int32_t measuredHeight, std::int32_t fontSize) {
    return fontSize == 0 ? 0 : measuredHeight / fontSize;
}

std::int64_t windowCount(std::int32_t rows, std::int32_t cols, bool vLines, bool hLines) {
    std::int64_t r = std::max<std::int32_t>(rows, 0);
    std::int64_t c = std::max<std::int32_t>(cols, 1);
    // The product is taken in 64 bits so that a huge grid can't wrap to a small count and pass the
    // limit. 20 rows by 5 columns with both kinds of line need 100 + 5 + 20 = 125.
    std::int64_t n = r * c;
    if (vLines && cols > 0) n += cols;
    if (hLines && cols > 0) n += r;
    return n;
}

std::int32_t clampTop(std::int64_t top, std::int32_t last) {
    // The upper bound goes first: with no data last is -1, and the second test then lifts the
    // result to 0.
    if (top > last) top = last;
    if (top < 0) top = 0;
    return static_cast<std::int32_t>(top);
}

ScrollMove scrollMove(std::int32_t code, std::int32_t top, std::int32_t page, std::int32_t totalRows,
                      std::int32_t last, std::int32_t position) {
    std::int64_t t = top;
    std::int32_t action = 0;
    switch (code) {
        case LineDown: t += 1, action = zlGridLineDown; break;
        case LineUp: t -= 1, action = zlGridLineUp; break;
        case PageDown: t += page, action = zlGridPageDown; break;
        case PageUp: t -= page, action = zlGridPageUp; break;
        case ThumbPosition: t = units::roundToLong(position / 100.0 * totalRows), action = zlGridThumb; break;
        default: return {top, 0};
    }
    return {clampTop(t, last), action};
}

std::int32_t scrollPercent(std::int32_t top, std::int32_t totalRows) {
    if (totalRows == 0) return 0;
    return std::clamp(units::roundToLong(100.0 * top / totalRows), 0, 100);
}

DataArea dataArea(std::int32_t cols, std::int32_t rows, bool headerRow) {
    std::int32_t data = headerRow ? rows - 1 : rows;
    return {headerRow ? cols : 0, std::max(data, 0)};
}

ArrayFill arrayFill(DataArea area, std::int32_t cols, std::int32_t lastCol, std::int32_t lastRow, std::int32_t top) {
    ArrayFill fill;
    std::int64_t k = 0;
    for (std::int32_t i = 0; i < area.rows; ++i) {
        std::int64_t row = static_cast<std::int64_t>(top) + i;
        bool past = row > lastRow || row < 0;
        for (std::int32_t c = 0; c < cols; ++c) {
            // Only rows with data end the fill here, leaving allRows false; blank rows never read
            // the array, so they go on across all columns.
            if (!past && c > lastCol) return fill;
            // Counted before use, as firstId is the identifier before the first data cell: with 3
            // columns and a header, the first write goes to cell 4.
            ++k;
            fill.writes.push_back({static_cast<std::int32_t>(area.firstId + k), c, static_cast<std::int32_t>(row), past});
        }
    }
    fill.allRows = true;
    return fill;
}

std::int32_t endTop(std::int32_t last, std::int32_t page) {
    // With last 99 and a page of 20 the top is 80, showing rows 80 to 99.
    std::int64_t t = static_cast<std::int64_t>(last) - std::max(page, 1) + 1;
    return t < 0 ? 0 : static_cast<std::int32_t>(t);
}

// The lines are views into text, which must outlive them.
std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // A closing line break adds no empty line, so "a\r\n" is one line, while an empty text still
    // gives one empty line.
    if (start < text.size() || lines.empty()) lines.push_back(text.substr(start));
    return lines;
}

LineAlign lineAlign(LineAlign wanted, std::int32_t lineWidth, std::int32_t cellWidth) {
    return lineWidth > cellWidth ? LineAlign::Left : wanted;
}

}  // namespace zl::grid
