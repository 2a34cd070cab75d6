// Err.LastDllError after the progress bars and the copies: 87 for a style out
// of range or a window that is no bar, the copy's failing file step by its
// Windows error, 0 after a call that did what was asked.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

// Runs the progress bar and copy calls in one table and compares the last error of each with the
// code in its row. The rows share state: the first makes the bar that later ones paint, move and
// delete, and the last stores the thread handle that the code after the table waits on. The files
// lie in the temp folder, whose path from GetTempPathA ends in a backslash, so a name can be added
// directly.
std::string temp(const char* name) {
    char dir[MAX_PATH];
    GetTempPathA(MAX_PATH, dir);
    return std::string(dir) + name;
}

}  // namespace

TEST(LastError, ProgressBarsAndCopies) {
    auto set = fn<LongPtr(LongPtr, int, int, int, int, int, BSTR*)>("ZLSETPROGRESSBAR");
    auto paint = fn<void(LongPtr, int, int, int, int)>("ZLPROGRESSBAR");
    auto move = fn<void(LongPtr, int, int)>("ZLMOVEPROGRESSBAR");
    auto del = fn<void(LongPtr)>("ZLDELPROGRESSBAR");
    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    auto async = fn<LongPtr(const char*, const char*)>("ZLFILECOPYASYNC");
    // The missing file is named but not created, which gives the row that copies from it its
    // ERROR_FILE_NOT_FOUND.
    const std::string src = temp("zl-lasterror-src.bin"), dst = temp("zl-lasterror-dst.bin"),
                      missing = temp("zl-lasterror-missing.bin"), dst2 = temp("zl-lasterror-dst2.bin");
    // The unnamed stream closes at the end of the statement, so all 40000 bytes are in the file
    // before a copy opens it.
    std::ofstream(src, std::ios::binary) << std::string(40000, 'z');
    HWND form = CreateWindowA("STATIC", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    // A live window of another class: the handle is valid, so the expected code is
    // ERROR_INVALID_PARAMETER, not the invalid handle error that moving window 0 gives.
    const LongPtr notABar = ptr(form);
    VbString title("Copying");
    ProgressDef def{0, 10, 10, 150, 12, 0, 0, 0, 0xFFFFFF};
    LongPtr bar = 0, thread = 0;
    expectCauses({
        {"ZLSETPROGRESSBAR", [&] {
             auto [r, e] = withLastError([&] { return set(0, 10, 10, 150, 12, 1, title.ref()); });
             bar = r;
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLSETPROGRESSBAR of style 8", [&] {
             // Only the style differs from the row above, 8 against 1, so the refusal comes from
             // the style.
             auto [r, e] = withLastError([&] { return set(0, 10, 10, 150, 12, 8, title.ref()); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLPROGRESSBAR", [&] { return lastErrorOf([&] { paint(bar, 0xFF, 0xFFFFFF, 50, 0); }); }, 0},
        {"ZLPROGRESSBAR of a window that is no bar", [&] { return lastErrorOf([&] { paint(notABar, 0xFF, 0xFFFFFF, 50, 0); }); }, ERROR_INVALID_PARAMETER},
        {"ZLMOVEPROGRESSBAR", [&] { return lastErrorOf([&] { move(bar, 20, 20); }); }, 0},
        {"ZLMOVEPROGRESSBAR of no window", [&] { return lastErrorOf([&] { move(0, 20, 20); }); }, ERROR_INVALID_WINDOW_HANDLE},
        {"ZLDELPROGRESSBAR", [&] { return lastErrorOf([&] { del(bar); }); }, 0},
        {"ZLDELPROGRESSBAR of a window that is no bar", [&] { return lastErrorOf([&] { del(notABar); }); }, ERROR_INVALID_PARAMETER},
        {"ZLCOPYFILEPROGRESSBAR", [&] { return withLastError([&] { return copy(&def, src.c_str(), dst.c_str(), "Copy"); }).second; }, 0},
        {"ZLCOPYFILEPROGRESSBAR of a missing file", [&] { return withLastError([&] { return copy(&def, missing.c_str(), dst.c_str(), "Copy"); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLCOPYFILEPROGRESSBAR to no name", [&] { return withLastError([&] { return copy(&def, src.c_str(), "", "Copy"); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFILECOPYASYNC", [&] {
             // The target comes first here and the source second, the reverse of
             // ZLCOPYFILEPROGRESSBAR.
             auto [r, e] = withLastError([&] { return async(dst2.c_str(), src.c_str()); });
             thread = r;
             EXPECT_NE(r, 0);
             return e;
         }, 0},
    });
    // The copy may still be using its files on its own thread, and DeleteFileA below would fail on
    // files held open. Closing the handle does not end the thread, so the wait comes first.
    WaitForSingleObject(at(thread), 10000);
    CloseHandle(at(thread));
    DestroyWindow(form);
    for (const std::string& p : {src, dst, dst2}) DeleteFileA(p.c_str());
}
