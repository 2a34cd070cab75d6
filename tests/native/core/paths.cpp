#include "core/paths.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

TEST(Paths, SplitTable) {
    struct Row {
        const char* name;
        const char* folder;
        const char* file;
        const char* extension;
    } rows[] = {
        {"C:\\dir\\file.txt", "C:\\dir", "file.txt", "txt"},
        {"  C:\\dir\\file.txt  ", "C:\\dir", "file.txt", "txt"},
        {"file.txt", "", "file.txt", "txt"},
        {"\\file.txt", "", "\\file.txt", "txt"},
        {"C:\\dir\\", "C:\\dir", "", ""},
        {"archive.tar.gz", "", "archive.tar.gz", "gz"},
        {".profile", "", ".profile", ""},
        {"README", "", "README", ""},
        {"C:\\a.d\\file", "C:\\a.d", "file", "d\\file"},
        {"C:/a/b.c", "", "C:/a/b.c", "c"},     // "/" is an ordinary character
        {"\tx\\y\t", "\tx", "y\t", ""},        // only spaces are trimmed
        {"   ", "", "", ""},
        {"", "", "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string("name '") + r.name + "'");
        EXPECT_EQ(zl::pathFromFile(r.name), r.folder);
        EXPECT_EQ(zl::fileFromPath(r.name), r.file);
        EXPECT_EQ(zl::extensionFromFile(r.name), r.extension);
    }
}

TEST(Paths, AppendSlash) {
    EXPECT_EQ(zl::appendSlash("C:\\Temp"), "C:\\Temp\\");
    EXPECT_EQ(zl::appendSlash("C:\\Temp\\"), "C:\\Temp\\");
    EXPECT_EQ(zl::appendSlash("C:/Temp/"), "C:/Temp/\\");
    EXPECT_EQ(zl::appendSlash(""), "\\");
}

// The folder a replacement file is made in: a name built from it must lie
// beside the file, on the same drive, whatever form the name has.
TEST(Paths, FolderOfFileAsWindowsReadsIt) {
    struct Row {
        const char* name;
        const char* folder;
    } rows[] = {
        {"C:\\dir\\file.txt", "C:\\dir\\"},
        {"C:/dir/file.txt", "C:/dir/"},        // both separators count here
        {"dir\\sub/file", "dir\\sub/"},        // the last one of either kind
        {"\\\\server\\share\\f", "\\\\server\\share\\"},
        {"C:file.txt", "C:"},                  // drive C's own current folder
        {"Z:", "Z:"},
        {"file.txt", ""},                      // the current folder
        {"\\file.txt", "\\"},
        {"", ""},
    };
    for (const Row& r : rows) EXPECT_EQ(zl::folderOfFile(r.name), r.folder) << "name '" << r.name << "'";
}

// Under a double-byte code page the second byte of 表 (0x95 0x5C) is no "\":
// only a "\" of its own separates.
TEST(Paths, SplitDoubleByteNames) {
    const zl::CodePage& cp = cpn::shiftJis();
    struct Row {
        std::string name, folder, file, extension;
    } rows[] = {
        {"C:\\dir\\\x95\x5C.txt", "C:\\dir", "\x95\x5C.txt", "txt"},
        {"C:\\\x95\x5C\\file", "C:\\\x95\x5C", "file", ""},
        {"C:\\\x95\x5C", "C:", "\x95\x5C", ""},
        {"\x95\x5C" "file", "", "\x95\x5C" "file", ""},
        {"C:\\\x83\x7C\x88\x61.\x88\x61", "C:", "\x83\x7C\x88\x61.\x88\x61", "\x88\x61"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("name " + r.name);
        EXPECT_EQ(zl::pathFromFile(r.name, cp), r.folder);
        EXPECT_EQ(zl::fileFromPath(r.name, cp), r.file);
        EXPECT_EQ(zl::extensionFromFile(r.name, cp), r.extension);
    }
    EXPECT_EQ(zl::appendSlash("C:\\\x95\x5C", cp), "C:\\\x95\x5C\\");
    EXPECT_EQ(zl::appendSlash("C:\\\x95\x5C\\", cp), "C:\\\x95\x5C\\");
    EXPECT_EQ(zl::folderOfFile("C:\\\x95\x5C" "name", cp), "C:\\");
    EXPECT_EQ(zl::folderOfFile("\x95\x5C" "name", cp), "");
}
