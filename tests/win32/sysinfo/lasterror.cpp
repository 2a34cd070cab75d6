// Err.LastDllError after the system-information functions: the registry's own
// error for a key or value that is not there (or does not fit), the failed
// start of a program, 87 for an item out of range; 0 for the answers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

#pragma pack(push, 1)
struct CpuInfo {
    char Vendor[12];
    int32_t SpeedMHz, Features, HasMMX, FeatureBit31, HasFPU, HasSerial, CpuType, Model, ExtSignature, Family,
        ExtFamily, Stepping, CpuidOK, BrandIndex;
    char Serial[29];
    char ModelName[48];
};
#pragma pack(pop)
static_assert(sizeof(CpuInfo) == 145);

struct Regs {
    unsigned a, b, c, d, spare[4];
};

}  // namespace

TEST(LastError, SystemFacts) {
    auto isPlatform = fn<int(int)>("ZLISPLATFORM");
    auto osVersion = fn<BSTR()>("ZLOSVERSIONSTR");
    auto windowsDir = fn<BSTR()>("ZLGETWINDOWSDIR");
    auto systemDir = fn<BSTR()>("ZLGETSYSTEMDIR");
    auto commonDir = fn<BSTR()>("ZLGETCOMMONFILESDIR");
    auto appDataDir = fn<BSTR()>("ZLGETAPPDATADIR");
    auto officePath = fn<BSTR(int)>("ZLOFFICEPATH");
    auto accessInstalled = fn<int(int)>("ZLACCESSINSTALLED");
    auto regValue = fn<BSTR(LongPtr, const char*, const char*)>("ZLGETREGVALUESTR");
    auto isCom = fn<LONG(BSTR*)>("ZLISCOMINTERFACE");
    auto freeMem = fn<std::int64_t(LONG)>("ZLFREEMEM");
    auto shell = fn<void(BSTR, unsigned char)>("ZLSHELL");
    auto cpuInfo = fn<void(CpuInfo*)>("ZLGETCPUINFO");
    auto setCpuInfo = fn<void(Regs*, int)>("ZLSETCPUINFO");
    const LongPtr hkcu = static_cast<LongPtr>(static_cast<std::int32_t>(0x80000001));
    auto textOf = [](auto call) {
        auto [r, e] = withLastError(call);
        EXPECT_FALSE(take(r).empty());
        return e;
    };
    VbString known("Scripting.FileSystemObject"), unknown("Zorlit.NoSuchClass");
    VbString badProgram("C:\\no\\such\\program.exe"), goodProgram("cmd.exe /c exit");
    CpuInfo cpu{};
    Regs regs{};
    expectCauses({
        {"ZLISPLATFORM: yes or no is the answer", [&] { return withLastError([&] { return isPlatform(99); }).second; }, 0},
        {"ZLOSVERSIONSTR", [&] { return textOf([&] { return osVersion(); }); }, 0},
        {"ZLGETWINDOWSDIR", [&] { return textOf([&] { return windowsDir(); }); }, 0},
        {"ZLGETSYSTEMDIR", [&] { return textOf([&] { return systemDir(); }); }, 0},
        {"ZLGETCOMMONFILESDIR", [&] { return textOf([&] { return commonDir(); }); }, 0},
        {"ZLGETAPPDATADIR", [&] { return textOf([&] { return appDataDir(); }); }, 0},
        {"ZLOFFICEPATH", [&] {
             auto [r, e] = withLastError([&] { return officePath(10); });
             EXPECT_EQ(take(r), "C:\\OfficeXP\\Office10\\");
             return e;
         }, 0},
        {"ZLOFFICEPATH of a version not installed", [&] {
             auto [r, e] = withLastError([&] { return officePath(77); });
             SysFreeString(r);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLACCESSINSTALLED", [&] { return withLastError([&] { return accessInstalled(9); }).second; }, 0},
        {"ZLACCESSINSTALLED of a version not installed: no is the answer", [&] {
             auto [r, e] = withLastError([&] { return accessInstalled(11); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLGETREGVALUESTR", [&] {
             auto [r, e] = withLastError([&] { return regValue(hkcu, "Software\\ZorlitTest\\Values", "Text"); });
             EXPECT_EQ(take(r), "Zorlit registry text");
             return e;
         }, 0},
        {"ZLGETREGVALUESTR of a missing key", [&] {
             auto [r, e] = withLastError([&] { return regValue(hkcu, "Software\\ZorlitTest\\NoSuchKey", "Text"); });
             SysFreeString(r);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLGETREGVALUESTR of a missing value", [&] {
             auto [r, e] = withLastError([&] { return regValue(hkcu, "Software\\ZorlitTest\\Values", "NoSuchValue"); });
             SysFreeString(r);
             return e;
         }, ERROR_FILE_NOT_FOUND},
        {"ZLGETREGVALUESTR of a value too long for the buffer", [&] {
             auto [r, e] = withLastError([&] { return regValue(hkcu, "Software\\ZorlitTest\\Values", "TooLong"); });
             SysFreeString(r);
             return e;
         }, ERROR_MORE_DATA},
        {"ZLISCOMINTERFACE", [&] { return withLastError([&] { return isCom(known.ref()); }).second; }, 0},
        {"ZLISCOMINTERFACE of an unknown class: no is the answer", [&] { return withLastError([&] { return isCom(unknown.ref()); }).second; }, 0},
        {"ZLFREEMEM", [&] { return withLastError([&] { return freeMem(2); }).second; }, 0},
        {"ZLFREEMEM of item 8", [&] {
             auto [r, e] = withLastError([&] { return freeMem(8); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLSHELL", [&] { return lastErrorOf([&] { shell(goodProgram.b, SW_HIDE); }); }, 0},
        {"ZLSHELL of a program that does not exist", [&] { return lastErrorOf([&] { shell(badProgram.b, SW_HIDE); }); }, ERROR_FILE_NOT_FOUND},
        {"ZLGETCPUINFO", [&] { return lastErrorOf([&] { cpuInfo(&cpu); }); }, 0},
        {"ZLSETCPUINFO", [&] { return lastErrorOf([&] { setCpuInfo(&regs, 0); }); }, 0},
    });
}
