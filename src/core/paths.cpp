#include "text/paths.hpp"

#include "text/strings.hpp"

namespace zl {

std::string_view pathFromFile(std::string_view fileName) {
    std::string_view t = trimSpaces(fileName);
    size_t k = t.rfind('\\');
    if (k == std::string_view::npos || k == 0) return {};
    return t.substr(0, k);
}

std::string_view fileFromPath(std::string_view fileName) {
    std::string_view t = trimSpaces(fileName);
    size_t k = t.rfind('\\');
    if (k == std::string_view::npos || k == 0) return t;
    return t.substr(k + 1);
}

std::string_view extensionFromFile(std::string_view fileName) {
    std::string_view t = trimSpaces(fileName);
    size_t k = t.rfind('.');
    if (k == std::string_view::npos || k == 0) return {};
    return t.substr(k + 1);
}

}  // namespace zl
