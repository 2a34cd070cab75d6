// Err.LastDllError after the file, folder and disk functions: the cause of a
// failure or neutral result, 0 after a call that did what was asked or whose
// "no" is the answer.
#include <gtest/gtest.h>

#include <string>

#include "lasterror.hpp"
#include "scratch.hpp"
#include "vbcall.hpp"

using namespace vbt;
using files_test::Scratch;

namespace {

// A drive letter that names no drive here.
std::string missingDrive() {
    // Bit 0 stands for A:, so Q: is bit 16.
    const DWORD drives = GetLogicalDrives();
    for (char d = 'Q'; d <= 'Y'; ++d)
        if (!(drives & (1u << (d - 'A')))) return std::string(1, d) + ":";
    // Reached only when all nine letters from Q to Y are taken.
    return "Q:";
}

}  // namespace

// Each row holds a label, a lambda that makes one call and returns the last error it left, and the
// error expected. Where the function's result matters too, the lambda checks it before returning.
// The lambdas capture by reference, so the names, flags and buffers declared above the table are
// shared by its rows.
TEST(LastError, ExistenceAndLists) {
    Scratch s("lasterr-walk");
    s.file("a.txt", "abc");
    s.dir("Sub");
    // Never created, so every row that uses it asks about a path that is not there.
    const std::string missing = s.path("missing");
    auto fileExists = fn<int(const char*)>("ZLFILEEXISTS");
    auto folderExists = fn<int(const char*)>("ZLFOLDEREXISTS");
    auto nextFile = fn<BSTR(const char*)>("ZLGETNEXTFILE");
    auto folderCount = fn<int(const char*, short*)>("ZLFOLDERCOUNT");
    auto folderList = fn<int(const char*, short*, SAFEARRAY**)>("ZLFOLDERLIST");
    auto fileCount = fn<int(const char*, short*, const char*, long long*)>("ZLFILECOUNT");
    auto fileList = fn<int(const char*, short*, const char*, SAFEARRAY**, long long*)>("ZLFILELIST");
    // VB's False: counts and lists stay in the start folder itself.
    short no = 0;
    long long bytes = 0;
    // One array serves both the folder and the file list rows; these check only the last error,
    // not the names.
    VbArray list(VT_BSTR, 4);
    const std::string file = s.path("a.txt"), sub = s.path("Sub"), root = s.root;
    expectCauses({
        {"ZLFILEEXISTS of a file", [&] {
             auto [r, e] = withLastError([&] { return fileExists(file.c_str()); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFILEEXISTS of a missing file: no is the answer", [&] {
             // The result 0 and the error 0 belong together: the question was answered, so the
             // lookup's own "not found" must not show through.
             auto [r, e] = withLastError([&] { return fileExists(missing.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLFOLDEREXISTS of a folder", [&] { return withLastError([&] { return folderExists(sub.c_str()); }).second; }, 0},
        {"ZLFOLDEREXISTS of a missing folder", [&] {
             // As for files, a missing folder is a plain "no" and leaves no error.
             auto [r, e] = withLastError([&] { return folderExists(missing.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLGETNEXTFILE", [&] {
             // a.txt exists, but the result is a free name beside it. It is checked only for not
             // being empty.
             auto [r, e] = withLastError([&] { return nextFile((root + "\\a.txt").c_str()); });
             EXPECT_FALSE(take(r).empty());
             return e;
         }, 0},
        {"ZLFOLDERCOUNT of a missing folder", [&] {
             // Asked with a trailing "\". The result -1 is the same as for a folder without
             // subfolders, so only the last error tells a caller which of the two it was.
             auto [r, e] = withLastError([&] { return folderCount((missing + "\\").c_str(), &no); });
             EXPECT_EQ(r, -1);
             return e;
         }, ERROR_PATH_NOT_FOUND},
        {"ZLFOLDERCOUNT", [&] {
             // Sub is the one subfolder, and one entry gives the last index 0.
             auto [r, e] = withLastError([&] { return folderCount(root.c_str(), &no); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLFOLDERCOUNT of a folder without subfolders", [&] {
             // Sub is empty: the same -1 as for the missing folder, but with error 0, because the
             // search itself worked.
             auto [r, e] = withLastError([&] { return folderCount(sub.c_str(), &no); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFOLDERLIST of a missing folder", [&] { return withLastError([&] { return folderList(missing.c_str(), &no, list.ref()); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFOLDERLIST", [&] { return withLastError([&] { return folderList(root.c_str(), &no, list.ref()); }).second; }, 0},
        {"ZLFILECOUNT of a missing folder", [&] { return withLastError([&] { return fileCount(missing.c_str(), &no, "*.*", &bytes); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFILECOUNT with no match: an answer", [&] {
             // Win32 searches end with errors of their own, such as ERROR_NO_MORE_FILES from
             // FindNextFile. None may remain after a search that simply found nothing.
             auto [r, e] = withLastError([&] { return fileCount(root.c_str(), &no, "*.none", &bytes); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFILECOUNT", [&] {
             // Only a.txt matches, so the result is index 0, which is success and not "none".
             auto [r, e] = withLastError([&] { return fileCount(root.c_str(), &no, "*.txt", &bytes); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLFILELIST of a missing folder", [&] { return withLastError([&] { return fileList(missing.c_str(), &no, "*.*", list.ref(), &bytes); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFILELIST", [&] { return withLastError([&] { return fileList(root.c_str(), &no, "*.*", list.ref(), &bytes); }).second; }, 0},
    });
}

TEST(LastError, DirectoriesAndDisks) {
    Scratch s("lasterr-dirs");
    // A file whose name the ZLMAKEDIR row then asks for as a folder.
    s.file("F", "x");
    // Retyped from short to int, so the EXPECT_EQ on its result sees the full 32 bits.
    auto makeDir = vbt::retyped<int(__stdcall*)(const char*)>(fn<short(const char*)>("ZLMAKEDIR"));
    auto changeDir = fn<int(const char*)>("ZLCHANGEDIR");
    auto label = fn<BSTR(const char*)>("ZLVOLUMELABEL");
    auto diskFree = fn<long long(const char*)>("ZLDISKFREE");
    auto diskSize = fn<long long(const char*)>("ZLDISKSIZE");
    auto formatBytes = fn<double(long long, int*)>("ZLFORMATBYTES");
    char cwd[MAX_PATH];
    // The ZLCHANGEDIR row moves the whole process into the scratch folder, so the old directory is
    // kept for the end of the test.
    GetCurrentDirectoryA(MAX_PATH, cwd);
    // Neither A nor B exists yet, so the first ZLMAKEDIR row makes two levels. The second row, for
    // a path that exists, relies on the first having run.
    const std::string made = s.path("A\\B"), inTheWay = s.path("F"), missing = s.path("missing");
    const std::string noDrive = missingDrive(), root = s.root;
    // The ZLFORMATBYTES row passes 20480000, which is 2048 bytes at the Currency scale of 10000.
    int unit = 0;
    expectCauses({
        {"ZLMAKEDIR", [&] { return withLastError([&] { return makeDir(made.c_str()); }).second; }, 0},
        {"ZLMAKEDIR of a path that exists", [&] { return withLastError([&] { return makeDir(made.c_str()); }).second; }, 0},
        {"ZLMAKEDIR with a file in the way", [&] {
             // CreateDirectory reports ERROR_ALREADY_EXISTS for a file and for a folder of that
             // name alike. Here the two must differ: an existing folder is success with error 0, a
             // file in the way is a failure that keeps the error.
             auto [r, e] = withLastError([&] { return makeDir(inTheWay.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_ALREADY_EXISTS},
        {"ZLMAKEDIR of a relative path", [&] { return withLastError([&] { return makeDir("Rel\\Sub"); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLCHANGEDIR", [&] { return withLastError([&] { return changeDir(root.c_str()); }).second; }, 0},
        {"ZLCHANGEDIR to a missing folder", [&] {
             // The cause is ERROR_FILE_NOT_FOUND here, while the count and list functions report
             // ERROR_PATH_NOT_FOUND for a missing folder.
             auto [r, e] = withLastError([&] { return changeDir(missing.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLVOLUMELABEL", [&] {
             auto [r, e] = withLastError([&] { return label("C"); });
             // The label depends on the machine and may be empty, so it is not checked, only
             // freed: the caller owns the returned BSTR.
             SysFreeString(r);
             return e;
         }, 0},
        {"ZLVOLUMELABEL of no drive", [&] {
             // A drive without a label also gives an empty text, but with error 0;
             // ERROR_INVALID_PARAMETER says that no drive was named.
             auto [r, e] = withLastError([&] { return label(""); });
             EXPECT_EQ(take(r), "");
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLDISKFREE", [&] { return withLastError([&] { return diskFree("C"); }).second; }, 0},
        {"ZLDISKFREE of a missing drive", [&] {
             // 0 could also be the answer for a full disk. The last error marks it as a failure.
             auto [r, e] = withLastError([&] { return diskFree(noDrive.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_PATH_NOT_FOUND},
        {"ZLDISKSIZE", [&] { return withLastError([&] { return diskSize("C"); }).second; }, 0},
        {"ZLDISKSIZE of a missing drive", [&] { return withLastError([&] { return diskSize(noDrive.c_str()); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFORMATBYTES", [&] { return withLastError([&] { return formatBytes(20480000, &unit); }).second; }, 0},
    });
    // Done while s is still alive: Windows does not remove a folder that is the current directory
    // of a process.
    SetCurrentDirectoryA(cwd);
}

TEST(LastError, SizesVersionsChecksums) {
    Scratch s("lasterr-files");
    // 3 bytes without a line end, which gives the 3 * 10000 of the ZLFILESIZE row.
    s.file("a.txt", "abc");
    s.dir("Sub");
    auto fileSize = fn<long long(const char*)>("ZLFILESIZE");
    auto fileVersion = fn<BSTR(const char*)>("ZLFILEVERSION");
    // The last argument says what the two strings are: nonzero for version texts, 0 for names of
    // files whose versions are to be read. Only the second kind can fail with a file error.
    auto isNewer = fn<int(const char*, const char*, int)>("ZLFILEISNEWER");
    auto crc = fn<int(BSTR*)>("ZLCRC32");
    auto fileCrc = fn<int(const char*)>("ZLFILECRC32");
    const std::string file = s.path("a.txt"), sub = s.path("Sub"), missing = s.path("missing.txt");
    VbString text("abc");
    expectCauses({
        {"ZLFILESIZE", [&] {
             // The size comes back at the Currency scale, so 3 bytes are 30000.
             auto [r, e] = withLastError([&] { return fileSize(file.c_str()); });
             EXPECT_EQ(r, 3 * 10000);
             return e;
         }, 0},
        {"ZLFILESIZE of a missing file", [&] {
             // -1 at the Currency scale. The last error gives the reason: ERROR_FILE_NOT_FOUND for
             // a missing name, ERROR_ACCESS_DENIED for a folder.
             auto [r, e] = withLastError([&] { return fileSize(missing.c_str()); });
             EXPECT_EQ(r, -1 * 10000);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLFILESIZE of a folder", [&] { return withLastError([&] { return fileSize(sub.c_str()); }).second; }, ERROR_ACCESS_DENIED},
        {"ZLFILEVERSION", [&] {
             // A text file has no version resource, yet this is no failure: the result still holds
             // text, and the last error must be 0.
             auto [r, e] = withLastError([&] { return fileVersion(file.c_str()); });
             EXPECT_FALSE(take(r).empty());
             return e;
         }, 0},
        {"ZLFILEVERSION of a missing file", [&] {
             // Only a file that is not there gives an empty text, and then the cause is set.
             auto [r, e] = withLastError([&] { return fileVersion(missing.c_str()); });
             EXPECT_EQ(take(r), "");
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLFILEISNEWER of texts", [&] { return withLastError([&] { return isNewer("2.1", "2.0", 1); }).second; }, 0},
        {"ZLFILEISNEWER of files", [&] { return withLastError([&] { return isNewer(file.c_str(), file.c_str(), 0); }).second; }, 0},
        {"ZLFILEISNEWER of a missing file", [&] { return withLastError([&] { return isNewer(missing.c_str(), file.c_str(), 0); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLCRC32", [&] { return withLastError([&] { return crc(text.ref()); }).second; }, 0},
        {"ZLFILECRC32", [&] {
             // 0 is the result of a failed call, so a checksum that was really computed has to
             // differ from it here; for "abc" it does.
             auto [r, e] = withLastError([&] { return fileCrc(file.c_str()); });
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLFILECRC32 of a missing file", [&] {
             // The number 0 alone could pass for a checksum; ERROR_FILE_NOT_FOUND shows that
             // nothing was read. An empty name, in the last row, ends with the same error.
             auto [r, e] = withLastError([&] { return fileCrc(missing.c_str()); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLFILECRC32 of no name", [&] { return withLastError([&] { return fileCrc(""); }).second; }, ERROR_FILE_NOT_FOUND},
    });
}
