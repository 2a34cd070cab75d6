// The string and text-file functions under the code page in force (the CTest
// entries win32-text-cp932 and so on run this program under each): characters
// whose second byte is "\", "/", ".", "|", "*", "?" or a letter are characters,
// not separators or letters; letters of the code page compare without case as
// its letters. Under single-byte code pages and UTF-8 no character has such a
// second byte, and the rows are made of the code page's own letters instead.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "codepage.hpp"
#include "vbcall.hpp"
#include "wholefile.hpp"

using namespace vbt;

namespace {

// Characters to build names and texts of: by their second byte under a
// double-byte code page, and the letters of the code page's script.
std::vector<std::string> characters() {
    std::vector<std::string> out;
    const std::string trails = "\\/.|*?abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (char t : trails)
        for (const std::string& c : cpt::withTrail(t, 1)) out.push_back(c);
    const std::wstring script = cpt::script();
    for (size_t i = 0; i < script.size(); ++i) {
        const size_t n = (script[i] >= 0xD800 && script[i] <= 0xDBFF) ? 2 : 1;  // a surrogate pair is one character
        const std::string b = cpt::bytes(script.substr(i, n));
        if (script[i] >= 0x80 && !b.empty()) out.push_back(b);
        i += n - 1;
    }
    return out;
}

std::string hex(const std::string& s) {
    static const char* digits = "0123456789ABCDEF";
    std::string o;
    for (unsigned char c : s) {
        if (c >= 32 && c < 127) {
            o += static_cast<char>(c);
        } else {
            o += "\\x";
            o += digits[c >> 4];
            o += digits[c & 15];
        }
    }
    return o;
}

const auto ZLFILESEARCHLINE = [] { return fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE"); };
const auto ZLFILEDELETELINEBYTEXT = [] { return fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILEDELETELINEBYTEXT"); };
const auto ZLSTRINGINFILE = [] { return fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE"); };

// A file in a fresh folder of its own, named (when Wine can store it) in the
// code page's script and made with wide-character calls.
class CodePageTextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        dir_ = std::wstring(tmp) + L"zlcp-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(dir_.c_str(), nullptr);
        const std::wstring name = cpt::unixHoldsNames() ? cpt::script() + L".txt" : L"lines.txt";
        file_ = dir_ + L"\\" + name;
        ansi_ = cpt::bytes(file_);
        ASSERT_FALSE(ansi_.empty());
    }
    void TearDown() override {
        DeleteFileW(file_.c_str());
        RemoveDirectoryW(dir_.c_str());
    }
    void put(const std::string& bytes) const { ASSERT_TRUE(writeFile(file_, bytes)); }
    std::string get() const { return readFile(file_); }

    std::wstring dir_, file_;
    std::string ansi_;  // the file's name as VB passes it
};

// Texts of the code page that are the same letters in two cases (the first
// lower), where the code page has them.
struct CasePair {
    std::string lower, upper;
};

std::vector<CasePair> casePairs() {
    std::vector<CasePair> out;
    const wchar_t* pairs[][2] = {{L"\u00E9", L"\u00C9"}, {L"\u0436", L"\u0416"}, {L"\u03C9", L"\u03A9"},
                                 {L"\uFF41", L"\uFF21"}, {L"\u044F\u0431", L"\u042F\u0411"}};
    for (auto& p : pairs) {
        std::string lo = cpt::bytes(p[0]), up = cpt::bytes(p[1]);
        if (!lo.empty() && !up.empty()) out.push_back({lo, up});
    }
    return out;
}

}  // namespace

TEST(CodePageStrings, PathPartsAreFoundByCharacters) {
    auto ZLGETPATHFROMFILE = fn<BSTR(const char*)>("ZLGETPATHFROMFILE");
    auto ZLGETFILEFROMPATH = fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto ZLGETEXTENSIONFROMFILE = fn<BSTR(BSTR*)>("ZLGETEXTENSIONFROMFILE");
    auto ZLAPPENDSLASH = fn<void(BSTR*)>("ZLAPPENDSLASH");
    const std::vector<std::string> chars = characters();
    ASSERT_FALSE(chars.empty());
    for (const std::string& k : chars) {
        SCOPED_TRACE("character " + hex(k));
        struct Row {
            std::string name, folder, file, extension;
        } rows[] = {
            {"C:\\dir\\" + k + ".txt", "C:\\dir", k + ".txt", "txt"},
            {"C:\\dir\\" + k, "C:\\dir", k, ""},
            {"C:\\" + k + "\\" + k + k, "C:\\" + k, k + k, ""},
            {"C:\\" + k + ".d" + k + "\\" + k, "C:\\" + k + ".d" + k, k, "d" + k + "\\" + k},
            {k + ".t" + k, "", k + ".t" + k, "t" + k},
        };
        for (const Row& r : rows) {
            SCOPED_TRACE("name " + hex(r.name));
            VbString name(r.name);
            EXPECT_EQ(hex(take(ZLGETPATHFROMFILE(name.val()))), hex(r.folder));
            EXPECT_EQ(hex(take(ZLGETFILEFROMPATH(name.val()))), hex(r.file));
            EXPECT_EQ(hex(take(ZLGETEXTENSIONFROMFILE(name.ref()))), hex(r.extension));
        }
        VbString open("C:\\" + k), closed("C:\\" + k + "\\");
        ZLAPPENDSLASH(open.ref());
        ZLAPPENDSLASH(closed.ref());
        EXPECT_EQ(hex(open.str()), hex("C:\\" + k + "\\"));
        EXPECT_EQ(hex(closed.str()), hex("C:\\" + k + "\\"));
    }
}

TEST(CodePageStrings, DelimitersAreCharactersOfTheirOwn) {
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    for (const std::string& k : characters()) {
        SCOPED_TRACE("character " + hex(k));
        const std::string n = std::to_string(k.size() + 1), m = std::to_string(2 * k.size() + 2);
        for (const char* d : {"|", "\\", "/", ".", "*", "?", "a", "Z"}) {
            // Positions are bytes: after k the delimiter stands at byte k.size() + 1.
            VbString text(k + d + k + d + k), delimiter(d);
            EXPECT_EQ(ZLSTRINGPARSE(text.ref(), delimiter.ref()), 2) << "delimiter " << d;
            EXPECT_EQ(take(ZLSTRINGPARSEPOS(9)), n + ";" + m) << "delimiter " << d;
        }
        // The character itself as delimiter, next to its own second byte.
        VbString twice(k + k), self(k);
        EXPECT_EQ(ZLSTRINGPARSE(twice.ref(), self.ref()), 2);
        EXPECT_EQ(take(ZLSTRINGPARSEPOS(9)), "1;" + std::to_string(k.size() + 1));
        if (k.size() == 2) {
            VbString trail(std::string(1, k[1]));
            EXPECT_EQ(ZLSTRINGPARSE(twice.ref(), trail.ref()), 0);
            EXPECT_EQ(take(ZLSTRINGPARSEPOS(9)), "");
        }
    }
}

TEST(CodePageStrings, InsertAndDeleteCountBytes) {
    auto ZLINSERTINSTRING = fn<BSTR(BSTR*, BSTR*, int32_t)>("ZLINSERTINSTRING");
    auto ZLDELETEINSTRING = fn<BSTR(BSTR*, int32_t, int32_t)>("ZLDELETEINSTRING");
    for (const std::string& k : characters()) {
        SCOPED_TRACE("character " + hex(k));
        const int32_t after = static_cast<int32_t>(k.size()) + 1;
        VbString text(k + k), insert("x");
        EXPECT_EQ(hex(take(ZLINSERTINSTRING(text.ref(), insert.ref(), after))), hex(k + "x" + k));
        EXPECT_EQ(hex(take(ZLDELETEINSTRING(text.ref(), after, static_cast<int32_t>(k.size())))), hex(k));
    }
}

TEST_F(CodePageTextFiles, ASecondByteLetterIsNoLetter) {
    // The example of a user under 932: a character whose second byte is "a"
    // searched in a file that holds only the one whose second byte is "A".
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& lo : cpt::withTrail('a', 200))
        for (const std::string& up : cpt::withTrail('A', 200))
            if (lo[0] == up[0] && pairs.size() < 6) pairs.emplace_back(lo, up);
    if (pairs.empty()) GTEST_SKIP() << "no character of code page " << cpt::acp() << " ends in a letter";
    auto search = ZLFILESEARCHLINE();
    auto del = ZLFILEDELETELINEBYTEXT();
    for (const auto& [lo, up] : pairs) {
        SCOPED_TRACE(hex(lo) + " / " + hex(up));
        put("x\r\n" + up + "\r\n");
        for (uint8_t mode : {0, 1, 2, 255}) {
            uint8_t m = mode;
            EXPECT_EQ(search(ansi_.c_str(), lo.c_str(), &m), 0) << "mode " << int(mode);
            m = mode;
            EXPECT_EQ(search(ansi_.c_str(), up.c_str(), &m), 2) << "mode " << int(mode);
        }
        uint8_t m = 2;
        EXPECT_EQ(search(ansi_.c_str(), "A", &m), 0);  // the second byte alone is no "A" either
        uint8_t noCase = 0;
        EXPECT_EQ(del(ansi_.c_str(), lo.c_str(), &noCase), 0);
        EXPECT_EQ(hex(get()), hex("x\r\n" + up + "\r\n"));
    }
}

