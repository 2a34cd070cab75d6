// Number text: reading a text as a number (VB's Val, with the & radix forms) and
// writing a number in the library's number-to-text form (VB's Str$).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

// A number read in radix 16, 8 or 2 after the sign rules of hexadecimal text:
// value = isSigned ? int64_t(bits) : bits.
struct RadixNumber {
    std::uint64_t bits = 0;
    bool isSigned = false;
    double value() const {
        return isSigned ? static_cast<double>(static_cast<std::int64_t>(bits))
                        : static_cast<double>(bits);
    }
    std::int32_t low32() const { return static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)); }
    std::int16_t low16() const { return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)); }
};

// Digits of the radix from the start of text, then an optional type suffix
// ("&", "&&", "?", "%"). Overflow past 64 bits gives 0.
RadixNumber readRadixDigits(std::string_view text, int radix);

// Hexadecimal text as ZLSETHEXTOLONG reads it: spaces trimmed, no prefix.
RadixNumber readHexText(std::string_view text);

// Reading a text as a number; a text without digits (or out of range) reads as 0,
// except that a text within 15 significant digits of the largest Double reads as it.
double readNumber(std::string_view text);

// The number-to-text form: leading space or "-", 15 significant digits,
// ".5" for fractions, exponent form when plain notation cannot show it.
std::string writeNumber(double value);

}  // namespace zl
