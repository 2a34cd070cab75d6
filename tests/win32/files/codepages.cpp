// Files and folders named in the code page's own script (made with wide-character
// calls) and reached through the library with the code page's bytes, as VB
// passes them: found, counted, listed, measured, checksummed, numbered, made,
// searched and rewritten as Latin names are under 1252. The CTest entries
// win32-files-cp932 and so on run this program under each code page.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "codepage.hpp"
#include "vbcall.hpp"
#include "wholefile.hpp"

using namespace vbt;

namespace {

auto fileExists = [] { return fn<int(const char*)>("ZLFILEEXISTS"); };
auto folderExists = [] { return fn<int(const char*)>("ZLFOLDEREXISTS"); };
auto folderCount = [] { return fn<int(const char*, short*)>("ZLFOLDERCOUNT"); };
auto folderList = [] { return fn<int(const char*, short*, SAFEARRAY**)>("ZLFOLDERLIST"); };
auto fileCount = [] { return fn<int(const char*, short*, const char*, long long*)>("ZLFILECOUNT"); };
auto fileList = [] { return fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST"); };

// A tree in the temp folder, every name in the script of the code page.
class CodePageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cpt::unixHoldsNames()) GTEST_SKIP() << "Wine's Unix locale cannot hold names in this script";
        s_ = cpt::script();
        wchar_t tmp[MAX_PATH];
        GetTempPathW(MAX_PATH, tmp);
        root_ = std::wstring(tmp) + L"zlcp-files-" + std::to_wstring(GetCurrentProcessId()) + s_;
        ASSERT_TRUE(CreateDirectoryW(root_.c_str(), nullptr));
        file(s_ + L".txt", "hello");
        file(L"a" + s_ + L".dat", "");
        ASSERT_TRUE(CreateDirectoryW(w(s_).c_str(), nullptr));
        file(s_ + L"\\" + s_ + L"2.txt", "xy");
        root = cpt::bytes(root_);
        s = cpt::bytes(s_);
        ASSERT_FALSE(root.empty());
        ASSERT_FALSE(s.empty());
    }
    void TearDown() override {
        if (root_.empty()) return;
        removeTree(root_);
    }
    std::wstring w(const std::wstring& rel) const { return root_ + L"\\" + rel; }
    void file(const std::wstring& rel, const std::string& bytes) const { ASSERT_TRUE(writeFile(w(rel), bytes)); }
    std::string read(const std::wstring& rel) const { return readFile(w(rel)); }
    // The name as VB passes it.
    std::string a(const std::string& rel) const { return root + "\\" + rel; }

    std::wstring root_, s_;
    std::string root, s;  // the code page's bytes
};

std::vector<std::string> strings(VbArray& arr, long count) {
    std::vector<std::string> out;
    for (long i = 0; i < count; ++i) out.push_back(text(arr.data<BSTR>()[i]));
    return out;
}

std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

}  // namespace

TEST_F(CodePageFiles, FoundCountedAndListed) {
    EXPECT_EQ(fileExists()(a(s + ".txt").c_str()), -1);
    EXPECT_EQ(folderExists()(a(s).c_str()), 1);
    EXPECT_EQ(folderExists()(root.c_str()), 1);
    short sub = 1, flat = 0;
    long long bytes = 0;
    EXPECT_EQ(fileCount()(root.c_str(), &sub, "*.*", &bytes), 3 - 1);
    EXPECT_EQ(bytes, 7 * 10000);
    EXPECT_EQ(fileCount()(root.c_str(), &flat, "*.txt", &bytes), 1 - 1);
    EXPECT_EQ(folderCount()(root.c_str(), &sub), 1 - 1);

    VbArray files(VT_BSTR, 4, 0);
    EXPECT_EQ(fileList()(root.c_str(), &sub, "*.*", files.ref(), &bytes), 3 - 1);
    std::vector<std::string> got = strings(files, 3);
    EXPECT_EQ(sorted(got), sorted({s + ".txt", "a" + s + ".dat", s + "\\" + s + "2.txt"}));
    VbArray folders(VT_BSTR, 2, 0);
    EXPECT_EQ(folderList()(root.c_str(), &sub, folders.ref()), 1 - 1);
    EXPECT_EQ(strings(folders, 1), std::vector<std::string>{"\\" + s});
    // The start folder given with a trailing "\" of its own.
    EXPECT_EQ(fileCount()((root + "\\").c_str(), &sub, "*.*", &bytes), 3 - 1);
}