TEST_F(CodePageTextFiles, LettersOfTheCodePageCompareWithoutCase) {
    auto search = ZLFILESEARCHLINE();
    auto del = ZLFILEDELETELINEBYTEXT();
    const bool folds = cpt::acp() != 1252;  // 1252 keeps the library's own table: a-z and seven OEM bytes
    const std::vector<CasePair> pairs = casePairs();
    if (pairs.empty()) GTEST_SKIP() << "no letter in two cases beyond a-z in code page " << cpt::acp();
    for (const CasePair& p : pairs) {
        SCOPED_TRACE(hex(p.lower) + " / " + hex(p.upper));
        put("first\r\n" + p.upper + "x\r\nlast " + p.upper + "\r\n");
        uint8_t m = 0;
        EXPECT_EQ(search(ansi_.c_str(), (p.lower + "X").c_str(), &m), folds ? 2 : 0);
        m = 255;
        EXPECT_EQ(search(ansi_.c_str(), ("t " + p.lower).c_str(), &m), folds ? 3 : 0);
        m = 1;
        EXPECT_EQ(search(ansi_.c_str(), (p.lower + "x").c_str(), &m), 0);
        uint8_t noCase = 0;
        EXPECT_EQ(del(ansi_.c_str(), (p.lower + "X").c_str(), &noCase), folds ? 1 : 0);
        EXPECT_EQ(hex(get()), hex(folds ? "first\r\nlast " + p.upper + "\r\n"
                                        : "first\r\n" + p.upper + "x\r\nlast " + p.upper + "\r\n"));
    }
}

