#include <gtest/gtest.h>

#include <cpuid.h>
#include <x86intrin.h>

#include <cstddef>
#include <cstring>
#include <string>

#include "vbcall.hpp"

using namespace vbt;

namespace {

#pragma pack(push, 1)
struct CpuInfo {  // as the VB Type lays it out
    char Vendor[12];
    int32_t SpeedMHz, Features, HasMMX, FeatureBit31, HasFPU, HasSerial, CpuType, Model, ExtSignature, Family,
        ExtFamily, Stepping, CpuidOK, BrandIndex;
    char Serial[29];
    char ModelName[48];
};
#pragma pack(pop)
static_assert(sizeof(CpuInfo) == 145 && offsetof(CpuInfo, Serial) == 68 && offsetof(CpuInfo, ModelName) == 97);

struct Regs {
    unsigned a, b, c, d;
};

Regs cpuid(unsigned leaf) {
    Regs r{};
    __cpuid_count(leaf, 0, r.a, r.b, r.c, r.d);
    return r;
}

std::string hex4(unsigned v) {
    char buf[8];
    std::snprintf(buf, sizeof buf, "%04X", v & 0xFFFF);
    return buf;
}

// The time-stamp counter's rate in MHz over about 500 ms of the performance counter.
double tscMHz() {
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    const unsigned long long c0 = __rdtsc();
    Sleep(500);
    const unsigned long long c1 = __rdtsc();
    QueryPerformanceCounter(&t1);
    const double seconds = double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart);
    return double(c1 - c0) / seconds / 1e6;
}

}  // namespace

// The record against what this test reads from the processor itself.
TEST(Cpu, RecordMatchesTheProcessor) {
    unsigned char after[4] = {0xA5, 0xA5, 0xA5, 0xA5};
    struct {
        CpuInfo info;
        unsigned char guard[4];
    } block;
    std::memset(&block.info, 0x01, sizeof block.info);
    std::memcpy(block.guard, after, 4);
    const DWORD priority = GetPriorityClass(GetCurrentProcess());
    fn<void(CpuInfo*)>("ZLGETCPUINFO")(&block.info);
    EXPECT_EQ(GetPriorityClass(GetCurrentProcess()), priority);  // restored after the measurement
    EXPECT_EQ(std::memcmp(block.guard, after, 4), 0);            // nothing written past the 145 bytes
    const CpuInfo& info = block.info;

    const Regs l0 = cpuid(0), l1 = cpuid(1), l3 = cpuid(3);
    char vendor[12];
    std::memcpy(vendor, &l0.b, 4);
    std::memcpy(vendor + 4, &l0.d, 4);
    std::memcpy(vendor + 8, &l0.c, 4);
    EXPECT_EQ(std::string(info.Vendor, 12), std::string(vendor, 12));
    EXPECT_EQ(info.CpuidOK, 1);
    EXPECT_EQ(info.Features, static_cast<int32_t>(l1.d));
    EXPECT_EQ(info.HasMMX, int32_t((l1.d >> 23) & 1));
    EXPECT_EQ(info.FeatureBit31, int32_t(l1.d >> 31));
    EXPECT_EQ(info.HasFPU, int32_t(l1.d & 1));
    EXPECT_EQ(info.HasSerial, int32_t((l1.d >> 18) & 1));
    EXPECT_EQ(info.CpuType, int32_t((l1.a >> 12) & 3));
    EXPECT_EQ(info.Model, int32_t((l1.a >> 4) & 15));
    EXPECT_EQ(info.ExtSignature, int32_t((l1.a >> 16) & 255));
    EXPECT_EQ(info.Family, int32_t((l1.a >> 8) & 15));
    EXPECT_EQ(info.ExtFamily, int32_t((l1.a >> 20) & 0xFFFF));
    EXPECT_EQ(info.Stepping, int32_t(l1.a & 15));
    EXPECT_EQ(info.BrandIndex, int32_t(l1.b & 255));
    const std::string serial = hex4(l1.a >> 16) + "-" + hex4(l1.a) + "-" + hex4(l3.d >> 16) + "-" + hex4(l3.d) + "-" +
                               hex4(l3.c >> 16) + "-" + hex4(l3.c);
    EXPECT_EQ(std::string(info.Serial, 29), serial);
    // The name field is text padded with spaces, whatever the processor.
    for (char c : info.ModelName) EXPECT_NE(c, 0x01) << "name field left unwritten";
    // Where this test can tell the name without the model table: the rows that take
    // the processor's brand string, and family 15 parts that have no row.
    const std::string name(info.ModelName, 48), vendorText(vendor, 12);
    const int family = (l1.a >> 8) & 15, model = (l1.a >> 4) & 15, extFamily = (l1.a >> 20) & 0xFFFF;
    const bool amd = vendorText == "AuthenticAMD" || vendorText == "AMD ISBETTER";
    const bool takesBrand =
        (vendorText == "GenuineIntel" && family == 15 && extFamily == 0) || (amd && family == 6 && model >= 1 && model <= 4);
    if (takesBrand) {
        std::string brand;
        for (unsigned leaf = 0x80000002u; leaf <= 0x80000004u; ++leaf) {
            const Regs r = cpuid(leaf);
            brand.append(reinterpret_cast<const char*>(&r), 16);
        }
        brand.erase(0, brand.find_first_not_of('\0'));
        brand.erase(brand.find_last_not_of('\0') + 1);
        brand.resize(48, ' ');
        EXPECT_EQ(name, brand);
    } else if (family == 15 && (amd || vendorText == "GenuineIntel")) {
        EXPECT_EQ(name, std::string(48, ' '));
    }

    // The measured clock is the time-stamp counter's rate, within 3 %.
    const double rate = tscMHz();
    EXPECT_NEAR(info.SpeedMHz, rate, rate * 0.03) << "time-stamp counter runs at about " << rate << " MHz";
}

TEST(Cpu, RawRequestWritesAllEightLongs) {
    auto request = fn<void(int32_t*, int32_t)>("ZLSETCPUINFO");
    for (unsigned leaf : {0u, 1u, 0x80000000u}) {
        SCOPED_TRACE(leaf);
        int32_t regs[9];
        for (int32_t& r : regs) r = 0x5A5A5A5A;
        request(regs, static_cast<int32_t>(leaf));
        const Regs expected = cpuid(leaf);
        EXPECT_EQ(regs[0], int32_t(expected.a));
        EXPECT_EQ(regs[2], int32_t(expected.c));
        EXPECT_EQ(regs[3], int32_t(expected.d));
        // Leaf 1's top EBX byte is the APIC id of whichever core ran the request.
        const unsigned mask = leaf == 1 ? 0x00FFFFFFu : 0xFFFFFFFFu;
        EXPECT_EQ(unsigned(regs[1]) & mask, expected.b & mask);
        for (int i = 4; i < 8; ++i) EXPECT_NE(regs[i], 0x5A5A5A5A) << "spare " << i << " left unwritten";
        EXPECT_EQ(regs[8], 0x5A5A5A5A);  // and not one past them
    }
}
