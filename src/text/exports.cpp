// String and path helpers.
#include <string>

#include "core/codepage.hpp"
#include "core/paths.hpp"
#include "frame/shared.hpp"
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
        return vb::result(zl::insertInString(vb::byref(text), vb::byref(insert), position));
    });
}

ZL_EXPORT BSTR __stdcall ZLDELETEINSTRING(BSTR* text, vb::Long start, vb::Long count) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::deleteInString(vb::byref(text), start, count)); });
}

ZL_EXPORT vb::ByteResult __stdcall ZLASCII(const char* text, vb::Long index) {
    return vb::guard<vb::ByteResult>(0, [&] { return zl::asciiAt(vb::byval(text), index); });
}
