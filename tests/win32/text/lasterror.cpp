// Err.LastDllError after the string helpers and the text-file functions.
#include <gtest/gtest.h>

#include <string>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

struct Folder {
    std::string root;
    Folder() {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        root = std::string(tmp) + "zltext-lasterror-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(root.c_str(), nullptr);
    }
    ~Folder() {
        for (const char* n : {"a.txt", "ro.txt", "new.txt"}) {
            SetFileAttributesA(path(n).c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(path(n).c_str());
        }
        RemoveDirectoryA(root.c_str());
    }
    std::string path(const char* name) const { return root + "\\" + name; }
    void put(const char* name, const std::string& bytes) const {
        HANDLE h = CreateFileA(path(name).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        DWORD w = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
        CloseHandle(h);
    }
};

}  // namespace

TEST(LastError, StringHelpers) {
    auto appendSlash = fn<void(BSTR*)>("ZLAPPENDSLASH");
    auto pathFrom = fn<BSTR(const char*)>("ZLGETPATHFROMFILE");
    auto fileFrom = fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto extension = fn<BSTR(BSTR*)>("ZLGETEXTENSIONFROMFILE");
    auto parse = fn<int(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto parsePos = fn<BSTR(int)>("ZLSTRINGPARSEPOS");
    auto insert = fn<BSTR(BSTR*, BSTR*, int)>("ZLINSERTINSTRING");
    auto remove = fn<BSTR(BSTR*, int, int)>("ZLDELETEINSTRING");
    auto ascii = vbt::retyped<unsigned(__stdcall*)(const char*, int)>(fn<unsigned char(const char*, int)>("ZLASCII"));
    VbString dir("C:\\dir"), file("archive.tar.gz"), text("a;b;;c"), delimiter(";"), abcd("abcd"), xy("XY"),
        abcdef("abcdef");
    auto textOf = [](auto call) {
        auto [r, e] = withLastError(call);
        SysFreeString(r);
        return e;
    };
    expectCauses({
        {"ZLAPPENDSLASH", [&] { return lastErrorOf([&] { appendSlash(dir.ref()); }); }, 0},
        {"ZLGETPATHFROMFILE", [&] { return textOf([&] { return pathFrom("C:\\dir\\file.txt"); }); }, 0},
        {"ZLGETPATHFROMFILE with no folder: empty is the answer", [&] { return textOf([&] { return pathFrom("file.txt"); }); }, 0},
        {"ZLGETFILEFROMPATH", [&] { return textOf([&] { return fileFrom("C:\\dir\\file.txt"); }); }, 0},
        {"ZLGETEXTENSIONFROMFILE", [&] { return textOf([&] { return extension(file.ref()); }); }, 0},
        {"ZLSTRINGPARSE", [&] {
             auto [r, e] = withLastError([&] { return parse(text.ref(), delimiter.ref()); });
             EXPECT_EQ(r, 3);
             return e;
         }, 0},
        {"ZLSTRINGPARSEPOS", [&] {
             auto [r, e] = withLastError([&] { return parsePos(3); });
             EXPECT_EQ(take(r), "2;4;5");
             return e;
         }, 0},
        {"ZLINSERTINSTRING", [&] { return textOf([&] { return insert(abcd.ref(), xy.ref(), 99); }); }, 0},
        {"ZLDELETEINSTRING", [&] {
             auto [r, e] = withLastError([&] { return remove(abcdef.ref(), 2, 3); });
             EXPECT_EQ(take(r), "aef");
             return e;
         }, 0},
        {"ZLDELETEINSTRING from past the end", [&] {
             auto [r, e] = withLastError([&] { return remove(abcdef.ref(), 7, 1); });
             EXPECT_EQ(take(r), "abcdef");
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLDELETEINSTRING of a negative count", [&] { return textOf([&] { return remove(abcdef.ref(), 2, -1); }); }, ERROR_INVALID_PARAMETER},
        {"ZLASCII", [&] {
             auto [r, e] = withLastError([&] { return ascii("  AB ", 1); });
             EXPECT_EQ(r, 66u);
             return e;
         }, 0},
        {"ZLASCII past the end", [&] {
             auto [r, e] = withLastError([&] { return ascii("AB", 2); });
             EXPECT_EQ(r, 0u);
             return e;
         }, ERROR_INVALID_PARAMETER},
    });
}

TEST(LastError, TextFiles) {
    Folder f;
    f.put("a.txt", "one\r\ntwo\r\nthree\r\n");
    f.put("ro.txt", "one\r\ntwo\r\n");
    SetFileAttributesA(f.path("ro.txt").c_str(), FILE_ATTRIBUTE_READONLY);
    auto append = fn<int(const char*, const char*)>("ZLFILEAPPEND");
    auto deleteNumber = fn<int(const char*, int*)>("ZLFILEDELETEBYLINENUMBER");
    auto deleteText = fn<int(const char*, const char*, unsigned char*)>("ZLFILEDELETELINEBYTEXT");
    auto searchLine = fn<int(const char*, const char*, unsigned char*)>("ZLFILESEARCHLINE");
    auto inFile = fn<BSTR(BSTR*, BSTR*, BSTR*, int)>("ZLSTRINGINFILE");
    auto clearBuffer = vbt::retyped<void(__stdcall*)(int)>(fn<void(short)>("ZLCLEARFILEBUFFER"));
    const std::string a = f.path("a.txt"), ro = f.path("ro.txt"), missing = f.path("missing.txt"),
                      inMissingFolder = f.path("none\\new.txt"), fresh = f.path("new.txt");
    int line = 2, ninth = 9;
    unsigned char exact = 1, anywhere = 255;
    VbString aName(a), missingName(missing), what("two"), sep(";");
    expectCauses({
        {"ZLFILEAPPEND", [&] {
             auto [r, e] = withLastError([&] { return append(fresh.c_str(), "x"); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFILEAPPEND in a missing folder", [&] {
             auto [r, e] = withLastError([&] { return append(inMissingFolder.c_str(), "x"); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_PATH_NOT_FOUND},
        {"ZLFILESEARCHLINE", [&] {
             auto [r, e] = withLastError([&] { return searchLine(a.c_str(), "three", &exact); });
             EXPECT_EQ(r, 3);
             return e;
         }, 0},
        {"ZLFILESEARCHLINE with no match: 0 is the answer", [&] {
             auto [r, e] = withLastError([&] { return searchLine(a.c_str(), "four", &anywhere); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLFILESEARCHLINE of a missing file", [&] { return withLastError([&] { return searchLine(missing.c_str(), "x", &exact); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLSTRINGINFILE", [&] {
             auto [r, e] = withLastError([&] { return inFile(aName.ref(), what.ref(), sep.ref(), 4); });
             EXPECT_EQ(take(r), "6");  // "two" begins at byte 6
             return e;
         }, 0},
        {"ZLSTRINGINFILE of a missing file", [&] {
             auto [r, e] = withLastError([&] { return inFile(missingName.ref(), what.ref(), sep.ref(), 4); });
             EXPECT_EQ(take(r), "");
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLFILEDELETEBYLINENUMBER", [&] {
             auto [r, e] = withLastError([&] { return deleteNumber(a.c_str(), &line); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFILEDELETEBYLINENUMBER of no such line", [&] { return withLastError([&] { return deleteNumber(a.c_str(), &ninth); }).second; }, 0},
        {"ZLFILEDELETEBYLINENUMBER of a missing file", [&] { return withLastError([&] { return deleteNumber(missing.c_str(), &line); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLFILEDELETEBYLINENUMBER of a read-only file", [&] {
             auto [r, e] = withLastError([&] { return deleteNumber(ro.c_str(), &line); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_ACCESS_DENIED},
        {"ZLFILEDELETELINEBYTEXT", [&] {
             auto [r, e] = withLastError([&] { return deleteText(a.c_str(), "ONE", &anywhere); });
             EXPECT_EQ(r, 0);  // matchCase 255: byte for byte, so "ONE" is no line: 0 removed is the answer
             return e;
         }, 0},
        {"ZLFILEDELETELINEBYTEXT of a missing file", [&] { return withLastError([&] { return deleteText(missing.c_str(), "x", &exact); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLCLEARFILEBUFFER of a number that is not open", [&] { return lastErrorOf([&] { clearBuffer(31000); }); }, ERROR_INVALID_PARAMETER},
    });
}