TEST_F(CodePageTextFiles, PositionsInAFileStartOnCharacters) {
    auto find = ZLSTRINGINFILE();
    for (const std::string& k : characters()) {
        SCOPED_TRACE("character " + hex(k));
        // The second byte itself when it is an ASCII character, else "|".
        const std::string d = k.size() == 2 && static_cast<unsigned char>(k[1]) < 0x80 ? std::string(1, k[1]) : "|";
        // k, then d on its own, then k: only the d of its own is found; byte positions.
        put(k + d + k + "\r\n" + k);
        VbString file(ansi_), what(d), sep(";");
        EXPECT_EQ(take(find(file.ref(), what.ref(), sep.ref(), 100)), std::to_string(k.size() + 1));
        VbString whole(k);
        const size_t line2 = 2 * k.size() + d.size() + 2;
        EXPECT_EQ(take(find(file.ref(), whole.ref(), sep.ref(), 100)),
                  "1;" + std::to_string(k.size() + d.size() + 1) + ";" + std::to_string(line2 + 1));
        // A block that begins with the second byte of a character cut by the block before.
        if (k.size() == 2) {
            put("-" + k + d);
            EXPECT_EQ(take(find(file.ref(), what.ref(), sep.ref(), 2)), "4");
        }
    }
}

// The examples of the page on code pages, on Japanese Windows.
TEST(CodePageExamples, BytePositionsOnJapaneseWindows) {
    if (cpt::acp() != 932) GTEST_SKIP() << "the examples are stated for code page 932";
    auto ZLSTRINGPARSE = fn<int32_t(BSTR*, BSTR*)>("ZLSTRINGPARSE");
    auto ZLSTRINGPARSEPOS = fn<BSTR(int32_t)>("ZLSTRINGPARSEPOS");
    auto ZLGETFILEFROMPATH = fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto ZLAPPENDSLASH = fn<void(BSTR*)>("ZLAPPENDSLASH");
    const std::string hyo = cpt::bytes(L"\u8868");  // 表
    ASSERT_EQ(hyo, "\x95\x5C");
    VbString s(hyo + "|x"), d("|");
    EXPECT_EQ(ZLSTRINGPARSE(s.ref(), d.ref()), 1);
    const std::string pos = take(ZLSTRINGPARSEPOS(0));
    EXPECT_EQ(pos, "3");
    // Len(StrConv(LeftB(StrConv(s, vbFromUnicode), bytePos - 1), vbUnicode)) + 1
    const int bytePos = std::stoi(pos);
    EXPECT_EQ(cpt::wide(s.str().substr(0, static_cast<size_t>(bytePos - 1))).size() + 1, 2u);
    EXPECT_EQ(take(ZLGETFILEFROMPATH(("C:\\dir\\" + hyo + ".txt").c_str())), hyo + ".txt");
    VbString path("C:\\" + hyo);
    ZLAPPENDSLASH(path.ref());
    EXPECT_EQ(path.str(), "C:\\" + hyo + "\\");
}

