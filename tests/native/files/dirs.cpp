/*
 * Checks the text rules behind folder creation, folder changes, drive roots and byte-size display,
 * comparing returned values with tables of expected ones. A path becomes either a list of folders
 * to create from the top down, a drive and folder pair, or a root ending in "\". The size tests
 * pass a unit in and read back the one used. The last test repeats the path rules under a
 * double-byte code page, where a 0x5C byte may be half a character.
 */
#include "files/dirs.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

using namespace zl::dirs;
using Steps = std::vector<std::string>;

TEST(Dirs, MakeDirSteps) {
    struct Row {
        const char* path;
        bool ok;
        Steps steps;
    } rows[] = {
        {"C:\\A\\B\\C", true, {"C:\\A", "C:\\A\\B", "C:\\A\\B\\C"}},
        {"  C:\\A\\B\\ ", true, {"C:\\A", "C:\\A\\B"}},          // trimmed, one trailing "\" dropped
        {"C:/A", true, {"C:\\A"}},                                 // the character after ":" is skipped
        {"C:\\A\\\\B", true, {"C:\\A", "C:\\A\\", "C:\\A\\\\B"}},  // empty component
        {"C:\\", true, {"C:\\"}},
        {"C:", true, {"C:\\"}},
        {"\\\\server\\share\\dir", true, {"\\\\server\\share", "\\\\server\\share\\dir"}},
        {"\\\\server", false, {}},
        {"A\\B", false, {}},
        {"\\A\\B", false, {}},
        {"", false, {}},
    };
    for (const Row& r : rows) {
        // No value means the path has no drive or share to start from, so a refused row's empty
        // step list is never compared.
        auto s = makeDirSteps(r.path);
        ASSERT_EQ(s.has_value(), r.ok) << r.path;
        if (s) {
            EXPECT_EQ(*s, r.steps) << r.path;
        }
    }
    EXPECT_TRUE(tolerated(75));
    EXPECT_TRUE(tolerated(76));
    EXPECT_FALSE(tolerated(70));
}

TEST(Dirs, ChangeDirAndRoots) {
    struct Plan {
        const char* path;
        const char* drive;
        const char* folder;
    } plans[] = {{"C:\\Temp\\", "C:", "\\Temp"}, {" D: ", "D:", ""}, {"\\", "", "\\"}, {"sub\\", "", "sub"},
                 {"C:\\", "C:", "\\"}};
    // One trailing "\" is dropped unless it is the whole folder: "C:\Temp\" gives "\Temp", but
    // "C:\" keeps "\".
    for (const Plan& p : plans) {
        ChangeDirPlan c = changeDirPlan(p.path);
        EXPECT_EQ(c.drive, p.drive) << p.path;
        EXPECT_EQ(c.folder, p.folder) << p.path;
    }
    struct Root {
        const char* drive;
        const char* volume;
        const char* disk;
    } roots[] = {
        {"C", "C:\\", "C:\\"},
        {"C:", "C:\\", "C:\\"},
        {"C:\\Windows", "C:\\", "C:\\Windows\\"},
        {"\\\\srv\\share", "\\\\srv\\share\\", "\\\\srv\\share\\"},
        {"", "", ""},
        {" d ", " :\\", "d:\\"},  // the label takes the text as it comes, the disk queries trim it
    };
    for (const Root& r : roots) {
        EXPECT_EQ(volumeRoot(r.drive), r.volume) << r.drive;
        EXPECT_EQ(diskRoot(r.drive), r.disk) << r.drive;
    }
    EXPECT_EQ(diskRoot(std::string(200, 'x')).size(), 128u);
}

TEST(Dirs, FormatBytes) {
    struct Row {
        std::int64_t bytes;
        std::int32_t unitIn;
        double result;
        std::int32_t unitOut;
    } rows[] = {
        {1500, 0, 1.5, 1},       {999, 0, 999, 0},         {1023, 0, 1, 1},
        {1000, 0, 1, 1},         {999999, 0, 976.6, 1},    {1000000, 0, 1, 2},
        {1536, 1, 1.5, 1},       {3 * 1024 * 1024, 2, 3, 2}, {1075, 0, 1, 1},  // 1.0498 -> 1.0
        {1126, 0, 1.1, 1},       {1024 + 51, 1, 1, 1},      {1024 + 52, 1, 1.1, 1},
        {0, 0, 0, 0},            {0, 2, 0, 0},             {-5, 0, 0, 0},
        {5, -1, 5120, -1},       {1, 1000, 0, 1000},
    };
    for (const Row& r : rows) {
        // The unit is passed in and out, so each row works on a copy.
        std::int32_t unit = r.unitIn;
        // Sizes are scaled by 10000. With unit 0 the unit steps up at powers of 1000 while the
        // division uses 1024: 999999 / 1024 shows as 976.6 in unit 1, but 1000000 / 1048576 =
        // 0.954 shows as 1 in unit 2.
        EXPECT_DOUBLE_EQ(formatBytes(r.bytes * 10000, unit), r.result) << r.bytes << " unit " << r.unitIn;
        EXPECT_EQ(unit, r.unitOut) << r.bytes;
    }
    // Half a tenth rounds away from zero: 1.25 KB (1280 bytes) gives 1.3.
    std::int32_t unit = 1;
    EXPECT_DOUBLE_EQ(formatBytes(1280LL * 10000, unit), 1.3);
    // A fraction of a byte keeps unit 0.
    unit = 0;
    EXPECT_DOUBLE_EQ(formatBytes(5000, unit), 0.5);
    EXPECT_EQ(unit, 0);
}

// A folder named 表 (0x95 0x5C) is one step, not a folder of its first byte.
TEST(Dirs, StepsOfDoubleByteNames) {
    const zl::CodePage& cp = cpn::shiftJis();
    // The path ends in two 0x5C bytes: the last is a separator and is dropped, the one before
    // belongs to the character and stays.
    auto steps = zl::dirs::makeDirSteps("C:\\\x95\x5C\\x\x95\x5C\\", cp);
    ASSERT_TRUE(steps);
    EXPECT_EQ(*steps, (std::vector<std::string>{"C:\\\x95\x5C", "C:\\\x95\x5C\\x\x95\x5C"}));
    auto unc = zl::dirs::makeDirSteps("\\\\\x95\x5C\\share\\d", cp);
    ASSERT_TRUE(unc);
    EXPECT_EQ(*unc, (std::vector<std::string>{"\\\\\x95\x5C\\share", "\\\\\x95\x5C\\share\\d"}));
    EXPECT_EQ(zl::dirs::changeDirPlan("C:\\\x95\x5C", cp).folder, "\\\x95\x5C");
    EXPECT_EQ(zl::dirs::diskRoot("\\\\srv\\\x95\x5C", cp), "\\\\srv\\\x95\x5C\\");
    // Room for 127 bytes before the added "\" would split the character at bytes 127 and 128, so
    // it is left out whole and the result has 127 bytes, not 128.
    EXPECT_EQ(zl::dirs::diskRoot(std::string(126, 'x') + "\x95\x5C", cp), std::string(126, 'x') + "\\");
}
