// The examples of the text reference page, call for call.
#include <gtest/gtest.h>

#include <string>

#include "example.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto append() { return vfn<int32_t(const char*, const char*)>("ZLFILEAPPEND"); }
auto searchLine() { return vfn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE"); }
auto fileExists() { return vfn<int32_t(const char*)>("ZLFILEEXISTS"); }

// ZLFILESEARCHLINE(f, text, mode) with a literal mode, as VBA passes a temporary Byte.
int32_t search(const std::string& f, const char* text, uint8_t mode) {
    return searchLine()(f.c_str(), text, &mode);
}

// If ZLFILEEXISTS(f) Then Kill f
void fresh(const std::string& f) {
    if (fileExists()(f.c_str())) kill(f);
}

}  // namespace

TEST(Example, ZLAPPENDSLASH) {
    auto ZLAPPENDSLASH = fn<void(BSTR*)>("ZLAPPENDSLASH");
    VbString p("C:\\Temp");
    ZLAPPENDSLASH(p.ref());
    EXPECT_EQ(p.str(), "C:\\Temp\\");
    ZLAPPENDSLASH(p.ref());
    EXPECT_EQ(p.str(), "C:\\Temp\\");
}

TEST(Example, ZLGETPATHFROMFILE) {
    auto ZLGETPATHFROMFILE = vfn<BSTR(const char*)>("ZLGETPATHFROMFILE");
    EXPECT_EQ(take(ZLGETPATHFROMFILE("C:\\dir\\file.txt")), "C:\\dir");
    EXPECT_EQ(take(ZLGETPATHFROMFILE("\\file.txt")), "");
}

TEST(Example, ZLGETFILEFROMPATH) {
    auto ZLGETFILEFROMPATH = vfn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    EXPECT_EQ(take(ZLGETFILEFROMPATH("C:\\dir\\file.txt")), "file.txt");
    EXPECT_EQ(take(ZLGETFILEFROMPATH("\\file.txt")), "\\file.txt");
}

TEST(Example, ZLGETEXTENSIONFROMFILE) {
    auto ZLGETEXTENSIONFROMFILE = fn<BSTR(BSTR*)>("ZLGETEXTENSIONFROMFILE");
    VbString f("archive.tar.gz");
    EXPECT_EQ(take(ZLGETEXTENSIONFROMFILE(f.ref())), "gz");
    f.set(".profile");
    EXPECT_EQ(take(ZLGETEXTENSIONFROMFILE(f.ref())), "");
    f.set("README");
    EXPECT_EQ(take(ZLGETEXTENSIONFROMFILE(f.ref())), "");
    EXPECT_EQ(f.str(), "README");
}

TEST(Example, ZLSTRINGPARSE) {
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    VbString t("a;b;;c"), d(";");
    int32_t n = ZLSTRINGPARSE(t.ref(), d.ref());
    EXPECT_EQ(n, 3);
    EXPECT_EQ(take(ZLSTRINGPARSEPOS(n)), "2;4;5");
}

TEST(Example, ZLSTRINGPARSEPOS) {
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    VbString t("aaa"), d("aa");
    EXPECT_EQ(ZLSTRINGPARSE(t.ref(), d.ref()), 1);
    EXPECT_EQ(take(ZLSTRINGPARSEPOS(5)), "1;2");
}

TEST(Example, ZLINSERTINSTRING) {
    auto ZLINSERTINSTRING = fn<BSTR(BSTR*, BSTR*, int32_t)>("ZLINSERTINSTRING");
    VbString text("abcd"), insert("XY");
    EXPECT_EQ(take(ZLINSERTINSTRING(text.ref(), insert.ref(), 3)), "abXYcd");
    EXPECT_EQ(take(ZLINSERTINSTRING(text.ref(), insert.ref(), 0)), "abcdXY");
    EXPECT_EQ(text.str(), "abcd");
}

