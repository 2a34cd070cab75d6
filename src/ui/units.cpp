/*
 * Converts pixels to dialog units, rounds floating values to Long, and lays out a dialog template
 * as a run of 16-bit words.
 */
#include "ui/units.hpp"

#include <cmath>
#include <limits>

namespace zl::units {

std::int32_t fromPixels(std::int64_t pixels, std::int64_t m) {
    if (m <= 0) return 0;
    // floor((pixels * 1000 + m / 2) / m), done in halves to stay exact.
    std::int64_t num = 2 * pixels * 1000 + m;
    std::int64_t den = 2 * m;
    std::int64_t q = num / den;
    // Division truncates toward zero, so a negative quotient with a remainder is lowered by one to
    // make it a floor.
    if (num % den != 0 && num < 0) --q;
    return static_cast<std::int32_t>(q);
}

std::int32_t roundToLong(double value) {
    if (std::isnan(value)) return 0;
    double r = std::nearbyint(value);
    // The limits are tested before the cast, because converting an out-of-range double to an
    // integer is undefined.
    if (r >= 2147483647.0) return std::numeric_limits<std::int32_t>::max();
    if (r <= -2147483648.0) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

namespace {

std::uint16_t cut16(std::int32_t v) {
    if (v > 32767) v = 32767;
    if (v < -32768) v = -32768;
    return static_cast<std::uint16_t>(static_cast<std::int16_t>(v));
}

void putText(std::vector<std::uint16_t>& out, const std::u16string& text, std::size_t limit) {
    std::size_t n = 0;
    for (char16_t c : text) {
        // A zero inside the text would end it early for the reader and shift every later field, so
        // copying stops there. The limit does not count the terminator.
        if (c == 0 || n == limit) break;
        out.push_back(static_cast<std::uint16_t>(c));
        ++n;
    }
    out.push_back(0);
}

}  // namespace

std::vector<std::uint16_t> dialogTemplate(const DialogSpec& form) {
    std::vector<std::uint16_t> t;
    // Windows reads the point size and face name only when this bit is set, so it must accompany
    // the font fields written below.
    std::uint32_t style = form.style | kSetFont;
    t.push_back(static_cast<std::uint16_t>(style & 0xFFFF));
    t.push_back(static_cast<std::uint16_t>(style >> 16));
    t.push_back(static_cast<std::uint16_t>(form.exStyle & 0xFFFF));
    t.push_back(static_cast<std::uint16_t>(form.exStyle >> 16));
    t.push_back(0);  // no controls: the caller creates its windows itself
    t.push_back(cut16(form.x));
    t.push_back(cut16(form.y));
    t.push_back(cut16(form.cx));
    t.push_back(cut16(form.cy));
    t.push_back(0);  // no menu
    t.push_back(0);  // the dialog class
    putText(t, form.title, 0xFFFF);
    t.push_back(form.pointSize);
    putText(t, form.face, 31);
    if (t.size() % 2) t.push_back(0);  // DWORD-aligned end
    return t;
}

}  // namespace zl::units
