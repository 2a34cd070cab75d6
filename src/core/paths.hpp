// Path-string helpers shared by the exports of several families. The separator
// is the backslash only; "/" is an ordinary character.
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

// The folder of a file name (spaces trimmed) without its trailing backslash;
// empty when the last backslash is missing or is the first byte.
std::string_view pathFromFile(std::string_view fileName);

// The part after the last backslash (spaces trimmed); the whole text when there
// is no backslash or only one in the first position.
std::string_view fileFromPath(std::string_view fileName);

// The bytes after the last dot (spaces trimmed), without the dot; empty when
// there is no dot or it is the first byte. Backslashes are not looked at.
std::string_view extensionFromFile(std::string_view fileName);

}  // namespace zl
