/*
 * Checks how raw CPUID register values become a model name, a brand string, a serial text and the
 * fixed-width fields of a CpuInfo record. The readings are put together by hand with word and
 * setBrand, so the results do not depend on the processor running the tests. The CpuModel tests
 * exercise the separate conversions; the CpuRecord tests pass whole sets of readings through
 * describe, once over a record that still holds earlier contents.
 */
#include "sysinfo/cpuinfo.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace zs = zl::sysinfo;

namespace {

// Registers holding the bytes of a text, four to a register, as CPUID gives them.
std::uint32_t word(const char* four) {
    std::uint32_t v = 0;
    // The first character lands in the lowest byte, so "Genu" gives 0x756E6547. The cast to
    // unsigned char keeps a byte above 0x7F from being sign-extended over the higher bytes.
    for (int i = 0; i < 4; ++i) v |= std::uint32_t(static_cast<unsigned char>(four[i])) << (8 * i);
    return v;
}

// The reference to 49 chars lets the compiler insist on the 48 brand bytes plus a terminator. Each
// of the three register sets takes 16 bytes, so the last word starts at 44 and the terminator is
// not copied.
void setBrand(zs::Registers (&brand)[3], const char (&bytes)[49]) {
    for (int i = 0; i < 3; ++i)
        brand[i] = {word(bytes + 16 * i), word(bytes + 16 * i + 4), word(bytes + 16 * i + 8), word(bytes + 16 * i + 12)};
}

// The width is passed in because a text that fills its field, such as the 29 characters of Serial,
// need not be followed by a zero byte.
std::string field(const char* p, std::size_t n) { return std::string(p, n); }

// resize fills with spaces up to the width, which is how describe is expected to leave a short
// model name.
std::string padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
}

}  // namespace

TEST(CpuModel, Table) {
    const std::string brand = "  Intel(R) Pentium(R) 4 CPU 2.40GHz";
    // The name depends on more than family and model. For family 6 model 5 the descriptor decides:
    // 0x41 is Celeron/128, 0x42 Pentium II, and 0x46 has no row and gives an empty name. For
    // family 6 model 3 the type decides between Pentium II (0) and its OverDrive (1).
    struct Row {
        const char* vendor;
        int family, model, type, extFamily, descriptor;
        const char* name;
    } rows[] = {
        {"GenuineIntel", 6, 8, 0, 0, 0x41, "Celeron/128"},
        {"GenuineIntel", 6, 8, 0, 0, 0x40, "Celeron"},
        {"GenuineIntel", 6, 7, 0, 0, 0x83, "Pentium III"},
        {"GenuineIntel", 6, 8, 0, 0, 0x45, "Pentium III Xeon"},
        {"GenuineIntel", 6, 5, 0, 0, 0x42, "Pentium II"},
        {"GenuineIntel", 6, 5, 0, 0, 0x84, "Pentium II Xeon"},
        {"GenuineIntel", 6, 5, 0, 0, 0x41, "Celeron/128"},
        {"GenuineIntel", 6, 5, 0, 0, 0x46, ""},                 // descriptor without a row
        {"GenuineIntel", 6, 6, 0, 0, 0x00, "Celeron"},
        {"GenuineIntel", 6, 3, 0, 0, 0, "Pentium II"},
        {"GenuineIntel", 6, 3, 1, 0, 0, "Pentium II OverDrive"},
        {"GenuineIntel", 6, 1, 0, 0, 0, "Pentium Pro"},
        {"GenuineIntel", 6, 10, 0, 0, 0, "Pentium III Xeon-A"},
        {"GenuineIntel", 6, 15, 0, 0, 0, ""},
        {"GenuineIntel", 5, 2, 0, 0, 0, "Pentium"},
        {"GenuineIntel", 5, 1, 2, 0, 0, "Pentium OverDrive"},
        {"GenuineIntel", 5, 3, 0, 0, 0, "Intel486 Pentium OverDrive"},
        {"GenuineIntel", 5, 4, 0, 0, 0, "Pentium MMX"},
        {"GenuineIntel", 5, 4, 1, 0, 0, "Pentium MMX OverDrive"},
        {"GenuineIntel", 4, 1, 0, 0, 0, "Intel486 DX"},
        {"GenuineIntel", 4, 7, 0, 0, 0, "IntelDX2 Enhanced"},
        {"GenuineIntel", 4, 6, 0, 0, 0, ""},
        {"GenuineIntel", 3, 2, 0, 0, 0, "Intel386 SX/CX"},
        {"GenuineIntel", 15, 2, 0, 0, 0, brand.c_str()},        // leading spaces of the brand kept
        {"GenuineIntel", 15, 2, 0, 1, 0, ""},                   // extended family set: no row
        {"AuthenticAMD", 4, 14, 0, 0, 0, "AMD5x86-4WT"},
        {"AuthenticAMD", 5, 0, 0, 0, 0, "AMD K5 Processor"},
        {"AuthenticAMD", 5, 7, 0, 0, 0, "AMD K6 Processor"},
        {"AuthenticAMD", 5, 13, 0, 0, 0, "AMD K6-II+/K6-III+"},
        {"AMD ISBETTER", 5, 9, 0, 0, 0, "AMD K6-III SharpTooth"},
        {"AuthenticAMD", 6, 4, 0, 0, 0, brand.c_str()},
        {"AuthenticAMD", 6, 5, 0, 0, 0, ""},
        {"AuthenticAMD", 15, 1, 0, 10, 0, ""},                  // family 15: no row
        {"AuthenticAMD", 15, 4, 0, 0, 0, ""},
        {"CentaurHauls", 6, 12, 0, 0, 0, "VIA Cyrix III - Samuel"},
        {"CentaurHauls", 5, 8, 0, 0, 0, "IDT C6/2 WinChip II"},
        {"CentaurHauls", 5, 5, 0, 0, 0, ""},
        {"CyrixInstead", 4, 9, 0, 0, 0, "Cyrix Cx5x86 CPU"},
        {"CyrixInstead", 6, 5, 0, 0, 0, "VIA Cyrix M-III Joshua"},
        {"CyrixInstead", 6, 1, 0, 0, 0, ""},
        {"GenuineTMx86", 5, 4, 0, 0, 0, "TransMeta Crusoe CPU"},
        {"NexGenDriven", 5, 0, 0, 0, 0, "NexGen Nx586 CPU"},
        {"RiseRiseRise", 5, 0, 0, 0, 0, "Rise MP6 CPU"},
        {"UMC UMC UMC ", 4, 1, 0, 0, 0, "UMC/U5X-486 CPU"},
        {"UMC UMC UMC ", 5, 1, 0, 0, 0, ""},
        {"genuineintel", 6, 8, 0, 0, 0x41, ""},                 // vendors compare exactly
        {"GenuineIntel ", 6, 8, 0, 0, 0x41, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.vendor) + " F" + std::to_string(r.family) + " M" + std::to_string(r.model) + " T" +
                     std::to_string(r.type) + " X" + std::to_string(r.extFamily) + " d" + std::to_string(r.descriptor));
        // The brand is handed over for each row, so the rows expecting an empty name also show
        // that the brand is no general fallback when the table has no entry.
        EXPECT_EQ(zs::modelName(r.vendor, r.family, r.model, r.type, r.extFamily,
                                static_cast<std::uint8_t>(r.descriptor), brand),
                  r.name);
    }
}

