// Trimming as the library means it everywhere: spaces (byte 32) off both ends, nothing else.
#pragma once

#include <string_view>

namespace zl {

inline std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    return text;
}

}  // namespace zl
