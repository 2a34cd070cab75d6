/*
 * Turns the bytes of a registry query into text.
 */
#include "sysinfo/regtext.hpp"

#include <algorithm>

namespace zl::sysinfo {

std::string_view trimTrailingSpaces(std::string_view text) {
    const std::size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1);
}

std::string valueText(const char* buffer, std::size_t size) {
    if (size == 0) return std::string(missingMark);
    // The clamp bounds the view even when the reported size exceeds the buffer: 3000 becomes 2048,
    // giving 2047 bytes before trimming.
    size = std::min(size, valueBufferSize);
    return std::string(trimTrailingSpaces(std::string_view(buffer, size - 1)));
}

}  // namespace zl::sysinfo
