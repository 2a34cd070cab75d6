// The examples of the system-information reference page, call for call.
#include <gtest/gtest.h>

#include <cpuid.h>

#include <cstring>
#include <string>

#include "example.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto isPlatform() { return fn<int32_t(int32_t)>("ZLISPLATFORM"); }
auto osVersion() { return fn<BSTR()>("ZLOSVERSIONSTR"); }
auto regValue() { return vfn<BSTR(LongPtr, const char*, const char*)>("ZLGETREGVALUESTR"); }
auto fileExists() { return vfn<int32_t(const char*)>("ZLFILEEXISTS"); }

// &H80000001 and &H80000002 as VBA widens the Long constants to LongPtr.
const LongPtr kCurrentUser = static_cast<int32_t>(0x80000001);
const LongPtr kLocalMachine = static_cast<int32_t>(0x80000002);

std::string env(const char* name) {
    char buf[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA(name, buf, sizeof buf);
    return std::string(buf, n < sizeof buf ? n : 0);
}

#pragma pack(push, 1)
struct CpuInfo {
    char Vendor[12];
    int32_t SpeedMHz, Features, HasMMX, FeatureBit31, HasFPU, HasSerial, CpuType, Model, ExtSignature, Family,
        ExtFamily, Stepping, CpuidOK, BrandIndex;
    char Serial[29];
    char ModelName[48];
};
struct CpuRegisters {
    int32_t EAX, EBX, ECX, EDX, Spare1, Spare2, Spare3, Spare4;
};
#pragma pack(pop)

}  // namespace

TEST(Example, ZLISPLATFORM) {
    const bool nt5 = isPlatform()(7) || isPlatform()(8);
    EXPECT_TRUE(nt5);
    const std::string v = take(osVersion()());
    EXPECT_TRUE(v == "Windows XP" || v == "Windows 2000") << v;
    EXPECT_EQ(isPlatform()(2), 0);
    EXPECT_EQ(isPlatform()(99), -1);
}

TEST(Example, ZLOSVERSIONSTR) {
    OSVERSIONINFOA os{};
    os.dwOSVersionInfoSize = sizeof os;
    GetVersionExA(&os);
    const std::string v = take(osVersion()());
    EXPECT_EQ(v, os.dwMinorVersion == 0 ? "Windows 2000" : "Windows XP");
}

TEST(Example, ZLGETWINDOWSDIR) {
    char w[MAX_PATH];
    GetWindowsDirectoryA(w, MAX_PATH);
    const std::string d = take(fn<BSTR()>("ZLGETWINDOWSDIR")());
    EXPECT_EQ(d, std::string(w) + "\\");
    EXPECT_EQ(d.back(), '\\');
}

TEST(Example, ZLGETSYSTEMDIR) {
    const std::string d = take(fn<BSTR()>("ZLGETSYSTEMDIR")());
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back(), '\\');
    EXPECT_EQ(fileExists()((d + "kernel32.dll").c_str()), -1);
}

TEST(Example, ZLGETCOMMONFILESDIR) {
    const std::string c = take(fn<BSTR()>("ZLGETCOMMONFILESDIR")());
    ASSERT_FALSE(c.empty());
    EXPECT_EQ(c.back(), '\\');
}

TEST(Example, ZLGETAPPDATADIR) {
    const std::string a = take(fn<BSTR()>("ZLGETAPPDATADIR")());
    EXPECT_EQ(a, env("APPDATA"));
    const std::string ini = a + "\\zl-example.ini";
    DeleteFileA(ini.c_str());
    EXPECT_TRUE(writeFile(ini, "[settings]\r\n"));
    DeleteFileA(ini.c_str());
}

