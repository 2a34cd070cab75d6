// Processor identification: the CPUID readings, the clock measured over a wait
// of the tick count, and one raw CPUID request for the caller. The record itself is
// filled by cpuinfo.cpp.
#include <windows.h>
#include <cpuid.h>
#include <x86intrin.h>

#include <cstdint>
#include <cstring>

#include "frame/owned.hpp"
#include "frame/vb.hpp"
#include "sysinfo/cpuinfo.hpp"

namespace {

namespace zs = zl::sysinfo;

// CPUID exists when the ID flag (EFLAGS bit 21) can be flipped. EFLAGS is put
// back as it was afterwards. Every x86-64 processor has it.
bool hasCpuid() {
#if defined(__x86_64__)
    return true;
#else
    std::uint32_t before, after;
    __asm__ __volatile__(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %1\n\t"
        "pushl %1\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %1\n\t"
        "popfl"
        : "=&r"(before), "=&r"(after)
        :
        : "cc", "memory");
    return ((before ^ after) & 0x200000) != 0;
#endif
}

zs::Registers cpuid(std::uint32_t leaf) {
    zs::Registers r;
    __cpuid_count(leaf, 0, r.eax, r.ebx, r.ecx, r.edx);
    return r;
}

// Time-stamp cycles over a wait of 100 ticks of GetTickCount (about 100 ms), at
// real-time priority so the window is not stretched by other work. The wait is
// timed with the performance counter: the tick count moves in coarse steps, and
// taking its 100 ticks for 100 ms put the speed several percent off. MHz, 0 when
// the tick count, the counter or the priority cannot be had.
std::int32_t measureSpeedMHz() {
    HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
    if (!kernel) return 0;
    auto tickCount = reinterpret_cast<DWORD(WINAPI*)()>(reinterpret_cast<void*>(GetProcAddress(kernel, "GetTickCount")));
    if (!tickCount) return 0;
    LARGE_INTEGER frequency;
    if (!QueryPerformanceFrequency(&frequency) || frequency.QuadPart <= 0) return 0;
    HANDLE self = GetCurrentProcess();
    const DWORD previous = GetPriorityClass(self);
    if (previous == 0) return 0;
    if (!SetPriorityClass(self, REALTIME_PRIORITY_CLASS)) return 0;
    std::uint64_t cycles = 0, counts = 0;
    {
        // The priority class comes back however the measurement ends.
        const auto restore = zl::onExit([&] { SetPriorityClass(self, previous); });
        const DWORD last = tickCount();
        DWORD start;
        while ((start = tickCount()) == last) {
        }
        LARGE_INTEGER t0, t1;
        QueryPerformanceCounter(&t0);
        const std::uint64_t first = __rdtsc();
        // Unsigned difference: a tick count that wraps meanwhile still ends the wait.
        while (tickCount() - start < 100) {
        }
        cycles = __rdtsc() - first;
        QueryPerformanceCounter(&t1);
        counts = static_cast<std::uint64_t>(t1.QuadPart - t0.QuadPart);
    }
    vb::fpuReset();
    if (counts == 0) return 0;
    // Cycles per microsecond, the remainder dropped.
    const long double mhz = static_cast<long double>(cycles) * static_cast<long double>(frequency.QuadPart) /
                            (static_cast<long double>(counts) * 1e6L);
    return static_cast<std::int32_t>(mhz);
}

}  // namespace

ZL_EXPORT void __stdcall ZLGETCPUINFO(zs::CpuInfo* info) {
    vb::guard([&] {
        if (!info) return vb::refused();
        info->CpuidOK = 1;
        if (!hasCpuid()) {
            info->CpuidOK = 0;
            return vb::because(ERROR_NOT_SUPPORTED);
        }
        zs::CpuidReadings r;
        r.leaf0 = cpuid(0);
        r.leaf1 = cpuid(1);
        const std::int32_t speed = measureSpeedMHz();
        r.leaf2 = cpuid(2);
        r.leaf3 = cpuid(3);
        for (std::uint32_t i = 0; i < 3; ++i) r.brand[i] = cpuid(0x80000002u + i);
        zs::CpuInfo filled;
        std::memcpy(&filled, info, sizeof filled);
        zs::describe(filled, r, speed);
        std::memcpy(info, &filled, sizeof filled);
    });
}

ZL_EXPORT void __stdcall ZLSETCPUINFO(zs::CpuRegisters* regs, vb::Long leaf) {
    vb::guard([&] {
        if (!regs) return vb::refused();
        if (!hasCpuid()) {
            *regs = zs::CpuRegisters{};
            return vb::because(ERROR_NOT_SUPPORTED);
        }
        const zs::Registers r = cpuid(static_cast<std::uint32_t>(leaf));
        zs::CpuRegisters out{};
        out.EAX = static_cast<std::int32_t>(r.eax);
        out.EBX = static_cast<std::int32_t>(r.ebx);
        out.ECX = static_cast<std::int32_t>(r.ecx);
        out.EDX = static_cast<std::int32_t>(r.edx);
        *regs = out;  // the four spares are written as 0
    });
}