TEST(CpuModel, BrandStringLosesZeroBytesAtBothEndsOnly) {
    zs::Registers brand[3];
    char bytes[49] = {};
    // The length is given because the text holds a zero byte that would end a C string. Its 21
    // bytes fill offsets 3 to 23, leaving three zero bytes before it and 24 after it in the 48;
    // those go, while the inner zero and the outer spaces stay.
    std::memcpy(bytes + 3, "  Intel(R) Xeon\0(R)  ", 21);
    setBrand(brand, bytes);
    EXPECT_EQ(zs::brandString(brand), std::string("  Intel(R) Xeon\0(R)  ", 21));
    char none[49] = {};
    setBrand(brand, none);
    EXPECT_EQ(zs::brandString(brand), "");
    // The trailing spaces must survive, as the trimming concerns zero bytes alone.
    char full[49] = "AMD EPYC 7B13 64-Core Processor                 ";
    setBrand(brand, full);
    EXPECT_EQ(zs::brandString(brand), full);
}

TEST(CpuModel, SerialText) {
    EXPECT_EQ(zs::serialText(0x00000633, 0, 0), "0000-0633-0000-0000-0000-0000");
    // The third argument is printed ahead of the second: DEADBEEF comes before CAFEBABE. Each
    // value becomes two groups of four hex digits, with leading zeros kept.
    EXPECT_EQ(zs::serialText(0x12345678, 0xCAFEBABE, 0xDEADBEEF), "1234-5678-DEAD-BEEF-CAFE-BABE");
    EXPECT_EQ(zs::serialText(0xFFFFFFFF, 0x0000ABCD, 0x00010000), "FFFF-FFFF-0001-0000-0000-ABCD");
}

