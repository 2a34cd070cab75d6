// sources: src/ui/gridlayout.cpp src/ui/gridfields.cpp src/ui/gridmodel.cpp src/ui/units.cpp src/frame/numtext.cpp
// The grid's arithmetic on what a caller's definition and a recordset hold:
// ColWidths and ColLines texts of any bytes and any sizes give columns that
// start at 0 or later, are never negative and never overlap; and the field
// texts read back as the values they show.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/numtext.hpp"
#include "support/input.hpp"
#include "ui/gridfields.hpp"
#include "ui/gridlayout.hpp"

using namespace zl::grid;

namespace {

// A fixed 256-byte field of the definition, read up to its zero byte.
std::string_view fixedField(std::string_view text) {
    text = text.substr(0, 255);
    return text.substr(0, text.find('\0'));
}

void layout(std::string_view widths, std::string_view lines, std::int32_t cols, std::int32_t defWidth,
            std::int32_t measured) {
    // Keep the column count to what a grid can hold, so the check stays quick.
    cols = cols % 600;
    const auto spans = columnSpans(cols, widths, defWidth, measured);
    if (cols <= 1) {
        FUZZ_CHECK(spans.size() == 1 && spans[0].x == 0 && spans[0].width == defWidth);
        return;
    }
    FUZZ_CHECK(spans.size() == static_cast<std::size_t>(cols));
    std::int64_t end = 0;
    for (const Span& s : spans) {
        FUZZ_CHECK(s.x >= 0 && s.width >= 0);
        FUZZ_CHECK(s.x >= end);  // no column starts inside the one before it
        end = static_cast<std::int64_t>(s.x) + s.width;
    }
    for (int q = 1; q <= cols; ++q) (void)columnLineX(q, cols, widths, lines, measured);
}

void fields(double number, std::int32_t parts[6], std::int32_t type) {
    (void)fieldKind(type);
    if (std::isfinite(number)) {
        const std::string t = numberText(number);
        FUZZ_CHECK(t.size() >= 2 && t[0] == ' ' && t[1] != ' ');
        FUZZ_CHECK(zl::writeNumber(zl::readNumber(t)) == zl::writeNumber(number));
    }
    const std::string d = dateText(parts[0], parts[1], parts[2], parts[3], parts[4], parts[5]);
    int day, month, year, hour, minute, second;
    char end;
    FUZZ_CHECK(std::sscanf(d.c_str(), " %d.%d.%d %d:%d:%d%c", &day, &month, &year, &hour, &minute, &second, &end) == 6);
    FUZZ_CHECK(year == parts[0] && month == parts[1] && day == parts[2]);
    FUZZ_CHECK(hour == parts[3] && minute == parts[4] && second == parts[5]);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto cols = in.number<std::int32_t>();
    const auto defWidth = in.number<std::int32_t>();
    const auto measured = in.number<std::int32_t>();
    const auto type = in.number<std::int32_t>();
    std::int32_t parts[6];
    for (auto& p : parts) p = in.number<std::int32_t>() % 10000;
    const std::string_view widths = fixedField(in.text());
    const std::string_view lines = fixedField(in.text());
    double number = 0;
    std::string_view rest = in.rest();
    std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));

    layout(widths, lines, cols, defWidth, measured);
    fields(number, parts, type);
    return 0;
}
