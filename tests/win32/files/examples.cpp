// The examples of the files reference page, call for call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "example.hpp"
#include "scratch.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

// The lookup runs on each use, hence the double parentheses in the tests: the first pair fetches
// the function, the second calls it.
auto fileExists() { return vfn<int32_t(const char*)>("ZLFILEEXISTS"); }
auto folderExists() { return vfn<int32_t(const char*)>("ZLFOLDEREXISTS"); }
auto append() { return vfn<int32_t(const char*, const char*)>("ZLFILEAPPEND"); }
// Fetched with its 16-bit result, then retyped to return int32_t, so that a test compares all 32
// bits: a result of 0x0000FFFF would read as 65535 and fail against -1.
auto makeDir() { return VbFn<int32_t(const char*)>{retyped<int32_t(__stdcall*)(const char*)>(fn<int16_t(const char*)>("ZLMAKEDIR"))}; }
auto folderCount() { return vfn<int32_t(const char*, int16_t*)>("ZLFOLDERCOUNT"); }
auto fileCount() { return vfn<int32_t(const char*, int16_t*, const char*, long long*)>("ZLFILECOUNT"); }
auto diskSize() { return vfn<long long(const char*)>("ZLDISKSIZE"); }
auto formatBytes() { return fn<double(long long, int32_t*)>("ZLFORMATBYTES"); }
auto fileVersion() { return vfn<BSTR(const char*)>("ZLFILEVERSION"); }

// Byte counts travel as the raw 64-bit integer, so 10 bytes read as 100000 and a result of -1 as
// -10000.
constexpr long long kCurrency = 10000;  // a Currency's scale

// A folder under TEMP that the example builds, removed before and after.
struct TempTree {
    // Kept without a trailing "\"; the tests add "\\name" themselves.
    std::string d;
    // What an interrupted run left behind would change the counts. The folder itself is not
    // created here; the first makeDir() below it does that.
    explicit TempTree(const char* name) : d(tempFile(name)) { files_test::removeTree(d); }
    // Runs also when an ASSERT leaves the test early.
    ~TempTree() { files_test::removeTree(d); }
};

// VB's Join(names, " ") of a String array.
std::string join(VbArray& a, long count) {
    // count is the number of elements, not the last index, so callers holding a result n pass n +
    // 1.
    std::string out;
    for (long i = 0; i < count; ++i) out += (i ? " " : "") + text(a.data<BSTR>()[i]);
    return out;
}

// The folder a count or list example builds.
void countTree(const std::string& d, bool withLog) {
    // Makes d as well as Sub, and so has to come before the files are written.
    makeDir()((d + "\\Sub").c_str());
    // 8 characters and CR LF are 10 bytes; b.txt adds 5, which gives the 15 that ZLFILECOUNT
    // expects.
    writeFile(d + "\\a.txt", "12345678\r\n");
    writeFile(d + "\\Sub\\b.txt", "123\r\n");
    // 3 bytes outside the "*.txt" mask: counted by mistake, they would raise the total to 18.
    if (withLog) writeFile(d + "\\c.log", "x\r\n");
}

}  // namespace

TEST(Example, ZLFILEEXISTS) {
    std::string f = tempFile("zl-exists.txt");
    // Creates the file if it is not there.
    append()(f.c_str(), "x");
    EXPECT_EQ(fileExists()(f.c_str()), -1);
    // tempFile("") ends in "\". Without it the name is that of the TEMP folder, which exists but
    // is no file, so the answer is 0.
    EXPECT_EQ(fileExists()(tempFile("").substr(0, tempFile("").size() - 1).c_str()), 0);
    kill(f);
    EXPECT_EQ(fileExists()(f.c_str()), 0);
}

TEST(Example, ZLFOLDEREXISTS) {
    std::string d = tempFile("");
    d.pop_back();  // Environ$("TEMP")
    EXPECT_EQ(folderExists()(d.c_str()), 1);
    // The same folder with a trailing "\" is answered with 0.
    EXPECT_EQ(folderExists()((d + "\\").c_str()), 0);
    EXPECT_EQ(folderExists()((d + "\\zl-none").c_str()), 0);
}

TEST(Example, ZLGETNEXTFILE) {
    auto next = vfn<BSTR(const char*)>("ZLGETNEXTFILE");
    std::string d = tempFile("");
    d.pop_back();
    // A leftover .001 or .002 would push the expected numbers up.
    for (const char* n : {"\\zl-run.001", "\\zl-run.002"})
        if (fileExists()((d + n).c_str())) kill(d + n);
    EXPECT_EQ(take(next((d + "\\zl-run.txt").c_str())), d + "\\zl-run.001");
    // Occupies .001, so the next answer for the same name moves on to .002.
    append()((d + "\\zl-run.001").c_str(), "taken");
    EXPECT_EQ(take(next((d + "\\zl-run.txt").c_str())), d + "\\zl-run.002");
    kill(d + "\\zl-run.001");
}

