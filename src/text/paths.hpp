// Path-string helpers shared by the exports of several families.
#pragma once

#include <string>
#include <string_view>

namespace zl {

// A folder path ending in "\"; an empty path becomes "\".
inline std::string appendSlash(std::string_view path) {
    std::string out(path);
    if (out.empty() || out.back() != '\\') out += '\\';
    return out;
}

}  // namespace zl
