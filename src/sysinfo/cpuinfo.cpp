/*
 * Turns raw CPUID register values into a fixed-width processor record. describe drives the work:
 * it unpacks the vendor text and signature fields into the record, then passes them with a cache
 * byte and the joined brand text to modelName, which picks the table for that vendor. The vendor
 * bytes must be stored before the name lookup, because the lookup reads them back from the record.
 * Nothing is kept between calls; an unmatched processor gives an empty name, which ends up as
 * spaces.
 */
#include "sysinfo/cpuinfo.hpp"

#include <algorithm>
#include <cstring>

namespace zl::sysinfo {

namespace {

// The descriptor byte widens to a non-negative int32 here, so 0x82 is compared as 130 and matches
// the list entry.
bool among(std::int32_t v, std::initializer_list<std::int32_t> set) {
    return std::find(set.begin(), set.end(), v) != set.end();
}

std::string amd(std::int32_t F, std::int32_t M, std::string_view brand) {
    if (F == 4) {
        switch (M) {
            case 3: return "AMD486DX2/4-2WT";
            case 7: return "AMD486DX2/4-2WB";
            case 8: return "AMD486DX4/5x86-3WT";
            case 9: return "AMD486DX4-3WB";
            case 14: return "AMD5x86-4WT";
            case 15: return "AMD5x86-4WB";
        }
    } else if (F == 5) {
        if (M >= 0 && M <= 3) return "AMD K5 Processor";
        if (M == 6 || M == 7) return "AMD K6 Processor";
        if (M == 8) return "AMD K6-II Processor";
        if (M == 9) return "AMD K6-III SharpTooth";
        if (M == 13) return "AMD K6-II+/K6-III+";
    } else if (F == 6 && M >= 1 && M <= 4) {
        // The result owns a copy, since the view may point into a temporary that ends with the
        // caller's statement.
        return std::string(brand);
    }
    // Unlisted models also land here: family 4, model 5 matches no case, leaves the switch and
    // gives an empty name.
    return {};
}

std::string centaur(std::int32_t F, std::int32_t M) {
    if (F == 5 && M == 4) return "IDT C6 WinChip";
    if (F == 5 && M == 8) return "IDT C6/2 WinChip II";
    if (F == 5 && M == 9) return "IDT C6/3 WinChip III";
    if (F == 6) return "VIA Cyrix III - Samuel";
    return {};
}

std::string cyrix(std::int32_t F, std::int32_t M) {
    if (F == 4) return "Cyrix Cx5x86 CPU";
    if (F == 5) return "Cyrix Cx6x86 CPU";
    if (F == 6 && M == 0) return "Cyrix M-II/6x86";
    if (F == 6 && M == 5) return "VIA Cyrix M-III Joshua";
    return {};
}

// Family 6, models 5, 7 and 8 are told apart by their L2 cache descriptor.
std::string intelByCache(std::uint8_t d, const char* smallCache, const char* full, const char* xeon) {
    if (d == 0x40) return smallCache;
    if (d == 0x41) return "Celeron/128";
    if (among(d, {0x42, 0x43, 0x82, 0x83})) return full;
    // The same byte names different products by model: 0x44 gives "Pentium II Xeon" for model 5
    // but "Pentium III Xeon" for model 8.
    if (among(d, {0x44, 0x45, 0x84, 0x85})) return xeon;
    return {};
}

// The cache byte d matters only for family 6, models 5, 7 and 8, and extFamily only for family 15.
// A model without a row breaks out to the empty result at the end.
std::string intel(std::int32_t F, std::int32_t M, std::int32_t T, std::int32_t extFamily, std::uint8_t d,
                  std::string_view brand) {
    switch (F) {
        case 3:
            if (M == 0) return "Intel386 DX";
            if (M == 2) return "Intel386 SX/CX";
            if (M == 4) return "Intel386 SL";
            break;
        case 4:
            switch (M) {
                case 0:
                case 1: return "Intel486 DX";
                case 2: return "Intel486 SX";
                case 3: return "IntelDX2";
                case 4: return "Intel486 SL";
                case 5: return "IntelSX2";
                case 7: return "IntelDX2 Enhanced";
                case 8: return "IntelDX4";
            }
            break;
        case 5:
            if (M == 1 || M == 2) return T == 0 ? "Pentium" : "Pentium OverDrive";
            if (M == 3) return "Intel486 Pentium OverDrive";
            if (M == 4) return T == 0 ? "Pentium MMX" : "Pentium MMX OverDrive";
            break;
        case 6:
            if (M == 1) return "Pentium Pro";
            if (M == 3) return T == 0 ? "Pentium II" : "Pentium II OverDrive";
            if (M == 5) return intelByCache(d, "Celeron", "Pentium II", "Pentium II Xeon");
            if (M == 6) return "Celeron";
            if (M == 7 || M == 8) return intelByCache(d, "Celeron", "Pentium III", "Pentium III Xeon");
            if (M == 10) return "Pentium III Xeon-A";
            break;
        case 15:
            // Family 15 has no names of its own here. Signature 0x00000F29 has extFamily 0 and
            // takes the brand text; 0x00100F43 has extFamily 1 and gets an empty name.
            if (extFamily == 0) return std::string(brand);
            break;
    }
    return {};
}

// Lowest byte first, whatever the host order: 0x756E6547 becomes "Genu". Exactly four bytes are
// written, with no terminator.
void putRegister(char* out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Shifting while still unsigned makes bit 31 come out as 1, not -1.
std::int32_t bit(std::uint32_t value, int n) { return static_cast<std::int32_t>((value >> n) & 1); }

}  // namespace

std::string modelName(std::string_view vendor, std::int32_t family, std::int32_t model, std::int32_t cpuType,
                      std::int32_t extFamily, std::uint8_t descriptor, std::string_view brand) {
    if (vendor == "AuthenticAMD" || vendor == "AMD ISBETTER") return amd(family, model, brand);
    if (vendor == "CentaurHauls") return centaur(family, model);
    if (vendor == "CyrixInstead") return cyrix(family, model);
    if (vendor == "GenuineIntel") return intel(family, model, cpuType, extFamily, descriptor, brand);
    if (vendor == "GenuineTMx86" && family == 5) return "TransMeta Crusoe CPU";
    if (vendor == "NexGenDriven" && family == 5) return "NexGen Nx586 CPU";
    if (vendor == "RiseRiseRise" && family == 5) return "Rise MP6 CPU";
    // The trailing space is part of the match, because describe passes all 12 vendor bytes
    // untrimmed.
    if (vendor == "UMC UMC UMC " && family == 4) return "UMC/U5X-486 CPU";
    return {};
}

std::string brandString(const Registers (&brand)[3]) {
    char bytes[48];
    for (int i = 0; i < 3; ++i) {
        putRegister(bytes + 16 * i, brand[i].eax);
        putRegister(bytes + 16 * i + 4, brand[i].ebx);
        putRegister(bytes + 16 * i + 8, brand[i].ecx);
        putRegister(bytes + 16 * i + 12, brand[i].edx);
    }
    // The length is given explicitly because 48 filled bytes need not contain a terminating zero.
    std::string_view all(bytes, sizeof bytes);
    const std::size_t first = all.find_first_not_of('\0');
    if (first == std::string_view::npos) return {};
    const std::size_t last = all.find_last_not_of('\0');
    return std::string(all.substr(first, last - first + 1));
}

// Six groups of four digits and five dashes make 29 characters, exactly the width of
// CpuInfo::Serial.
std::string serialText(std::uint32_t a, std::uint32_t c, std::uint32_t d) {
    static const char hex[] = "0123456789ABCDEF";
    const std::uint32_t halves[6] = {a >> 16, a & 0xFFFF, d >> 16, d & 0xFFFF, c >> 16, c & 0xFFFF};
    std::string out;
    for (int i = 0; i < 6; ++i) {
        if (i) out += '-';
        // Starts at the highest digit and keeps leading zeros, so 0x06A0 is written as "06A0".
        for (int shift = 12; shift >= 0; shift -= 4) out += hex[(halves[i] >> shift) & 15];
    }
    return out;
}

void putField(char* field, std::size_t width, std::string_view text) {
    // Capping n at width also keeps width - n below from wrapping. "Celeron" in a 48-byte field is
    // 7 characters and 41 spaces; text that fills the field leaves no terminator.
    const std::size_t n = std::min(width, text.size());
    std::memcpy(field, text.data(), n);
    std::memset(field + n, ' ', width - n);
}

void describe(CpuInfo& info, const CpuidReadings& r, std::int32_t speedMHz) {
    // The vendor text runs EBX, EDX, ECX, unlike the brand text, which follows plain register
    // order.
    putRegister(info.Vendor, r.leaf0.ebx);
    putRegister(info.Vendor + 4, r.leaf0.edx);
    putRegister(info.Vendor + 8, r.leaf0.ecx);

    const std::uint32_t eax = r.leaf1.eax, edx = r.leaf1.edx;
    info.Features = static_cast<std::int32_t>(edx);
    info.HasMMX = bit(edx, 23);
    info.FeatureBit31 = bit(edx, 31);
    info.HasFPU = bit(edx, 0);
    info.HasSerial = bit(edx, 18);
    // Worked example: EAX 0x0683 gives type 0, family 6, model 8 and stepping 3; with descriptor
    // 0x82, intel names it "Pentium III".
    info.CpuType = static_cast<std::int32_t>((eax >> 12) & 3);
    info.Family = static_cast<std::int32_t>((eax >> 8) & 15);
    info.Model = static_cast<std::int32_t>((eax >> 4) & 15);
    info.Stepping = static_cast<std::int32_t>(eax & 15);
    info.ExtSignature = static_cast<std::int32_t>((eax >> 16) & 255);
    info.ExtFamily = static_cast<std::int32_t>((eax >> 20) & 65535);
    info.SpeedMHz = speedMHz;
    info.BrandIndex = static_cast<std::int32_t>(r.leaf1.ebx & 255);

    const std::uint8_t descriptor = static_cast<std::uint8_t>(r.leaf2.edx & 255);
    // Vendor has no terminator, so its size must be passed; reading it as a C string would run on
    // into SpeedMHz.
    const std::string vendor(info.Vendor, sizeof info.Vendor);
    putField(info.ModelName, sizeof info.ModelName,
             modelName(vendor, info.Family, info.Model, info.CpuType, info.ExtFamily, descriptor,
                       brandString(r.brand)));

    // The serial text is written for every processor, whatever the caller's
    // record held before (a "-" left in it must not keep a stale serial).
    putField(info.Serial, sizeof info.Serial, serialText(r.leaf1.eax, r.leaf3.ecx, r.leaf3.edx));
}

}  // namespace zl::sysinfo