TEST(Example, ZLFOLDERCOUNT) {
    TempTree t("zl-tree");
    makeDir()((t.d + "\\A\\Deeper").c_str());
    makeDir()((t.d + "\\B").c_str());
    int16_t subs = 0;
    // The result is the last zero-based index, not the count: A and B give 1. With subfolders, A,
    // A\Deeper and B give 2.
    EXPECT_EQ(folderCount()(t.d.c_str(), &subs), 1);
    // VB's True.
    subs = -1;
    EXPECT_EQ(folderCount()(t.d.c_str(), &subs), 2);
}

TEST(Example, ZLFOLDERLIST) {
    auto folderList = vfn<int32_t(const char*, int16_t*, SAFEARRAY**)>("ZLFOLDERLIST");
    TempTree t("zl-tree");
    makeDir()((t.d + "\\A\\Deeper").c_str());
    makeDir()((t.d + "\\B").c_str());
    int16_t subs = -1;
    int32_t n = folderCount()(t.d.c_str(), &subs);
    ASSERT_EQ(n, 2);
    // n is the last index, so the array needs n + 1 elements.
    VbArray names(VT_BSTR, n + 1, 0);
    EXPECT_EQ(folderList(t.d.c_str(), &subs, names.ref()), 2);
    // Each folder is followed by its own subfolders, and each name starts with "\" relative to the
    // start folder.
    EXPECT_EQ(join(names, n + 1), "\\A \\A\\Deeper \\B");
}

TEST(Example, ZLFILECOUNT) {
    TempTree t("zl-count");
    countTree(t.d, true);
    int16_t subs = -1;
    // Starts at a value no count can give, so a total left unwritten fails the test.
    long long total = -1;
    EXPECT_EQ(fileCount()(t.d.c_str(), &subs, "*.txt", &total), 1);
    EXPECT_EQ(total, 15 * kCurrency);
}

