// Code pages for the native tests, made from their rules rather than from a
// system: a Shift-JIS-like double-byte one (lead bytes 0x81-0x9F and
// 0xE0-0xFC, as in 932) with two two-byte letters in two cases, and UTF-8
// with a few BMP letters in two cases.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/codepage.hpp"

namespace cpn {

inline const zl::CodePage& shiftJis() {
    static const zl::CodePage cp = [] {
        std::array<bool, 256> lead{};
        for (int b = 0x81; b <= 0x9F; ++b) lead[b] = true;
        for (int b = 0xE0; b <= 0xFC; ++b) lead[b] = true;
        std::array<std::uint8_t, 256> upper{};
        for (int i = 0; i < 256; ++i) upper[i] = static_cast<std::uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
        std::vector<std::uint16_t> pairs(65536);
        for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<std::uint16_t>(i);
        pairs[0x8281] = 0x8260;  // full-width a -> A
        pairs[0x8478] = 0x8447;  // Cyrillic zhe -> ZHE
        return zl::CodePage::doubleByte(932, lead, upper, std::move(pairs));
    }();
    return cp;
}

inline const zl::CodePage& utf8() {
    static const zl::CodePage cp = [] {
        std::vector<char16_t> upper(65536);
        for (std::size_t i = 0; i < upper.size(); ++i) upper[i] = static_cast<char16_t>(i);
        for (char16_t c = u'a'; c <= u'z'; ++c) upper[c] = static_cast<char16_t>(c - 32);
        upper[0x00E9] = 0x00C9;  // e acute
        upper[0x0436] = 0x0416;  // zhe
        upper[0x0131] = u'I';    // dotless i: two bytes to one, so it stays
        upper[0x3042] = 0x3042;  // hiragana a: no case
        return zl::CodePage::utf8(std::move(upper));
    }();
    return cp;
}

}  // namespace cpn
