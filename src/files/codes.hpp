// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLFORMATBYTES: the unit of the amount (0 in: pick it).
enum zlByteUnit : std::int32_t {
    zlUnitBytes = 0,
    zlUnitKB = 1,
    zlUnitMB = 2,
    zlUnitGB = 3,
};

// ZLFILEISNEWER: how the first file compares with the second.
enum zlFileAge : std::int32_t {
    zlFirstNewer = -1,
    zlFirstOlder = 0,
    zlFilesAlike = 1,
};

}  // namespace zl