// The whole record from the readings of a Pentium III with its serial number
// turned on, then of an AMD part without one over a record holding old text.
TEST(CpuRecord, FieldsFromTheReadings) {
    zs::CpuidReadings r;
    // The registers are listed in the order a, b, c, d, but the vendor text runs b, d, c. That is
    // why "ntel" stands before "ineI" here.
    r.leaf0 = {2, word("Genu"), word("ntel"), word("ineI")};
    r.leaf1 = {0x00000683u | (1u << 12), 0x00000005u, 0, 0x8387FBFFu};  // type 1, F6 M8 S3, bits 0 18 23 31
    r.leaf2 = {0x03020101u, 0, 0, 0x0C040841u};                          // d = 0x41
    r.leaf3 = {0, 0, 0x11223344u, 0x55667788u};
    zs::CpuInfo info;
    // Filling the record with 'z' (0x7A) exposes what describe leaves unwritten: CpuidOK still
    // reads 0x7A7A7A7A afterwards, whereas the name field must be padded with spaces over the old
    // bytes.
    std::memset(&info, 'z', sizeof info);
    zs::describe(info, r, 733);
    EXPECT_EQ(field(info.Vendor, 12), "GenuineIntel");
    EXPECT_EQ(info.SpeedMHz, 733);
    EXPECT_EQ(info.Features, static_cast<std::int32_t>(0x8387FBFFu));
    EXPECT_EQ(info.HasMMX, 1);
    EXPECT_EQ(info.FeatureBit31, 1);
    EXPECT_EQ(info.HasFPU, 1);
    EXPECT_EQ(info.HasSerial, 1);
    EXPECT_EQ(info.CpuType, 1);
    EXPECT_EQ(info.Family, 6);
    EXPECT_EQ(info.Model, 8);
    EXPECT_EQ(info.Stepping, 3);
    EXPECT_EQ(info.ExtSignature, 0);
    EXPECT_EQ(info.ExtFamily, 0);
    EXPECT_EQ(info.BrandIndex, 5);
    EXPECT_EQ(info.CpuidOK, static_cast<std::int32_t>(0x7A7A7A7A));  // left to the caller's side
    // The first two groups are the whole signature, 0x683 with the type bit 0x1000 added, hence
    // 1683. The fourth register of leaf 3 follows, then the third.
    EXPECT_EQ(field(info.Serial, 29), "0000-1683-5566-7788-1122-3344");
    EXPECT_EQ(field(info.ModelName, 48), padded("Celeron/128", 48));

    r.leaf0 = {1, word("Auth"), word("cAMD"), word("enti")};
    // ExtSignature is the upper half of the signature, 0x00A0, and ExtFamily its bits 20 to 27,
    // here 0x0A. Family stays at the base value 15; the extended 10 is not added to it.
    r.leaf1 = {0x00A00F11u, 0x00000800u, 0, 0x078BFBFFu};  // family 15, extended family 10
    r.leaf3 = {};
    std::memcpy(info.Serial, "AAAA-BBBB-CCCC-DDDD-EEEE-FFFF", 29);
    // Old text is planted so that a name without a table row must blank the whole field, not
    // merely leave it alone.
    std::memcpy(info.ModelName, "old name", 8);
    zs::describe(info, r, 0);
    EXPECT_EQ(field(info.Vendor, 12), "AuthenticAMD");
    EXPECT_EQ(info.HasSerial, 0);
    EXPECT_EQ(info.FeatureBit31, 0);
    EXPECT_EQ(info.ExtSignature, 0xA0);
    EXPECT_EQ(info.ExtFamily, 10);
    EXPECT_EQ(info.Family, 15);
    EXPECT_EQ(field(info.Serial, 29), "00A0-0F11-0000-0000-0000-0000");  // filled without the serial feature too
    EXPECT_EQ(field(info.ModelName, 48), std::string(48, ' '));
}

TEST(CpuRecord, BrandNameIsCutToTheField) {
    zs::CpuidReadings r;
    r.leaf0 = {1, word("Genu"), word("ntel"), word("ineI")};
    // 0xF27 is family 15, model 2, stepping 7 with no extended family, the Intel row whose name is
    // the brand string.
    r.leaf1 = {0x00000F27u, 0, 0, 0};
    // Sixteen spaces and 32 characters of name fill the 48 bytes exactly. The leading spaces are
    // not trimmed, so the 'I' stays at index 16.
    char bytes[49] = "                Intel(R) Pentium(R) 4 CPU 3.0GHz";
    setBrand(r.brand, bytes);
    zs::CpuInfo info{};
    zs::describe(info, r, 0);
    EXPECT_EQ(field(info.ModelName, 48), std::string(bytes, 48));
    EXPECT_EQ(info.ModelName[16], 'I');
}
