// The plain-data parts of the common dialogs: filter text, fixed buffers, page
// ranges and the font face field.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/codepage.hpp"

namespace zl {

// Cuts keep whole characters of the code page, and a "|" is one only as a
// character of its own (not the second byte of a double-byte one).

// "Text (*.txt)|*.txt|" -> the same with zero bytes for "|", cut to `limit` bytes
// when a limit is given, and always followed by two zero bytes so the list ends
// inside the buffer whatever the caller passed.
std::string dialogFilter(std::string_view filter, std::size_t limit = std::string::npos,
                         const CodePage& cp = CodePage::latin());

// A text in a fixed buffer of n bytes: at most n - 1 bytes and a zero byte; the
// rest of the buffer zero.
std::string fixedBuffer(std::string_view text, std::size_t n, const CodePage& cp = CodePage::latin());

struct PageRange {
    std::uint16_t from, to;
};

// The printer dialog's opening pages: from raised to min; to lowered to max, then
// raised to min; all as unsigned 16-bit numbers.
PageRange clampPages(std::uint16_t from, std::uint16_t to, std::uint16_t minPage, std::uint16_t maxPage);

// The face name of a chosen font for a 255-byte VB field: up to its zero byte,
// trimmed of spaces, padded with spaces.
std::string fontFaceField(const char* face, std::size_t faceBytes, const CodePage& cp = CodePage::latin());

}  // namespace zl
