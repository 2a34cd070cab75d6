// String and path helpers.
#include "frame/vb.hpp"
#include "core/paths.hpp"
#include "text/strings.hpp"

namespace {

// The text and delimiter of the last ZLSTRINGPARSE, read again by ZLSTRINGPARSEPOS.
vb::OwnedString parseText;
vb::OwnedString parseDelimiter;

}  // namespace

ZL_EXPORT void __stdcall ZLAPPENDSLASH(BSTR* path) {
    vb::guard([&] { vb::store(path, zl::appendSlash(vb::byref(path))); });
}

ZL_EXPORT BSTR __stdcall ZLGETPATHFROMFILE(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::pathFromFile(vb::byval(fileName))); });
}

ZL_EXPORT BSTR __stdcall ZLGETFILEFROMPATH(const char* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::fileFromPath(vb::byval(fileName))); });
}

ZL_EXPORT BSTR __stdcall ZLGETEXTENSIONFROMFILE(BSTR* fileName) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::extensionFromFile(vb::byref(fileName))); });
}

ZL_EXPORT vb::Long __stdcall ZLSTRINGPARSE(BSTR* text, BSTR* delimiter) {
    return vb::guard<vb::Long>(0, [&] {
        parseText.assign(vb::byref(text));
        parseDelimiter.assign(vb::byref(delimiter));
        return zl::countDelimiters(parseText.view(), parseDelimiter.view());
    });
}

ZL_EXPORT BSTR __stdcall ZLSTRINGPARSEPOS(vb::Long count) {
    return vb::guard<BSTR>(nullptr, [&] {
        return vb::result(zl::delimiterPositions(parseText.view(), parseDelimiter.view(), count));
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
    return zl::asciiAt(vb::byval(text), index);
}
