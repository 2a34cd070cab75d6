// String helpers: trimming, delimiter counting and positions, inserting into and
// deleting from a text, one byte by index. Positions are 1-based byte positions.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/codepage.hpp"
#include "frame/trim.hpp"

namespace zl {

// Spaces (byte 32) removed at both ends; tabs and other white space stay.

// 0-based start of the first occurrence of needle in hay at or after `from`
// (0-based), or npos. An empty needle is found at `from` while that lies inside hay.
std::size_t findFrom(std::string_view hay, std::string_view needle, std::size_t from);

// The number of delimiters in text: non-overlapping occurrences of a non-empty
// delimiter from left to right, each starting on a character of the code page; with an empty delimiter the commas outside
// double-quoted fields (a field's leading spaces skipped; a field that starts
// with a quote runs to the next quote before commas count again).
std::int32_t countDelimiters(std::string_view text, std::string_view delimiter,
                             const CodePage& cp = CodePage::latin());

// Positions of the delimiter, searched count + 1 times, each search resuming one
// character after the start of the previous find, joined by ";". Empty for an
// empty text. Positions are bytes.
std::string delimiterPositions(std::string_view text, std::string_view delimiter, std::int32_t count,
                               const CodePage& cp = CodePage::latin());

// text with insert placed before byte `position`; any position outside
// 1..length+1 appends at the end.
std::string insertInString(std::string_view text, std::string_view insert, std::int32_t position);

// text without `count` bytes from `start` (fewer when the text ends sooner);
// an unchanged copy when start is outside 1..length or count is not positive.
std::string deleteInString(std::string_view text, std::int32_t start, std::int32_t count);

// The byte at the 0-based index of the trimmed text; 0 outside it.
std::uint8_t asciiAt(std::string_view text, std::int32_t index);

}  // namespace zl
