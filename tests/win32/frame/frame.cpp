#include <gtest/gtest.h>
#include <xmmintrin.h>

#include <string>

#include "vbcall.hpp"

using namespace vbt;

TEST(Frame, VersionText) {
    auto ZLVERSION = fn<BSTR()>("ZLVERSION");
    BSTR v = ZLVERSION();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(SysStringByteLen(v), 35u);
    EXPECT_EQ(take(v), "Zorlit.DLL Version 2.1.01 Build 190");
}

// The DLL's entry point (the runtime's start-up, which hands every reason to DllMain).
TEST(Frame, EntryPointAnswersTheFourReasonsOnly) {
    auto base = reinterpret_cast<unsigned char*>(dll());
    auto dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto nt = reinterpret_cast<IMAGE_NT_HEADERS32*>(base + dos->e_lfanew);
    using Entry = BOOL(WINAPI*)(HINSTANCE, DWORD, LPVOID);
    auto entry = reinterpret_cast<Entry>(base + nt->OptionalHeader.AddressOfEntryPoint);
    EXPECT_TRUE(entry(dll(), DLL_THREAD_ATTACH, nullptr));
    EXPECT_TRUE(entry(dll(), DLL_THREAD_DETACH, nullptr));
    EXPECT_FALSE(entry(dll(), 4, nullptr));
    EXPECT_FALSE(entry(dll(), 100, nullptr));
}

TEST(Frame, VersionResource) {
    char path[MAX_PATH];
    GetModuleFileNameA(dll(), path, MAX_PATH);
    DWORD dummy = 0, size = GetFileVersionInfoSizeA(path, &dummy);
    ASSERT_GT(size, 0u);
    std::string block(size, '\0');
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, block.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT len = 0;
    ASSERT_TRUE(VerQueryValueA(block.data(), "\\", reinterpret_cast<void**>(&fixed), &len));
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00020001u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwProductVersionMS, 0x00020001u);
    EXPECT_EQ(fixed->dwProductVersionLS, 0x00000003u);
    EXPECT_EQ(fixed->dwFileOS, static_cast<DWORD>(VOS__WINDOWS32));
    struct {
        const char* key;
        const char* value;
    } strings[] = {{"FileVersion", "2.1"},       {"ProductVersion", "2.1"},        {"InternalName", "Zorlit"},
                   {"OriginalFilename", kDll}, {"ProductName", "Zorlit"}};
    for (auto& s : strings) {
        char* v = nullptr;
        std::string q = std::string("\\StringFileInfo\\040904E4\\") + s.key;
        ASSERT_TRUE(VerQueryValueA(block.data(), q.c_str(), reinterpret_cast<void**>(&v), &len)) << s.key;
        EXPECT_STREQ(v, s.value) << s.key;
    }
}

// String results: empty is a null BSTR; ByRef strings are read whole, ByVal up to a zero byte.
TEST(Frame, StringConventions) {
    auto bins = fn<BSTR(int)>("ZLBINS");
    BSTR b = bins(0);
    EXPECT_EQ(SysStringByteLen(b), 32u);
    SysFreeString(b);
    auto peeks = fn<BSTR(LongPtr*, int)>("ZLPEEKS");
    LongPtr a = 0;
    EXPECT_EQ(peeks(&a, 0), nullptr);
    auto rotate = fn<void(BSTR*, int*, unsigned char)>("ZLROTATE");
    VbString withZero(std::string("LEFT\0X", 6));  // ByRef: all 6 bytes count, so no match
    int v = 1;
    rotate(withZero.ref(), &v, 1);
    EXPECT_EQ(v, 1);
    VbString null;
    rotate(null.ref(), &v, 1);
    EXPECT_EQ(v, 1);
}

namespace {
// Bit 6 of the control word is reserved: the processor reads it back as 1.
unsigned short controlWord() {
    unsigned short cw = 0;
    __asm__ __volatile__("fnstcw %0" : "=m"(cw));
    return cw & ~0x40;
}
void setControlWord(unsigned short cw) { __asm__ __volatile__("fldcw %0" : : "m"(cw)); }
}  // namespace

#if !defined(_WIN64)
// Extended precision, round to nearest, exceptions masked: set when the library is
// loaded and again after the Windows calls of an export.
TEST(Frame, FloatingPointControlWordAtLoadAndAfterWindowsCalls) {
    const unsigned short original = controlWord();
    char path[MAX_PATH], dir[MAX_PATH];
    GetModuleFileNameA(dll(), path, MAX_PATH);
    GetTempPathA(MAX_PATH, dir);
    const std::string copy = std::string(dir) + "ZorlitFpuCopy.dll";  // a second copy, so its attach runs here
    ASSERT_TRUE(CopyFileA(path, copy.c_str(), FALSE));
    setControlWord(0x027F);  // double precision, as a VB program may run
    HMODULE second = LoadLibraryA(copy.c_str());
    const unsigned short atLoad = controlWord();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(atLoad, 0x133F);
    FreeLibrary(second);
    DeleteFileA(copy.c_str());

    setControlWord(0x027F);
    fn<void(LongPtr, int, int)>("ZLMOVEWINDOW")(0, 1, 1);
    EXPECT_EQ(controlWord(), 0x133F);
    setControlWord(original);
}
#else
namespace {
unsigned mxcsr() { return _mm_getcsr(); }
}  // namespace

// The x87 rule belongs to the 32-bit build: the 64-bit DLL leaves the caller's
// floating-point state (SSE and x87 alike) as it found it, at load and after calls.
TEST(Frame, FloatingPointStateLeftAloneIn64Bits) {
    setControlWord(0x027F);  // the x64 default: double precision
    const unsigned short cw = controlWord();
    const unsigned csr = mxcsr();
    char path[MAX_PATH], dir[MAX_PATH];
    GetModuleFileNameA(dll(), path, MAX_PATH);
    GetTempPathA(MAX_PATH, dir);
    const std::string copy = std::string(dir) + "ZorlitFpuCopy64.dll";  // a second copy, so its attach runs here
    ASSERT_TRUE(CopyFileA(path, copy.c_str(), FALSE));
    HMODULE second = LoadLibraryA(copy.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(controlWord(), cw);
    EXPECT_EQ(mxcsr(), csr);
    FreeLibrary(second);
    DeleteFileA(copy.c_str());
    fn<void(LongPtr, int, int)>("ZLMOVEWINDOW")(0, 1, 1);
    take(fn<BSTR(int)>("ZLBINS")(5));
    EXPECT_EQ(controlWord(), cw);
    EXPECT_EQ(mxcsr(), csr);
}
#endif