// Names at the 255-byte edge whose last character takes more than one byte.
TEST(CodePageStrings, NamesAtTheEdgeEndInAWholeCharacter) {
    auto ZLGETFILEFROMPATH = fn<BSTR(const char*)>("ZLGETFILEFROMPATH");
    auto ZLGETPATHFROMFILE = fn<BSTR(const char*)>("ZLGETPATHFROMFILE");
    auto ZLAPPENDSLASH = fn<void(BSTR*)>("ZLAPPENDSLASH");
    std::vector<std::string> wide;
    for (const std::string& k : characters())
        if (k.size() >= 2) wide.push_back(k);
    if (wide.empty()) GTEST_SKIP() << "every character of code page " << cpt::acp() << " is one byte";
    for (const std::string& k : wide) {
        SCOPED_TRACE("character " + hex(k));
        std::string name(255 % k.size(), 'x');
        while (name.size() < 255) name += k;
        ASSERT_EQ(name.size(), 255u);
        const std::string folder = "C:\\" + std::string(200, 'd');
        EXPECT_EQ(hex(take(ZLGETFILEFROMPATH((folder + "\\" + name).c_str()))), hex(name));
        EXPECT_EQ(hex(take(ZLGETPATHFROMFILE((folder + "\\" + name).c_str()))), hex(folder));
        VbString path(folder + "\\" + name);
        ZLAPPENDSLASH(path.ref());
        EXPECT_EQ(hex(path.str()), hex(folder + "\\" + name + "\\"));
    }
}
