// The processor record and how it is filled from CPUID readings. The readings
// are taken by the Windows side (cpu_win.cpp); everything here is plain data, so
// the model table can be tried for processors this machine is not.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zl::sysinfo {

#pragma pack(push, 1)
// The caller's CpuInfo Type: text fields are fixed-length and padded with spaces.
struct CpuInfo {
    char Vendor[12];
    std::int32_t SpeedMHz;
    std::int32_t Features;
    std::int32_t HasMMX;
    std::int32_t FeatureBit31;
    std::int32_t HasFPU;
    std::int32_t HasSerial;
    std::int32_t CpuType;
    std::int32_t Model;
    std::int32_t ExtSignature;
    std::int32_t Family;
    std::int32_t ExtFamily;
    std::int32_t Stepping;
    std::int32_t CpuidOK;
    std::int32_t BrandIndex;
    char Serial[29];
    char ModelName[48];
};

// The register record of ZLSETCPUINFO: EAX, EBX, ECX, EDX, then four spares.
struct CpuRegisters {
    std::int32_t EAX, EBX, ECX, EDX;
    std::int32_t Spare[4];
};
#pragma pack(pop)

static_assert(sizeof(CpuInfo) == 145);
static_assert(offsetof(CpuInfo, SpeedMHz) == 12 && offsetof(CpuInfo, Features) == 16);
static_assert(offsetof(CpuInfo, HasMMX) == 20 && offsetof(CpuInfo, FeatureBit31) == 24);
static_assert(offsetof(CpuInfo, HasFPU) == 28 && offsetof(CpuInfo, HasSerial) == 32);
static_assert(offsetof(CpuInfo, CpuType) == 36 && offsetof(CpuInfo, Model) == 40);
static_assert(offsetof(CpuInfo, ExtSignature) == 44 && offsetof(CpuInfo, Family) == 48);
static_assert(offsetof(CpuInfo, ExtFamily) == 52 && offsetof(CpuInfo, Stepping) == 56);
static_assert(offsetof(CpuInfo, CpuidOK) == 60 && offsetof(CpuInfo, BrandIndex) == 64);
static_assert(offsetof(CpuInfo, Serial) == 68 && offsetof(CpuInfo, ModelName) == 97);
static_assert(sizeof(CpuRegisters) == 32);

struct Registers {
    std::uint32_t eax = 0, ebx = 0, ecx = 0, edx = 0;
};

// What the record is made of: CPUID leaves 0, 1, 2 and 3 and the three brand
// string leaves 0x80000002 to 0x80000004.
struct CpuidReadings {
    Registers leaf0, leaf1, leaf2, leaf3;
    Registers brand[3];
};

// The model name of the table, or "" when no row applies. `brand` is the
// processor's own name (brandString), used by the rows that defer to it.
std::string modelName(std::string_view vendor, std::int32_t family, std::int32_t model, std::int32_t cpuType,
                      std::int32_t extFamily, std::uint8_t descriptor, std::string_view brand);

// The 48 brand bytes with the zero bytes at both ends removed (spaces stay).
std::string brandString(const Registers (&brand)[3]);

// high(A)-low(A)-high(D)-low(D)-high(C)-low(C), four upper-case hex digits each.
std::string serialText(std::uint32_t a, std::uint32_t c, std::uint32_t d);

// Copies text into a fixed field: cut to its width, padded with spaces.
void putField(char* field, std::size_t width, std::string_view text);

// Fills every field but CpuidOK from the readings and the measured speed.
void describe(CpuInfo& info, const CpuidReadings& r, std::int32_t speedMHz);

}  // namespace zl::sysinfo
