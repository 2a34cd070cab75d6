// Dialog units for the library's own windows: the in-memory dialog template
// (DS_SETFONT, so one unit follows the chosen font) and the way sizes are read
// back from a window. Portable: the Windows side measures pixels, this file does
// the arithmetic and builds the template bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zl::units {

// Pixels back to dialog units: round(pixels * 1000 / m), halves rounded up, where
// m is the pixel value of 1000 units. A zero or negative m gives 0.
std::int32_t fromPixels(std::int64_t pixels, std::int64_t m);

// A whole number from a floating value: nearest, ties to even, cut to Long range.
std::int32_t roundToLong(double value);

constexpr std::uint32_t kSetFont = 0x40;  // DS_SETFONT
constexpr std::uint32_t kCenter = 0x800;  // DS_CENTER

struct DialogSpec {
    std::uint32_t style = 0;  // DS_SETFONT is added by the builder
    std::uint32_t exStyle = 0;
    std::int32_t x = 0, y = 0, cx = 0, cy = 0;  // dialog units; cut to 16 bits
    std::u16string title;
    std::uint16_t pointSize = 8;
    std::u16string face;  // cut to 31 characters
};

// A DLGTEMPLATE with no controls, no menu, the default class, the title and the
// font; the words are little-endian as Windows reads them.
std::vector<std::uint16_t> dialogTemplate(const DialogSpec& form);

}  // namespace zl::units
