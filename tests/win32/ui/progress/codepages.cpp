// Copies of files named in the code page's own script (made with wide-character
// calls), given to the library in the code page's bytes (the CTest entries
// win32-ui-progress-cp932 and so on run this program under each code page).
#include <gtest/gtest.h>

#include <string>

#include "codepage.hpp"
#include "vbcall.hpp"
#include "wholefile.hpp"

using namespace vbt;

namespace {

// A folder of this process's own: the copies' files written beside their targets
// must not show in the shared temp folder that the bar tests look at.
std::wstring tempFolder() {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring own = std::wstring(dir) + L"zlcp-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(own.c_str(), nullptr);
    return own;
}

std::wstring tempW(const std::wstring& name) { return tempFolder() + L"\\" + name; }

}  // namespace

TEST(CodePageCopies, NamedInTheScriptWithABarAndOnAThread) {
    if (!cpt::unixHoldsNames()) GTEST_SKIP() << "Wine's Unix locale cannot hold names in this script";
    const std::wstring s = cpt::script();
    const std::wstring src = tempW(s + L".bin"), dst = tempW(s + L" copy.bin"), dst2 = tempW(s + L" async.bin");
    std::string bytes;
    for (int i = 0; i < 40000; ++i) bytes += static_cast<char>(i * 7 + (i >> 8));
    ASSERT_TRUE(writeFile(src, bytes));

    auto copy = fn<int(ProgressDef*, const char*, const char*, const char*)>("ZLCOPYFILEPROGRESSBAR");
    ProgressDef def{0, 10, 10, 150, 12, 7, 0, RGB(0, 128, 0), RGB(255, 255, 255)};
    const std::string caption = cpt::bytes(s);
    EXPECT_EQ(copy(&def, cpt::bytes(src).c_str(), cpt::bytes(dst).c_str(), caption.c_str()), 0);
    EXPECT_TRUE(readFile(dst) == bytes);

    auto async = fn<LongPtr(const char*, const char*)>("ZLFILECOPYASYNC");
    auto action = fn<int()>("ZLGETUSERACTION");
    LongPtr h = async(cpt::bytes(dst2).c_str(), cpt::bytes(src).c_str());
    ASSERT_TRUE(h);
    WaitForSingleObject(at(h), 10000);
    CloseHandle(at(h));
    EXPECT_EQ(action(), 1);
    EXPECT_TRUE(readFile(dst2) == bytes);
    removeTree(tempFolder());
}
