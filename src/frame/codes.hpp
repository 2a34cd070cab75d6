// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// Yes/no results and arguments that are 1, not VB's True (-1): compare with
// = zlYes or = zlNo, never with Not.
enum zlYesNo : std::int32_t {
    zlNo = 0,
    zlYes = 1,
};

// ZLSETBIT: the state of the bit.
enum zlBitState : std::int32_t {
    zlBitClear = 0,
    zlBitSet = 1,
};

// ZLCALLTHREAD: how the thread starts.
enum zlThreadStart : std::int32_t {
    zlThreadRun = 0,
    zlThreadSuspended = 1,
};

// ZLCONTROLTHREAD: what is done with the thread.
enum zlThreadAction : std::int32_t {
    zlThreadClose = 0,
    zlThreadSuspend = 1,
    zlThreadResume = 2,
    zlThreadExitCode = 3,
};

}  // namespace zl
