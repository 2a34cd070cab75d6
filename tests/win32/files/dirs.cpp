/*
 * Exercises the DLL's directory, drive and file size functions on the actual file system, checking
 * several results against what Win32 itself reports. Directory and file cases work inside a
 * Scratch folder, while the drive cases use C: and a letter expected to be absent. The current
 * directory belongs to the whole process, so tests that move it save it first and put it back at
 * the end. Sizes travel as Currency, a 64-bit integer holding the amount times 10000, hence that
 * factor in the checks.
 */
#include <gtest/gtest.h>

#include <string>

#include "scratch.hpp"
#include "vbcall.hpp"

using namespace vbt;
using files_test::Scratch;

namespace {
bool isDir(const std::string& p) {
    DWORD a = GetFileAttributesA(p.c_str());
    // INVALID_FILE_ATTRIBUTES has every bit set, the directory bit included, so without the first
    // test a missing path would pass as a directory.
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}
std::string currentDir() {
    char buf[MAX_PATH];
    DWORD n = GetCurrentDirectoryA(MAX_PATH, buf);
    return std::string(buf, n);
}
}  // namespace

TEST(Dirs, MakeDir) {
    Scratch s("mkdir");
    // Retyped to return int so that the whole of EAX is compared; through a short only the low 16
    // bits would be seen.
    auto makeDir = vbt::retyped<int(__stdcall*)(const char*)>(fn<short(const char*)>("ZLMAKEDIR"));
    std::string deep = s.path("A\\B\\C");
    EXPECT_EQ(makeDir(deep.c_str()), -1);  // Integer True fills EAX
    EXPECT_TRUE(isDir(deep));
    EXPECT_EQ(makeDir((" " + deep + "\\ ").c_str()), -1);  // again: every step exists already
    EXPECT_EQ(makeDir((s.path("A\\\\D")).c_str()), -1);     // an empty component is passed over
    EXPECT_TRUE(isDir(s.path("A\\D")));

    // A file in the way is not a directory, whatever the tolerated number says.
    s.file("F");
    EXPECT_EQ(makeDir(s.path("F").c_str()), 0);
    EXPECT_EQ(makeDir(s.path("F\\G").c_str()), 0);

    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // Moving into the scratch folder makes a wrongly created "Rel" land where the check below
    // looks for it.
    SetCurrentDirectoryA(s.root.c_str());
    EXPECT_EQ(makeDir("Rel\\Sub"), 0);  // relative paths create nothing
    EXPECT_FALSE(isDir(s.path("Rel")));
    SetCurrentDirectoryA(cwd);
    EXPECT_EQ(makeDir("\\\\server"), 0);
    EXPECT_EQ(makeDir("\\Temp\\x"), 0);
    EXPECT_EQ(makeDir(""), 0);
    EXPECT_EQ(makeDir(nullptr), 0);
}

TEST(Dirs, ChangeDir) {
    Scratch s("chdir");
    s.dir("In");
    auto changeDir = fn<int(const char*)>("ZLCHANGEDIR");
    std::string before = currentDir();
    EXPECT_EQ(changeDir((s.path("In") + "\\").c_str()), 1);
    EXPECT_EQ(currentDir(), s.path("In"));
    // Unlike ZLMAKEDIR, this function accepts relative paths.
    EXPECT_EQ(changeDir(".."), 1);
    EXPECT_EQ(currentDir(), s.root);
    EXPECT_EQ(changeDir(s.path("missing").c_str()), 0);
    // A failed change leaves the current directory as it was.
    EXPECT_EQ(currentDir(), s.root);
    EXPECT_EQ(changeDir("C:"), 0);  // no folder after the drive: the change of "" fails
    EXPECT_EQ(changeDir(""), 0);
    SetCurrentDirectoryA(before.c_str());
}

TEST(Dirs, VolumesAndDiskSpace) {
    auto label = fn<BSTR(const char*)>("ZLVOLUMELABEL");
    auto diskFree = fn<long long(const char*)>("ZLDISKFREE");
    auto diskSize = fn<long long(const char*)>("ZLDISKSIZE");
    ULARGE_INTEGER freeToCaller, total, totalFree;
    ASSERT_TRUE(GetDiskFreeSpaceExA("C:\\", &freeToCaller, &total, &totalFree));
    long long size = diskSize("C");
    EXPECT_EQ(size, static_cast<long long>(total.QuadPart) * 10000);
    EXPECT_EQ(diskSize(" C:\\windows "), size);
    long long free = diskFree("c:");
    EXPECT_GT(free, 0);
    // Free space can change between two calls, so it is only bounded, not compared with an exact
    // figure.
    EXPECT_LE(free, size);
    char want[MAX_PATH + 1] = {};
    GetVolumeInformationA("C:\\", want, sizeof want, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_EQ(take(label("C")), want);
    EXPECT_EQ(take(label("C:\\windows")), want);
    // A drive letter that is not there (Wine maps C: and Z: only).
    EXPECT_EQ(take(label("Q")), "");
    EXPECT_EQ(take(label("")), "");  // names no drive, so not the current one either
    EXPECT_EQ(take(label(nullptr)), "");
    EXPECT_EQ(diskFree("Q"), 0);
    EXPECT_EQ(diskSize("Q:\\"), 0);
}

TEST(Dirs, FormatBytesAndFileSize) {
    auto formatBytes = fn<double(long long, int*)>("ZLFORMATBYTES");
    // 1500 / 1024 is about 1.46 and comes back rounded to 1.5 in unit 1. 1023 already moves up, to
    // 1 in unit 1, while 999 stays in unit 0. The unit is written even for 0 bytes, where the 2
    // passed in becomes 0.
    struct Row {
        long long bytes;
        int unitIn;
        double result;
        int unitOut;
    } rows[] = {{1500, 0, 1.5, 1}, {999, 0, 999, 0}, {1023, 0, 1, 1}, {5LL << 30, 3, 5, 3}, {0, 2, 0, 0}, {-1, 0, 0, 0}};
    for (const Row& r : rows) {
        int unit = r.unitIn;
        EXPECT_DOUBLE_EQ(formatBytes(r.bytes * 10000, &unit), r.result) << r.bytes;
        EXPECT_EQ(unit, r.unitOut) << r.bytes;
    }

    Scratch s("size");
    auto fileSize = fn<long long(const char*)>("ZLFILESIZE");
    // This size is 1 in the high 32 bits and 0x40000007 in the low ones, so losing either half
    // changes the result.
    s.sparse("big.bin", (5LL << 30) + 7);
    s.file("empty.txt");
    s.file("three", "abc");
    s.dir("folder");
    struct Size {
        std::string name;
        long long bytes;
    } sizes[] = {
        {s.path("big.bin"), (5LL << 30) + 7},  // both halves of the size
        {"  " + s.path("three") + " ", 3},
        {s.path("empty.txt"), 0},
        {s.path("folder"), -1},
        {s.path("missing"), -1},
        {"", -1},
    };
    // An empty file gives 0, whereas a folder, a missing file or an empty name gives -1, which is
    // -10000 in the raw Currency value.
    for (const Size& z : sizes) EXPECT_EQ(fileSize(z.name.c_str()), z.bytes * 10000) << z.name;
}
