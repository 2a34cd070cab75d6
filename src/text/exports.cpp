// String and path helpers.
#include <string>

#include "core/codepage.hpp"
#include "core/paths.hpp"
#include "frame/shared.hpp"
#include "frame/trim.hpp"
#include "frame/vb.hpp"
#include "text/strings.hpp"

namespace {

// The text and delimiter of the last ZLSTRINGPARSE, read again by ZLSTRINGPARSEPOS;
// a pair, so a reader never sees the text of one call with the delimiter of another.
struct Parse {
    std::string text, delimiter;
};
zl::SharedValue<Parse> lastParse;

}  // namespace

ZL_EXPORT void __stdcall ZLAPPENDSLASH(BSTR* path) {
    vb::guard([&] { vb::store(path, zl::appendSlash(vb::byref(path), zl::activeCodePage())); });
}

ZL_EXPORT BSTR __stdcall ZLGETPATHFROMFILE(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::pathFromFile(vb::byval(fileName), zl::activeCodePage())); });
}

ZL_EXPORT BSTR __stdcall ZLGETFILEFROMPATH(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::fileFromPath(vb::byval(fileName), zl::activeCodePage())); });
}

ZL_EXPORT BSTR __stdcall ZLGETEXTENSIONFROMFILE(BSTR* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::extensionFromFile(vb::byref(fileName), zl::activeCodePage())); });
}

ZL_EXPORT vb::Long __stdcall ZLSTRINGPARSE(BSTR* text, BSTR* delimiter) {
    return vb::guard<vb::Long>(0, [&] {
        Parse p{std::string(vb::byref(text)), std::string(vb::byref(delimiter))};
        const vb::Long count = zl::countDelimiters(p.text, p.delimiter, zl::activeCodePage());
        lastParse.set(std::move(p));
        return count;
    });
}

ZL_EXPORT BSTR __stdcall ZLSTRINGPARSEPOS(vb::Long count) {
    return vb::guard<BSTR>(nullptr, [&] {
        const Parse p = lastParse.get();
        return vb::result(zl::delimiterPositions(p.text, p.delimiter, count, zl::activeCodePage()));
    });
}

ZL_EXPORT BSTR __stdcall ZLINSERTINSTRING(BSTR* text, BSTR* insert, vb::Long position) {
    return vb::guard<BSTR>(nullptr, [&] {
        // With "X" and "abc", position 2 gives "aXbc", while 0 or 9 gives "abcX".
        return vb::result(zl::insertInString(vb::byref(text), vb::byref(insert), position));
    });
}

ZL_EXPORT BSTR __stdcall ZLDELETEINSTRING(BSTR* text, vb::Long start, vb::Long count) {
    return vb::guard<BSTR>(nullptr, [&] {
        const std::string_view t = vb::byref(text);
        // A start outside the text, or a negative count, leaves the copy unchanged.
        if (!t.empty() && (start < 1 || std::int64_t(start) > std::int64_t(t.size()) || count < 0)) vb::refused();
        return vb::result(zl::deleteInString(t, start, count));
    });
}

ZL_EXPORT vb::ByteResult __stdcall ZLASCII(const char* text, vb::Long index) {
    return vb::guard<vb::ByteResult>(0, [&] {
        if (index < 0 || std::size_t(index) >= zl::trimSpaces(vb::byval(text)).size()) vb::refused();
        return zl::asciiAt(vb::byval(text), index);
    });
}