TEST_F(CodePageFiles, MasksMatchCharacters) {
    // "?" for the first character of the script, whatever its bytes.
    const std::wstring rest = s_.substr(s_[0] >= 0xD800 && s_[0] <= 0xDBFF ? 2 : 1);
    const std::string oneUnknown = "?" + cpt::bytes(rest);
    short sub = 1;
    long long bytes = 0;
    struct Row {
        std::string mask;
        int count;
    } rows[] = {
        {oneUnknown + ".txt", 1},        // s.txt
        {"?" + oneUnknown + ".txt", 0},  // one character too many
        {"a" + oneUnknown + ".DAT", 1},
        {s + "2.*", 1},                  // in the subfolder
        {s + ".TXT", 1},
    };
    for (const Row& r : rows) EXPECT_EQ(fileCount()(root.c_str(), &sub, r.mask.c_str(), &bytes), r.count - 1) << r.mask;

    // The script in upper case: the same letters under every code page but 1252,
    // whose table folds a-z and seven OEM bytes only.
    std::wstring upper = s_;
    CharUpperBuffW(upper.data(), static_cast<DWORD>(upper.size()));
    const std::string u = cpt::bytes(upper);
    ASSERT_FALSE(u.empty());
    const bool same = u == s || cpt::acp() != 1252;
    EXPECT_EQ(fileCount()(root.c_str(), &sub, (u + ".TXT").c_str(), &bytes), same ? 0 : -1) << u;
}

TEST_F(CodePageFiles, SizedChecksummedAndNumbered) {
    auto fileSize = fn<long long(const char*)>("ZLFILESIZE");
    auto fileCrc = fn<int(const char*)>("ZLFILECRC32");
    auto crc = fn<int(BSTR*)>("ZLCRC32");
    auto next = fn<BSTR(const char*)>("ZLGETNEXTFILE");
    auto makeDir = vbt::retyped<int(__stdcall*)(const char*)>(fn<short(const char*)>("ZLMAKEDIR"));
    EXPECT_EQ(fileSize(a(s + ".txt").c_str()), 5 * 10000);
    VbString hello("hello");
    EXPECT_EQ(fileCrc(a(s + ".txt").c_str()), crc(hello.ref()));
    EXPECT_EQ(take(next(a(s + ".txt").c_str())), a(s + ".001"));
    file(s_ + L".001", "");
    EXPECT_EQ(take(next(a(s + "\\" + s + "2.txt").c_str())), a(s + "\\" + s + "2.001"));
    EXPECT_EQ(take(next(a(s + ".txt").c_str())), a(s + ".002"));
    // Steps through folders named in the script.
    EXPECT_EQ(makeDir(a(s + "\\" + s + "\\" + s).c_str()), -1);
    const DWORD made = GetFileAttributesW(w(s_ + L"\\" + s_ + L"\\" + s_).c_str());
    EXPECT_NE(made, INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(made & FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(CodePageFiles, TextFilesSearchedAndRewritten) {
    auto append = fn<int32_t(const char*, const char*)>("ZLFILEAPPEND");
    auto search = fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE");
    auto byNumber = fn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER");
    auto byText = fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILEDELETELINEBYTEXT");
    auto inFile = fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE");
    const std::string name = a(s + "\\" + s + ".log");
    EXPECT_EQ(append(name.c_str(), s.c_str()), -1);
    EXPECT_EQ(append(name.c_str(), ("2 " + s).c_str()), -1);
    EXPECT_EQ(append(name.c_str(), "3"), -1);
    EXPECT_EQ(read(s_ + L"\\" + s_ + L".log"), s + "\r\n2 " + s + "\r\n3\r\n");
    uint8_t mode = 255;
    EXPECT_EQ(search(name.c_str(), ("2 " + s).c_str(), &mode), 2);
    VbString file(name), what(s), sep(",");
    EXPECT_EQ(take(inFile(file.ref(), what.ref(), sep.ref(), 1000)), "1," + std::to_string(s.size() + 5));
    int32_t line = 1;
    EXPECT_EQ(byNumber(name.c_str(), &line), -1);
    EXPECT_EQ(read(s_ + L"\\" + s_ + L".log"), "2 " + s + "\r\n3\r\n");
    uint8_t exact = 1;
    EXPECT_EQ(byText(name.c_str(), ("2 " + s).c_str(), &exact), 1);
    EXPECT_EQ(read(s_ + L"\\" + s_ + L".log"), "3\r\n");
    // Nothing left beside the file: the rewrite's new file replaced it in its own folder.
    short flat = 0;
    long long bytes = 0;
    EXPECT_EQ(fileCount()(a(s).c_str(), &flat, "*.*", &bytes), 2 - 1);
}

TEST_F(CodePageFiles, SortedListsFoldNoTrailByte) {
    if (!cpt::doubleByte()) GTEST_SKIP() << "code page " << cpt::acp() << " has no trail bytes";
    // Two characters of one lead byte, trail "a" and trail "[": the a-z fold of a trail
    // byte would make "a" an "A" and sort it before "[" (0x41 < 0x5B).
    std::string x, y;
    for (const std::string& p : cpt::withTrail('a', 200))
        for (const std::string& q : cpt::withTrail('[', 200))
            if (x.empty() && p[0] == q[0]) x = p, y = q;
    if (x.empty()) GTEST_SKIP() << "no lead byte takes both trails in code page " << cpt::acp();
    file(cpt::wide(x + ".z"), "");
    file(cpt::wide(y + ".z"), "");
    short flat = 0;
    long long bytes = 0;
    VbArray files(VT_BSTR, 2, 0);
    EXPECT_EQ(fileList()(root.c_str(), &flat, "*.z", files.ref(), &bytes), 2 - 1);
    EXPECT_EQ(strings(files, 2), (std::vector<std::string>{y + ".z", x + ".z"}));
}
