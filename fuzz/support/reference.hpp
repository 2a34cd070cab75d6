// Plain readings of the delimiter rules, written for the fuzz targets to
// compare the library's faster code with: byte by byte, no shortcuts.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace fuzz::ref {

// 0-based start of the first occurrence of needle at or after `from`; an empty
// needle is found at `from` while that lies inside hay.
inline std::optional<std::size_t> find(std::string_view hay, std::string_view needle, std::size_t from) {
    for (std::size_t p = from; p < hay.size(); ++p) {
        if (p + needle.size() > hay.size()) return std::nullopt;
        std::size_t i = 0;
        while (i < needle.size() && hay[p + i] == needle[i]) ++i;
        if (i == needle.size()) return p;
    }
    return std::nullopt;
}

// The delimiter count of ZLSTRINGPARSE.
inline std::int64_t countDelimiters(std::string_view text, std::string_view delimiter) {
    if (text.empty()) return 0;
    std::int64_t count = 0;
    if (!delimiter.empty()) {
        std::size_t i = 0;
        while (i + delimiter.size() <= text.size()) {
            if (text.substr(i, delimiter.size()) == delimiter) {
                ++count;
                i += delimiter.size();
            } else {
                ++i;
            }
        }
        return count;
    }
    // Commas outside a quoted field: a field's leading spaces are skipped, and a
    // field that starts with a quote runs to the next quote.
    bool fieldStart = true, quoted = false;
    for (char c : text) {
        if (quoted) {
            if (c == '"') quoted = false;
            continue;
        }
        if (fieldStart) {
            if (c == ' ') continue;
            fieldStart = false;
            if (c == '"') {
                quoted = true;
                continue;
            }
        }
        if (c == ',') {
            ++count;
            fieldStart = true;
        }
    }
    return count;
}

}  // namespace fuzz::ref
