// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLFILESEARCHLINE: how a line matches.
enum zlLineMatch : std::int32_t {
    zlLineEqualsNoCase = 0,
    zlLineEquals = 1,
    zlLineContainsNoCase = 255,
};

}  // namespace zl
