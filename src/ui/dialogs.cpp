/*
 * Shapes plain strings and numbers into the zero-filled, space-padded or clamped forms that the
 * dialog records need, without calling Windows.
 */
#include "ui/dialogs.hpp"

#include "frame/trim.hpp"

#include <algorithm>

namespace zl {

std::string dialogFilter(std::string_view filter, std::size_t limit) {
    std::string out(filter.substr(0, std::min(limit, filter.size())));
    std::replace(out.begin(), out.end(), '|', '\0');
    out.append(2, '\0');
    return out;
}

std::string fixedBuffer(std::string_view text, std::size_t n) {
    std::string out(n, '\0');
    // The last byte stays zero: a text of 5 bytes with n = 4 keeps 3.
    if (n) out.replace(0, std::min(text.size(), n - 1), text.substr(0, n - 1));
    out.resize(n);
    return out;
}

PageRange clampPages(std::uint16_t from, std::uint16_t to, std::uint16_t minPage, std::uint16_t maxPage) {
    PageRange r{std::max(from, minPage), to};
    if (r.to > maxPage) r.to = maxPage;
    // Applied last, so the minimum wins over a smaller maximum.
    if (r.to < minPage) r.to = minPage;
    return r;
}

std::string fontFaceField(const char* face, std::size_t faceBytes) {
    std::string_view f(face, faceBytes);
    f = trimSpaces(f.substr(0, f.find('\0')));
    std::string out(f.substr(0, 255));
    out.resize(255, ' ');
    return out;
}

}  // namespace zl