TEST(Example, ZLGETREGVALUESTR) {
    EXPECT_EQ(take(regValue()(kCurrentUser, "Software\\Zorlit-Example\\None", "LastFile")), std::string(1, '\0'));
    const std::string v =
        take(regValue()(kLocalMachine, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", " ProgramFilesDir "));
    EXPECT_EQ(v.substr(0, 3), "C:\\") << v;
    EXPECT_NE(v.find("Program Files"), std::string::npos) << v;
}

TEST(Example, ZLOFFICEPATH) {
    // The test prefix holds an Office 2000 whose InstallRoot names its folder in OfficeBin.
    const std::string office = take(fn<BSTR(int32_t)>("ZLOFFICEPATH")(9));
    EXPECT_EQ(office, "C:\\Office2000\\Office\\");
}

TEST(Example, ZLACCESSINSTALLED) {
    auto accessInstalled = fn<int32_t(int32_t)>("ZLACCESSINSTALLED");
    EXPECT_EQ(accessInstalled(9), 1);  // the test prefix has the Access 2000 key
    EXPECT_EQ(accessInstalled(-9), 0);
}

TEST(Example, ZLISCOMINTERFACE) {
    auto isCom = fn<int32_t(BSTR*)>("ZLISCOMINTERFACE");
    VbString p("Scripting.FileSystemObject");
    ASSERT_EQ(isCom(p.ref()), -1);
    // If ... Then Set fso = CreateObject(p)
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    CLSID clsid;
    ASSERT_EQ(CLSIDFromProgID(L"Scripting.FileSystemObject", &clsid), S_OK);
    IUnknown* fso = nullptr;
    EXPECT_EQ(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IUnknown, reinterpret_cast<void**>(&fso)),
              S_OK);
    if (fso) fso->Release();
    CoUninitialize();
    EXPECT_EQ(isCom(p.ref()), -1);
    p.set("Zorlit.NoSuchClass");
    EXPECT_EQ(isCom(p.ref()), 0);
}

TEST(Example, ZLFREEMEM) {
    auto freeMem = vfn<long long(int32_t)>("ZLFREEMEM");
    EXPECT_GT(freeMem(3), 0);
    EXPECT_EQ(freeMem(3) % 10000, 0);  // whole bytes
    EXPECT_LE(freeMem(1), 100 * 10000LL);
    EXPECT_EQ(freeMem(0), 0);
}

TEST(Example, ZLSHELL) {
    auto shell = vfn<void(const char*, uint8_t)>("ZLSHELL");
    const std::string f = tempFile("zl-shell.txt");
    if (fileExists()(f.c_str())) kill(f);
    shell(("cmd.exe /c echo done>\"" + f + "\"").c_str(), 0);
    EXPECT_EQ(fileExists()(f.c_str()), -1);
    EXPECT_EQ(readFile(f), "done\r\n");
    kill(f);
}

TEST(Example, ZLGETCPUINFO) {
    CpuInfo c;
    std::memset(&c, ' ', sizeof c);
    fn<void(CpuInfo*)>("ZLGETCPUINFO")(&c);
    EXPECT_EQ(c.CpuidOK, 1);
    unsigned a, b, cx, d;
    __cpuid(0, a, b, cx, d);
    char vendor[12];
    std::memcpy(vendor, &b, 4);
    std::memcpy(vendor + 4, &d, 4);
    std::memcpy(vendor + 8, &cx, 4);
    EXPECT_EQ(std::string(c.Vendor, 12), std::string(vendor, 12));
    EXPECT_GT(c.SpeedMHz, 0);
}

TEST(Example, ZLSETCPUINFO) {
    auto request = fn<void(CpuRegisters*, int32_t)>("ZLSETCPUINFO");
    CpuRegisters r;
    std::memset(&r, 0x5A, sizeof r);
    request(&r, static_cast<int32_t>(0x80000000u));
    EXPECT_EQ(static_cast<uint32_t>(r.EAX), __get_cpuid_max(0x80000000u, nullptr));
    EXPECT_GE(static_cast<uint32_t>(r.EAX), 0x80000000u);
    request(&r, 0);
    EXPECT_EQ(r.Spare1, 0);
}