TEST(Example, ZLDELETEINSTRING) {
    auto ZLDELETEINSTRING = fn<BSTR(BSTR*, int32_t, int32_t)>("ZLDELETEINSTRING");
    VbString text("abcdef");
    EXPECT_EQ(take(ZLDELETEINSTRING(text.ref(), 2, 3)), "aef");
    EXPECT_EQ(take(ZLDELETEINSTRING(text.ref(), 5, 10)), "abcd");
}

TEST(Example, ZLASCII) {
    auto ZLASCII = vfn<uint8_t(const char*, int32_t)>("ZLASCII");
    EXPECT_EQ(ZLASCII("  AB ", 1), 66);
    EXPECT_EQ(ZLASCII("  AB ", 2), 0);
}

TEST(Example, ZLFILEAPPEND) {
    std::string f = tempFile("zl-append.log");
    fresh(f);
    EXPECT_EQ(append()(f.c_str(), "started"), -1);
    EXPECT_EQ(append()(f.c_str(), "stopped"), -1);
    EXPECT_EQ(search(f, "stopped", 1), 2);
    EXPECT_EQ(readFile(f), "started\r\nstopped\r\n");
    kill(f);
}

TEST(Example, ZLFILEDELETEBYLINENUMBER) {
    auto ZLFILEDELETEBYLINENUMBER = vfn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER");
    std::string f = tempFile("zl-lines.log");
    fresh(f);
    append()(f.c_str(), "one");
    append()(f.c_str(), "error two");
    append()(f.c_str(), "three");
    int32_t n = search(f, "ERROR", 255);
    EXPECT_EQ(n, 2);
    EXPECT_EQ(ZLFILEDELETEBYLINENUMBER(f.c_str(), &n), -1);
    EXPECT_EQ(search(f, "three", 1), 2);
    EXPECT_EQ(readFile(f), "one\r\nthree\r\n");
    kill(f);
}

TEST(Example, ZLFILEDELETELINEBYTEXT) {
    auto ZLFILEDELETELINEBYTEXT = vfn<int32_t(const char*, const char*, uint8_t*)>("ZLFILEDELETELINEBYTEXT");
    std::string f = tempFile("zl-debug.log");
    fresh(f);
    append()(f.c_str(), "debug");
    append()(f.c_str(), "work");
    append()(f.c_str(), "DEBUG");
    uint8_t matchCase = 0;
    EXPECT_EQ(ZLFILEDELETELINEBYTEXT(f.c_str(), "debug", &matchCase), 2);
    EXPECT_EQ(search(f, "work", 1), 1);
    kill(f);
}

TEST(Example, ZLFILESEARCHLINE) {
    std::string f = tempFile("zl-search.log");
    fresh(f);
    append()(f.c_str(), "Alpha");
    append()(f.c_str(), "an Error here");
    EXPECT_EQ(search(f, "alpha", 0), 1);
    EXPECT_EQ(search(f, "alpha", 1), 0);
    EXPECT_EQ(search(f, "error", 255), 2);
    kill(f);
}

TEST(Example, ZLSTRINGINFILE) {
    auto ZLSTRINGINFILE = fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE");
    std::string path = tempFile("zl-find.txt");
    ASSERT_TRUE(writeFile(path, "abcabcabca"));
    VbString f(path), s("abc"), sep(";");
    EXPECT_EQ(take(ZLSTRINGINFILE(f.ref(), s.ref(), sep.ref(), 100)), "1;4;7");
    EXPECT_EQ(take(ZLSTRINGINFILE(f.ref(), s.ref(), sep.ref(), 4)), "1");
    kill(path);
}

TEST(Example, ZLCLEARFILEBUFFER) {
    auto ZLCLEARFILEBUFFER = fn<void(int16_t)>("ZLCLEARFILEBUFFER");
    auto ZLOWNERFROMHANDLE = fn<BSTR(int16_t)>("ZLOWNERFROMHANDLE");
    ZLCLEARFILEBUFFER(1);
    EXPECT_EQ(take(ZLOWNERFROMHANDLE(1)), "");
}
