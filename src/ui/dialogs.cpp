/*
 * Shapes texts and page numbers for the common dialogs without calling Windows itself. Texts are
 * cut through the code page and then filled up or terminated.
 */
#include "ui/dialogs.hpp"

#include "frame/trim.hpp"

#include <algorithm>

namespace zl {

std::string dialogFilter(std::string_view filter, std::size_t limit, const CodePage& cp) {
    std::string out(filter.substr(0, cp.cut(filter, limit)));
    if (cp.bytewise()) {
        std::replace(out.begin(), out.end(), '|', '\0');
    } else {
        for (std::size_t i = 0; i < out.size(); i += cp.charSize(out, i))
            if (out[i] == '|') out[i] = '\0';
    }
    // Added after the cut, so a limit of 259 can give 261 bytes.
    out.append(2, '\0');
    return out;
}

std::string fixedBuffer(std::string_view text, std::size_t n, const CodePage& cp) {
    std::string out(n, '\0');
    if (n) {
        const std::size_t keep = cp.cut(text, n - 1);
        out.replace(0, keep, text.substr(0, keep));
    }
    out.resize(n);
    return out;
}

PageRange clampPages(std::uint16_t from, std::uint16_t to, std::uint16_t minPage, std::uint16_t maxPage) {
    PageRange r{std::max(from, minPage), to};
    if (r.to > maxPage) r.to = maxPage;
    // The minimum is applied last and wins over a smaller maximum: to 0, min 5, max 3 gives 5.
    if (r.to < minPage) r.to = minPage;
    return r;
}

std::string fontFaceField(const char* face, std::size_t faceBytes, const CodePage& cp) {
    std::string_view f(face, faceBytes);
    // Without a zero byte, find returns npos and the whole field is taken, bounded by faceBytes.
    f = trimSpaces(f.substr(0, f.find('\0')));
    std::string out(f.substr(0, cp.cut(f, 255)));
    out.resize(255, ' ');
    return out;
}

}  // namespace zl
