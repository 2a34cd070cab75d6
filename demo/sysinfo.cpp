/*
 * Prints what the library reports about Windows, the registry, installed programs, memory and the
 * processor. The queries do not depend on each other. Small helpers make the raw results readable:
 * one names a missing registry value, the other cuts the padding from fixed-width text.
 */
#include "tour.hpp"

#include <cstdint>
#include <cstring>
#include <string>

namespace {

#pragma pack(push, 1)
// The library writes through a pointer to this layout, so order, widths and packing must match: 12
// bytes of text, 14 Longs, then 29 and 48 bytes of text, 145 in all with no padding.
struct CpuInfo {  // the VB Type CpuInfo
    char Vendor[12];
    std::int32_t SpeedMHz, Features, HasMMX, FeatureBit31, HasFPU, HasSerial, CpuType, Model, ExtSignature, Family,
        ExtFamily, Stepping, CpuidOK, BrandIndex;
    char Serial[29];
    char ModelName[48];
};
#pragma pack(pop)

// A registry result as the tour shows it: the missing mark named as such.
std::string shown(const std::string& value) { return value == std::string(1, '\0') ? "(missing)" : "\"" + value + "\""; }

// The fields have no closing zero, so the width has to be given: a 12-letter vendor name fills its
// field completely. A field of spaces becomes empty.
std::string trimmed(const char* field, std::size_t width) {
    std::string s(field, width);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

TOUR_STEP(sysinfo, 90) {
    using vbt::fn;
    using vbt::take;
    // The Long is negative, so a 64-bit LongPtr gets its upper half filled with ones, the form in
    // which Windows defines HKEY_LOCAL_MACHINE.
    const vbt::LongPtr HKLM = static_cast<long>(0x80000002u);  // a Long constant, widened as VBA 7 does
    tour::say("ZLOSVERSIONSTR() = \"%s\", ZLISPLATFORM(8) = %ld", take(fn<BSTR()>("ZLOSVERSIONSTR")()).c_str(),
              fn<long(long)>("ZLISPLATFORM")(8));
    tour::say("ZLGETWINDOWSDIR() = %s", take(fn<BSTR()>("ZLGETWINDOWSDIR")()).c_str());
    tour::say("ZLGETSYSTEMDIR() = %s", take(fn<BSTR()>("ZLGETSYSTEMDIR")()).c_str());
    tour::say("ZLGETCOMMONFILESDIR() = %s", take(fn<BSTR()>("ZLGETCOMMONFILESDIR")()).c_str());
    tour::say("ZLGETAPPDATADIR() = %s", take(fn<BSTR()>("ZLGETAPPDATADIR")()).c_str());
    auto reg = fn<BSTR(vbt::LongPtr, const char*, const char*)>("ZLGETREGVALUESTR");
    tour::say("ZLGETREGVALUESTR(HKLM, \"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\", \"ProductName\") = %s",
              shown(take(reg(HKLM, "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", "ProductName"))).c_str());
    // A missing value comes back as a single zero character, which shown tells apart from an empty
    // text.
    tour::say("ZLGETREGVALUESTR(HKLM, \"SOFTWARE\\NoSuchKey\", \"x\") = %s",
              shown(take(reg(HKLM, "SOFTWARE\\NoSuchKey", "x"))).c_str());
    tour::say("ZLOFFICEPATH(9) = %s, ZLACCESSINSTALLED(9) = %ld",
              shown(take(fn<BSTR(long)>("ZLOFFICEPATH")(9))).c_str(), fn<long(long)>("ZLACCESSINSTALLED")(9));
    vbt::VbString fso("Scripting.FileSystemObject"), none("Zorlit.NoSuchClass");
    auto isCom = fn<long(BSTR*)>("ZLISCOMINTERFACE");
    tour::say("ZLISCOMINTERFACE(\"Scripting.FileSystemObject\") = %ld, (\"Zorlit.NoSuchClass\") = %ld",
              isCom(fso.ref()), isCom(none.ref()));
    auto freeMem = fn<std::int64_t(long)>("ZLFREEMEM");
    // The first division undoes the Currency scale, the second turns bytes into MB: 1 GB arrives
    // as 10737418240000 and prints as 1024.
    tour::say("ZLFREEMEM: load %lld %%, physical %lld of %lld MB free", freeMem(1) / 10000,
              freeMem(3) / 10000 / 1048576, freeMem(2) / 10000 / 1048576);

    const DWORD started = GetTickCount();
    vbt::VbString command("cmd.exe /c exit 0");
    fn<void(BSTR, unsigned char)>("ZLSHELL")(command.b, SW_HIDE);
    // The unsigned subtraction stays right even if the tick counter wraps to 0 in between.
    tour::say("ZLSHELL(\"cmd.exe /c exit 0\", SW_HIDE) returned after the program ended (%lu ms)",
              GetTickCount() - started);

    CpuInfo cpu;
    // Blanks the text fields as VB does with fixed-length strings, so one the library leaves alone
    // trims to nothing. The Longs hold &H20202020 until the call sets them.
    std::memset(&cpu, ' ', sizeof cpu);
    fn<void(CpuInfo*)>("ZLGETCPUINFO")(&cpu);
    tour::say("ZLGETCPUINFO: %s, family %d model %d stepping %d (extended family %d), about %d MHz",
              trimmed(cpu.Vendor, 12).c_str(), cpu.Family, cpu.Model, cpu.Stepping, cpu.ExtFamily, cpu.SpeedMHz);
    const std::string name = trimmed(cpu.ModelName, 48);
    tour::say("  model name \"%s\", MMX %d, FPU %d, serial %s", name.empty() ? "(no row)" : name.c_str(), cpu.HasMMX,
              cpu.HasFPU, trimmed(cpu.Serial, 29).c_str());
    std::int32_t regs[8] = {};
    fn<void(std::int32_t*, long)>("ZLSETCPUINFO")(regs, static_cast<long>(0x80000000u));
    // CPUID returns the highest extended leaf in its first register. The unsigned cast fits the
    // format, as the high bit would make the Long negative.
    tour::say("ZLSETCPUINFO(regs, &H80000000): highest extended leaf &H%08lX", static_cast<unsigned long>(regs[0]));
}
