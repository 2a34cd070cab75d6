// sources: src/sysinfo/regtext.cpp src/sysinfo/cpuinfo.cpp
// System facts from outside: the text of a registry query for any buffer and
// size, and the processor record for any CPUID readings, its model name
// against the model table written out as rows.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "support/input.hpp"
#include "sysinfo/cpuinfo.hpp"
#include "sysinfo/regtext.hpp"

namespace zs = zl::sysinfo;

namespace {

// Lays the input over a filler-padded buffer and holds valueText to a result worked out here with
// plain loops, then holds the two trim functions to the same kind of loops on the raw bytes.
void registryText(std::string_view bytes, std::uint32_t size) {
    std::string buffer(zs::valueBufferSize, zs::valueFiller);
    // The count replaced and the text put in are both cut to the buffer's size, so its length
    // never changes: short input leaves filler behind it, long input loses its tail.
    buffer.replace(0, std::min(bytes.size(), buffer.size()), bytes.substr(0, buffer.size()));
    const std::string text = zs::valueText(buffer.data(), size);
    // Size 0 must give the missing mark; returning here also keeps the subtraction below from
    // wrapping.
    if (size == 0) {
        FUZZ_CHECK(text == zs::missingMark);
        return;
    }
    // The last counted byte is left out, so size 5 gives the first 4 bytes. A size beyond the
    // buffer is taken as the buffer's own.
    std::string_view expected(buffer.data(), std::min<std::size_t>(size, buffer.size()) - 1);
    while (!expected.empty() && expected.back() == ' ') expected.remove_suffix(1);
    FUZZ_CHECK(text == expected);

    std::string_view t = bytes;
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    FUZZ_CHECK(zs::trimTrailingSpaces(bytes) == t);
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    // t has already lost its trailing spaces, so cutting the front leaves it trimmed at both ends;
    // a text of spaces alone ends up empty.
    FUZZ_CHECK(zs::trimSpaces(bytes) == t);
}

// One row of the model table; empty sets and -1 match anything, a null name
// takes the brand string.
struct Row {
    const char* vendor;  // "AMD" stands for both AMD vendor texts
    int family;
    std::initializer_list<int> models;
    int overdrive;  // -1 any, 0 CpuType 0, 1 CpuType not 0
    std::initializer_list<int> descriptors;
    int extFamily;  // -1 any
    const char* name;
};

// The braced lists stay valid because their arrays live as long as this namespace-scope table; a
// Row that stored a temporary list would be left pointing at a dead array.
const Row kTable[] = {
    {"AMD", 4, {3}, -1, {}, -1, "AMD486DX2/4-2WT"},
    {"AMD", 4, {7}, -1, {}, -1, "AMD486DX2/4-2WB"},
    {"AMD", 4, {8}, -1, {}, -1, "AMD486DX4/5x86-3WT"},
    {"AMD", 4, {9}, -1, {}, -1, "AMD486DX4-3WB"},
    {"AMD", 4, {14}, -1, {}, -1, "AMD5x86-4WT"},
    {"AMD", 4, {15}, -1, {}, -1, "AMD5x86-4WB"},
    {"AMD", 5, {0, 1, 2, 3}, -1, {}, -1, "AMD K5 Processor"},
    {"AMD", 5, {6, 7}, -1, {}, -1, "AMD K6 Processor"},
    {"AMD", 5, {8}, -1, {}, -1, "AMD K6-II Processor"},
    {"AMD", 5, {9}, -1, {}, -1, "AMD K6-III SharpTooth"},
    {"AMD", 5, {13}, -1, {}, -1, "AMD K6-II+/K6-III+"},
    {"AMD", 6, {1, 2, 3, 4}, -1, {}, -1, nullptr},
    {"CentaurHauls", 5, {4}, -1, {}, -1, "IDT C6 WinChip"},
    {"CentaurHauls", 5, {8}, -1, {}, -1, "IDT C6/2 WinChip II"},
    {"CentaurHauls", 5, {9}, -1, {}, -1, "IDT C6/3 WinChip III"},
    {"CentaurHauls", 6, {}, -1, {}, -1, "VIA Cyrix III - Samuel"},
    {"CyrixInstead", 4, {}, -1, {}, -1, "Cyrix Cx5x86 CPU"},
    {"CyrixInstead", 5, {}, -1, {}, -1, "Cyrix Cx6x86 CPU"},
    {"CyrixInstead", 6, {0}, -1, {}, -1, "Cyrix M-II/6x86"},
    {"CyrixInstead", 6, {5}, -1, {}, -1, "VIA Cyrix M-III Joshua"},
    {"GenuineIntel", 3, {0}, -1, {}, -1, "Intel386 DX"},
    {"GenuineIntel", 3, {2}, -1, {}, -1, "Intel386 SX/CX"},
    {"GenuineIntel", 3, {4}, -1, {}, -1, "Intel386 SL"},
    {"GenuineIntel", 4, {0, 1}, -1, {}, -1, "Intel486 DX"},
    {"GenuineIntel", 4, {2}, -1, {}, -1, "Intel486 SX"},
    {"GenuineIntel", 4, {3}, -1, {}, -1, "IntelDX2"},
    {"GenuineIntel", 4, {4}, -1, {}, -1, "Intel486 SL"},
    {"GenuineIntel", 4, {5}, -1, {}, -1, "IntelSX2"},
    {"GenuineIntel", 4, {7}, -1, {}, -1, "IntelDX2 Enhanced"},
    {"GenuineIntel", 4, {8}, -1, {}, -1, "IntelDX4"},
    {"GenuineIntel", 5, {1, 2}, 0, {}, -1, "Pentium"},
    {"GenuineIntel", 5, {1, 2}, 1, {}, -1, "Pentium OverDrive"},
    {"GenuineIntel", 5, {3}, -1, {}, -1, "Intel486 Pentium OverDrive"},
    {"GenuineIntel", 5, {4}, 0, {}, -1, "Pentium MMX"},
    {"GenuineIntel", 5, {4}, 1, {}, -1, "Pentium MMX OverDrive"},
    {"GenuineIntel", 6, {1}, -1, {}, -1, "Pentium Pro"},
    {"GenuineIntel", 6, {3}, 0, {}, -1, "Pentium II"},
    {"GenuineIntel", 6, {3}, 1, {}, -1, "Pentium II OverDrive"},
    {"GenuineIntel", 6, {5}, -1, {0x40}, -1, "Celeron"},
    {"GenuineIntel", 6, {5}, -1, {0x41}, -1, "Celeron/128"},
    {"GenuineIntel", 6, {5}, -1, {0x42, 0x43, 0x82, 0x83}, -1, "Pentium II"},
    {"GenuineIntel", 6, {5}, -1, {0x44, 0x45, 0x84, 0x85}, -1, "Pentium II Xeon"},
    {"GenuineIntel", 6, {6}, -1, {}, -1, "Celeron"},
    {"GenuineIntel", 6, {7, 8}, -1, {0x40}, -1, "Celeron"},
    {"GenuineIntel", 6, {7, 8}, -1, {0x41}, -1, "Celeron/128"},
    {"GenuineIntel", 6, {7, 8}, -1, {0x42, 0x43, 0x82, 0x83}, -1, "Pentium III"},
    {"GenuineIntel", 6, {7, 8}, -1, {0x44, 0x45, 0x84, 0x85}, -1, "Pentium III Xeon"},
    {"GenuineIntel", 6, {10}, -1, {}, -1, "Pentium III Xeon-A"},
    {"GenuineIntel", 15, {}, -1, {}, 0, nullptr},
    {"GenuineTMx86", 5, {}, -1, {}, -1, "TransMeta Crusoe CPU"},
    {"NexGenDriven", 5, {}, -1, {}, -1, "NexGen Nx586 CPU"},
    {"RiseRiseRise", 5, {}, -1, {}, -1, "Rise MP6 CPU"},
    {"UMC UMC UMC ", 4, {}, -1, {}, -1, "UMC/U5X-486 CPU"},
};

bool in(std::initializer_list<int> set, int v) {
    if (set.size() == 0) return true;
    for (int x : set)
        if (x == v) return true;
    return false;
}

// Returns the name from the first row whose conditions all hold. GenuineIntel with F 6, M 7 and d
// 0x41 fails the 0x40 row and stops at "Celeron/128".
std::string tableName(std::string_view vendor, int F, int M, int T, int ext, int d, std::string_view brand) {
    const bool amd = vendor == "AuthenticAMD" || vendor == "AMD ISBETTER";
    for (const Row& r : kTable) {
        // Both AMD vendor texts share the rows marked "AMD". A vendor is 12 bytes long, so it
        // could not equal that short text by itself.
        if (!(amd ? std::string_view(r.vendor) == "AMD" : vendor == r.vendor)) continue;
        if (r.family != F || !in(r.models, M) || !in(r.descriptors, d)) continue;
        if (r.overdrive == 0 && T != 0) continue;
        if (r.overdrive == 1 && T == 0) continue;
        if (r.extFamily >= 0 && ext != r.extFamily) continue;
        return r.name ? r.name : std::string(brand);
    }
    // No row fits: the caller pads this empty name to 48 spaces.
    return {};
}

// The record's texts are fixed-width, so the length is passed in and zero bytes are kept rather
// than ending the string.
std::string field(const char* f, std::size_t n) { return std::string(f, n); }

// Builds CPUID readings from the input, has describe fill a record from them, and checks the
// record field by field against values derived here from the same registers.
void processor(std::string_view bytes, std::int32_t speed) {
    zs::CpuidReadings r;
    // Input shorter than the readings leaves the remaining registers zero; bytes beyond them are
    // ignored.
    std::uint8_t raw[sizeof r] = {};
    std::memcpy(raw, bytes.data(), std::min(bytes.size(), sizeof raw));
    std::memcpy(&r, raw, sizeof r);
    // Most inputs should name a vendor of the table: the low bits pick one.
    static const char* const vendors[] = {"GenuineIntel", "AuthenticAMD", "AMD ISBETTER", "CentaurHauls",
                                          "CyrixInstead", "GenuineTMx86", "NexGenDriven", "RiseRiseRise",
                                          "UMC UMC UMC "};
    // Values 0 to 143 choose by remainder, 16 for each vendor: 10 gives entry 1, "AuthenticAMD".
    // From 144 up the vendor registers keep the input's bytes, so unlisted vendors are tried too.
    if (r.leaf0.eax < 9 * 16) {
        const char* v = vendors[r.leaf0.eax % 9];
        // CPUID returns the vendor text in the order EBX, EDX, ECX: "Genu", "ineI", "ntel".
        std::memcpy(&r.leaf0.ebx, v, 4);
        std::memcpy(&r.leaf0.edx, v + 4, 4);
        std::memcpy(&r.leaf0.ecx, v + 8, 4);
    }

    zs::CpuInfo info;
    // Gives the record known bytes before the call, so a serial digit that describe failed to
    // write would show as a dash and not match by chance.
    std::memset(&info, '-', sizeof info);
    zs::describe(info, r, speed);
    const std::string vendor = field(info.Vendor, 12);
    FUZZ_CHECK(std::memcmp(info.Vendor, &r.leaf0.ebx, 4) == 0 && std::memcmp(info.Vendor + 4, &r.leaf0.edx, 4) == 0 &&
               std::memcmp(info.Vendor + 8, &r.leaf0.ecx, 4) == 0);
    // Features holds the same 32 bits as EDX but signed, so it is negative when bit 31 is set.
    FUZZ_CHECK(info.SpeedMHz == speed && info.Features == static_cast<std::int32_t>(r.leaf1.edx));

    // The brand string: 48 bytes less the zero bytes at both ends.
    std::string brand;
    for (const auto& b : r.brand)
        for (std::uint32_t reg : {b.eax, b.ebx, b.ecx, b.edx})
            for (int i = 0; i < 4; ++i) brand += static_cast<char>(reg >> (8 * i));
    while (!brand.empty() && brand.back() == '\0') brand.pop_back();
    while (!brand.empty() && brand.front() == '\0') brand.erase(0, 1);
    // Checked directly, since the model name shows the brand string only for rows with a null
    // name. Zero bytes inside the text must survive.
    FUZZ_CHECK(zs::brandString(r.brand) == brand);

    // Bits 4-7 are the model, 8-11 the family, 12-13 the type. 0x1543 gives F 5, M 4, T 1, which
    // for GenuineIntel is "Pentium MMX OverDrive". The shift by 20 leaves 12 bits, and all must be
    // zero for the family 15 row.
    const std::uint32_t eax = r.leaf1.eax;
    std::string name = tableName(vendor, (eax >> 8) & 15, (eax >> 4) & 15, (eax >> 12) & 3,
                                 static_cast<int>((eax >> 20) & 0xFFFF), r.leaf2.edx & 255, brand);
    // ModelName is padded with spaces to its full width and has no terminator.
    name.resize(48, ' ');
    FUZZ_CHECK(field(info.ModelName, 48) == name);

    // Six halves of four upper-case hexadecimal digits joined by "-".
    const std::string serial = field(info.Serial, 29);
    // High half first in each register: EAX 0x00000673 starts the serial with "0000-0673".
    const std::uint32_t halves[6] = {eax >> 16, eax & 0xFFFF, r.leaf3.edx >> 16, r.leaf3.edx & 0xFFFF,
                                     r.leaf3.ecx >> 16, r.leaf3.ecx & 0xFFFF};
    for (int i = 0; i < 6; ++i) {
        // Separators sit at 4, 9, 14, 19 and 24; the first half has none before it.
        if (i) FUZZ_CHECK(serial[5 * i - 1] == '-');
        char want[5];
        // A half never exceeds 0xFFFF, so the result is exactly four digits and fits want with its
        // terminator.
        std::snprintf(want, sizeof want, "%04X", static_cast<unsigned>(halves[i]));
        FUZZ_CHECK(serial.compare(5 * i, 4, want) == 0);
    }
}

}  // namespace

// The order of these reads decides what each input byte means, so changing it gives saved inputs a
// different meaning.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input input(data, size);
    const auto querySize = input.number<std::uint32_t>();
    const auto speed = input.number<std::int32_t>();
    const std::string_view value = input.text();
    // The remainder keeps sizes between 0 and 63 past the buffer, where the edge cases lie; the
    // second call uses the full 32-bit range.
    registryText(value, querySize % (zs::valueBufferSize + 64));
    registryText(value, querySize);
    processor(input.rest(), speed);
    return 0;
}
