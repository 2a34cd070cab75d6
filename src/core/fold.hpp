// The library's upper-case folding for text files and file masks: a..z to A..Z
// and seven OEM bytes (0x84 0x94 0x81 0x82 0xA4 0x86 0x87 to 0x8E 0x99 0x9A 0x90
// 0xA5 0x8F 0x80). Header-only, so every portable target gets it without a
// source of its own.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

namespace detail {
constexpr std::array<std::uint8_t, 256> makeFold() {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i);
    for (int c = 'a'; c <= 'z'; ++c) t[c] = static_cast<std::uint8_t>(c - 'a' + 'A');
    t[0x84] = 0x8E;
    t[0x94] = 0x99;
    t[0x81] = 0x9A;
    t[0x82] = 0x90;
    t[0xA4] = 0xA5;
    t[0x86] = 0x8F;
    t[0x87] = 0x80;
    return t;
}
inline constexpr std::array<std::uint8_t, 256> kFold = makeFold();
}  // namespace detail

inline std::uint8_t foldByte(std::uint8_t b) { return detail::kFold[b]; }

inline std::string foldText(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(foldByte(static_cast<std::uint8_t>(c)));
    return out;
}

}  // namespace zl
