// The rules of the ANSI code page a text is in: where its characters begin and
// end, how they fold to upper case, and where a text may be cut. VB hands every
// String over in the system's code page, so under 932, 936, 949 or 950 a
// character is one or two bytes (a trail byte may be "\" or a letter) and under
// 65001 one to four. Positions stay byte positions; only where a character is
// meant (a separator, a mask's "?", a step back) do these rules apply.
// Under 1252 every byte is a character and the fold is the library's own table,
// so results there are what they always were. The Windows side builds the code
// page in force (core/codepage_win); portable code takes it as an argument.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zl {

class CodePage {
public:
    enum class Kind : std::uint8_t { SingleByte, DoubleByte, Utf8 };

    // 1252 as the library has always read it: one byte a character, the fold of core/fold.hpp.
    static const CodePage& latin();
    // One byte a character, folding by `upper`.
    static CodePage singleByte(std::uint32_t number, const std::array<std::uint8_t, 256>& upper);
    // Lead bytes start two-byte characters; `upper` folds the one-byte ones and
    // `upperPairs` (indexed lead * 256 + trail, empty for none) the two-byte ones.
    static CodePage doubleByte(std::uint32_t number, const std::array<bool, 256>& lead,
                               const std::array<std::uint8_t, 256>& upper, std::vector<std::uint16_t> upperPairs);
    // UTF-8; `upperBmp` (65536 entries, empty: a-z only) folds the characters below U+10000.
    static CodePage utf8(std::vector<char16_t> upperBmp);

    std::uint32_t number() const { return number_; }
    Kind kind() const { return kind_; }
    // Every byte a character: the byte-wise rules apply unchanged.
    bool bytewise() const { return kind_ == Kind::SingleByte; }

    // The bytes of the character that starts at `at` (< size): 2 for a lead byte
    // with a byte after it, the length of a well-formed UTF-8 sequence, else 1.
    std::size_t charSize(std::string_view text, std::size_t at) const;
    // The upper case of a byte that is a character of its own.
    unsigned char upperByte(unsigned char b) const { return upper_[b]; }
    // Whether the byte starts a two-byte character (double-byte code pages only).
    bool isLead(unsigned char b) const { return kind_ == Kind::DoubleByte && lead_[b]; }

    // The first occurrence of needle starting on a character at or after `from`
    // (itself the start of a character), or npos. An empty needle is found at
    // `from` while that lies inside the text.
    std::size_t find(std::string_view hay, std::string_view needle, std::size_t from) const;
    // The start of the last character that is the byte c (an ASCII character), or npos.
    std::size_t rfindChar(std::string_view text, char c) const;
    // The start of the last character that is one of the ASCII bytes in `set`, or npos.
    std::size_t rfindAnyChar(std::string_view text, std::string_view set) const;
    // Whether the last character of the text is the ASCII byte c.
    bool endsWithChar(std::string_view text, char c) const;

    // The longest length up to `limit` that ends at the end of a character.
    std::size_t cut(std::string_view text, std::size_t limit) const;

    // The text in upper case, character by character, with the same length and
    // the same character boundaries: a character whose upper case would take
    // another number of bytes stays as it is; no byte of a two-byte character
    // is folded on its own.
    std::string fold(std::string_view text) const;
    void foldInto(std::string& out, std::string_view text) const;

private:
    CodePage() = default;
    std::size_t utf8Size(std::string_view text, std::size_t at) const;

    std::uint32_t number_ = 1252;
    Kind kind_ = Kind::SingleByte;
    std::array<std::uint8_t, 256> upper_{};
    std::array<bool, 256> lead_{};
    std::vector<std::uint16_t> upperPairs_;
    std::vector<char16_t> upperBmp_;
};

// The code page in force for this process (Windows only: core/codepage_win.cpp).
const CodePage& activeCodePage();

}  // namespace zl
