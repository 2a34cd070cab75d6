/*
 * Splits file names at the last separator or dot that the code page counts as a character. The
 * first three functions trim spaces and return views, so the caller's text must outlive the
 * result; folderOfFile trims nothing and returns a string of its own.
 */
#include "core/paths.hpp"

#include "frame/trim.hpp"

namespace zl {

std::string_view pathFromFile(std::string_view fileName, const CodePage& cp) {
    std::string_view t = trimSpaces(fileName);
    size_t k = cp.rfindChar(t, '\\');
    if (k == std::string_view::npos || k == 0) return {};
    // "C:\a\b.txt" gives k = 4 and so "C:\a".
    return t.substr(0, k);
}

std::string_view fileFromPath(std::string_view fileName, const CodePage& cp) {
    std::string_view t = trimSpaces(fileName);
    size_t k = cp.rfindChar(t, '\\');
    if (k == std::string_view::npos || k == 0) return t;
    return t.substr(k + 1);
}

std::string_view extensionFromFile(std::string_view fileName, const CodePage& cp) {
    std::string_view t = trimSpaces(fileName);
    size_t k = cp.rfindChar(t, '.');
    if (k == std::string_view::npos || k == 0) return {};
    // "a.b\c" gives "b\c".
    return t.substr(k + 1);
}

std::string folderOfFile(std::string_view name, const CodePage& cp) {
    size_t k = cp.rfindAnyChar(name, "\\/");
    if (k != std::string_view::npos) return std::string(name.substr(0, k + 1));
    if (name.size() >= 2 && name[1] == ':') return std::string(name.substr(0, 2));
    return {};
}

}  // namespace zl
