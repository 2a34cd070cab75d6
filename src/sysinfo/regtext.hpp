// The text rules of registry reading, apart from the registry itself.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "frame/trim.hpp"

namespace zl::sysinfo {

// What a read that found nothing gives: one character, the byte 0. An existing
// empty value reads as "", so callers can tell the two apart.
inline constexpr std::string_view missingMark{"\0", 1};

// The value buffer's size and the filler it starts with.
inline constexpr std::size_t valueBufferSize = 2048;
inline constexpr char valueFiller = ' ';

std::string_view trimTrailingSpaces(std::string_view text);
using zl::trimSpaces;

// The text of a successful query: the first size - 1 bytes (the terminator of a
// string value dropped; other types lose their last byte), trailing spaces
// removed. A size of 0 found nothing: the missing mark.
std::string valueText(const char* buffer, std::size_t size);

}  // namespace zl::sysinfo
