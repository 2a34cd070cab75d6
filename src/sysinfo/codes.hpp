// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLISPLATFORM: the Windows tested for.
enum zlPlatform : std::int32_t {
    zlPlatformNT3 = 1,
    zlPlatform95 = 2,
    zlPlatform98 = 3,
    zlPlatform98SE = 4,
    zlPlatformNT4 = 5,
    zlPlatformME = 6,
    zlPlatform2000 = 7,
    zlPlatformXP = 8,
};

// ZLGETREGVALUESTR: the root key (Windows' HKEY_ values).
enum zlRegRoot : std::int32_t {
    zlHKeyClassesRoot = static_cast<std::int32_t>(0x80000000u),
    zlHKeyCurrentUser = static_cast<std::int32_t>(0x80000001u),
    zlHKeyLocalMachine = static_cast<std::int32_t>(0x80000002u),
    zlHKeyUsers = static_cast<std::int32_t>(0x80000003u),
};

// ZLOFFICEPATH and ZLACCESSINSTALLED: the Office major version.
enum zlOfficeVersion : std::int32_t {
    zlOffice2000 = 9,
    zlOfficeXP = 10,
    zlOffice2003 = 11,
    zlOffice2007 = 12,
    zlOffice2010 = 14,
    zlOffice2013 = 15,
    zlOffice2016 = 16,
};

// ZLFREEMEM: the figure read.
enum zlMemoryItem : std::int32_t {
    zlMemoryLoad = 1,
    zlMemoryTotalPhysical = 2,
    zlMemoryAvailPhysical = 3,
    zlMemoryTotalPageFile = 4,
    zlMemoryAvailPageFile = 5,
    zlMemoryTotalVirtual = 6,
    zlMemoryAvailVirtual = 7,
};

}  // namespace zl