TEST(Example, ZLFILELIST) {
    auto fileList = vfn<int32_t(const char*, int16_t*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST");
    TempTree t("zl-count");
    countTree(t.d, false);
    int16_t subs = -1;
    long long total = 0;
    int32_t n = fileCount()(t.d.c_str(), &subs, "*.txt", &total);
    // -1 would mean no match and an array of no elements; the test stops before that.
    ASSERT_GE(n, 0);
    VbArray names(VT_BSTR, n + 1, 0);
    n = fileList(t.d.c_str(), &subs, "*.txt", names.ref(), &total);
    EXPECT_EQ(n, 1);
    // Unlike the folder list, names here have no leading "\".
    EXPECT_EQ(join(names, n + 1), "a.txt Sub\\b.txt");
}

TEST(Example, ZLMAKEDIR) {
    TempTree t("zl-make");
    std::string d = t.d + "\\one\\two";
    EXPECT_EQ(makeDir()(d.c_str()), -1);
    // A folder that is already there counts as success too.
    EXPECT_EQ(makeDir()(d.c_str()), -1);
    EXPECT_EQ(makeDir()("relative\\dir"), 0);
    // The refused relative path must not have left its first step in the current folder.
    EXPECT_EQ(folderExists()("relative"), 0);
}

TEST(Example, ZLCHANGEDIR) {
    auto changeDir = vfn<int32_t(const char*)>("ZLCHANGEDIR");
    std::string temp = tempFile("");
    char before[MAX_PATH];
    // The current directory belongs to the whole process, so it is saved here and put back at the
    // end for the tests that follow.
    GetCurrentDirectoryA(MAX_PATH, before);
    EXPECT_EQ(changeDir(temp.c_str()), 1);
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    // GetCurrentDirectoryA gives a folder other than a root without the trailing "\".
    temp.pop_back();
    EXPECT_EQ(std::string(now), temp);  // CurDir$ = Environ$("TEMP")
    EXPECT_EQ(changeDir("C:"), 0);
    SetCurrentDirectoryA(before);
}

TEST(Example, ZLVOLUMELABEL) {
    auto label = vfn<BSTR(const char*)>("ZLVOLUMELABEL");
    // The label depends on the machine, so two spellings of one drive are compared with each other
    // instead of with a fixed text.
    EXPECT_EQ(take(label("C")), take(label("C:\\Windows")));
    EXPECT_EQ(take(label("")), "");
}

TEST(Example, ZLDISKFREE) {
    auto diskFree = vfn<long long(const char*)>("ZLDISKFREE");
    long long free = diskFree("C:");
    EXPECT_GT(free, 0);
    EXPECT_LE(free, diskSize()("C:"));
    int32_t unit = 0;
    // Takes the scaled value as ZLDISKFREE returned it, and writes the unit it chose to unit.
    double amount = formatBytes()(free, &unit);
    EXPECT_GE(unit, 0);
    EXPECT_LE(unit, 3);
    EXPECT_GT(amount, 0);
}

TEST(Example, ZLDISKSIZE) {
    EXPECT_EQ(diskSize()("C"), diskSize()("C:\\Windows"));
    EXPECT_GT(diskSize()("C:"), 0);
}

TEST(Example, ZLFORMATBYTES) {
    int32_t unit = 0;
    // 1500 / 1024 is 1.46, which comes back as 1.5.
    EXPECT_DOUBLE_EQ(formatBytes()(1500 * kCurrency, &unit), 1.5);
    EXPECT_EQ(unit, 1);
    // The call before wrote 1 here. 1023 bytes already come out as 1 of unit 1, though they are
    // one short of 1024.
    unit = 0;
    EXPECT_DOUBLE_EQ(formatBytes()(1023 * kCurrency, &unit), 1);
    EXPECT_EQ(unit, 1);
    // With 2 on entry the amount is in units of 1024 * 1024 bytes: 3145728 / 1048576 = 3.
    unit = 2;
    EXPECT_DOUBLE_EQ(formatBytes()(3145728 * kCurrency, &unit), 3);
}

TEST(Example, ZLFILESIZE) {
    auto fileSize = vfn<long long(const char*)>("ZLFILESIZE");
    std::string f = tempFile("zl-size.txt");
    // ZLFILEAPPEND would add to a leftover file and the size would be off.
    if (fileExists()(f.c_str())) kill(f);
    append()(f.c_str(), "12345678");
    // 8 characters and the CR LF that ZLFILEAPPEND adds.
    EXPECT_EQ(fileSize(f.c_str()), 10 * kCurrency);
    std::string d = tempFile("");
    d.pop_back();
    EXPECT_EQ(fileSize(d.c_str()), -1 * kCurrency);
    kill(f);
}

TEST(Example, ZLFILEVERSION) {
    std::string f = tempFile("zl-version.txt");
    append()(f.c_str(), "no version resource");
    std::string v = take(fileVersion()(f.c_str()));
    EXPECT_EQ(v.substr(0, 6), "0.0.0 ");
    // After the 6 characters of "0.0.0 " come 19 more, the length of a stamp such as "01.01.2003
    // 10:00:00".
    EXPECT_EQ(v.size(), 25u);
    EXPECT_EQ(take(fileVersion()((f + ".none").c_str())), "");
    kill(f);
}

TEST(Example, ZLFILEISNEWER) {
    auto isNewer = vfn<int32_t(const char*, const char*, int32_t)>("ZLFILEISNEWER");
    // Equal versions, so the time decides: -1 for a newer first text, 0 for an older one, 1 for
    // equal ones.
    EXPECT_EQ(isNewer("1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 09:00:00", -1), -1);
    // The parts compare as numbers, 9 < 10; as text "9" would sort after "1".
    EXPECT_EQ(isNewer("1.9.0 01.01.2003 10:00:00", "1.10.0 01.01.2003 10:00:00", -1), 0);
    EXPECT_EQ(isNewer("1.2.3 01.01.2003 10:00:00", "1.2.3 01.01.2003 10:00:00", -1), 1);
}

TEST(Example, ZLCRC32) {
    auto crc = fn<int32_t(BSTR*)>("ZLCRC32");
    VbString s("123456789");
    // The checksum fits in 16 bits but must arrive as a positive 32-bit number; read as a signed
    // 16-bit value it would be -280.
    EXPECT_EQ(crc(s.ref()), 65256);
    EXPECT_EQ(crc(s.ref()), 0xFEE8);
    s.set("abc");
    EXPECT_EQ(crc(s.ref()), 51931);
}

TEST(Example, ZLFILECRC32) {
    auto fileCrc = vfn<int32_t(const char*)>("ZLFILECRC32");
    std::string f = tempFile("zl-crc.txt");
    ASSERT_TRUE(writeFile(f, "123456789"));
    // The file holds just these 9 bytes, with no line end, so the value is that of ZLCRC32 for the
    // same text.
    EXPECT_EQ(fileCrc(f.c_str()), 65256);
    EXPECT_EQ(fileCrc((f + ".none").c_str()), 0);
    kill(f);
}
