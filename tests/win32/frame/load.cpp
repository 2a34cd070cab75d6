#include <gtest/gtest.h>

#include <string>

#include "vbcall.hpp"

using namespace vbt;

// ZorlitLoad in Zorlit.bas rests on this: once a DLL is loaded by its full path
// from a folder that is not on the search path (a workbook's folder), a later load
// by its bare name - what every Declare does - finds the loaded one. The copy here
// has a name of its own, so that the test program's folder, where the DLL also
// lies, cannot answer the bare name.
TEST(Load, FullPathLoadAnswersALaterLoadByName) {
    char dllPath[MAX_PATH], temp[MAX_PATH];
    ASSERT_GT(GetModuleFileNameA(dll(), dllPath, MAX_PATH), 0u);
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string folder = std::string(temp) + "zorlit-load-" + std::to_string(GetCurrentProcessId());
    const std::string name = "ZorlitLoadProbe.DLL";
    const std::string copy = folder + "\\" + name;
    ASSERT_TRUE(CreateDirectoryA(folder.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CopyFileA(dllPath, copy.c_str(), FALSE));

    // Off the search path, the bare name finds nothing.
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(name.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));

    HMODULE byPath = LoadLibraryA(copy.c_str());
    ASSERT_NE(byPath, nullptr) << GetLastError();
    HMODULE byName = LoadLibraryA(name.c_str());
    EXPECT_EQ(byName, byPath);
    auto version = reinterpret_cast<BSTR(__stdcall*)()>(reinterpret_cast<void*>(GetProcAddress(byName, "ZLVERSION")));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(take(version()), "Zorlit.DLL Version 2.1.01 Build 190");

    if (byName) FreeLibrary(byName);
    FreeLibrary(byPath);
    EXPECT_TRUE(DeleteFileA(copy.c_str()));
    RemoveDirectoryA(folder.c_str());
}

// What ZorlitLoad reports for a folder without the DLL: LoadLibrary's error 126.
TEST(Load, MissingDllGivesModuleNotFound) {
    char temp[MAX_PATH];
    ASSERT_GT(GetTempPathA(MAX_PATH, temp), 0u);
    const std::string path = std::string(temp) + "no-such-folder-zorlit\\" + kDll;
    SetLastError(0);
    EXPECT_EQ(LoadLibraryA(path.c_str()), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
}
