// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLGETCOM and ZLSETCOM: the item read or written.
enum zlComItem : std::int32_t {
    zlComBaudRate = 0,
    zlComBreak = 1,
    zlComDataBits = 2,
    zlComCarrierDetect = 3,
    zlComCtsHandshake = 4,
    zlComDsrHandshake = 5,
    zlComDsrSensitivity = 6,
    zlComDtrHandshake = 7,
    zlComDtrOn = 8,
    zlComDiscardNull = 9,
    zlComParityCheck = 10,
    zlComParityChar = 11,
    zlComParityReplace = 12,
    zlComParity = 13,
    zlComRing = 14,
    zlComRlsd = 15,
    zlComRtsControl = 16,
    zlComInBufferSize = 17,
    zlComInWaiting = 18,
    zlComStopBits = 19,
    zlComOutBufferSize = 20,
    zlComOutWaiting = 21,
    zlComXonXoffIn = 22,
    zlComXonXoffOut = 23,
};

// Values of item zlComParity.
enum zlComParityValue : std::int32_t {
    zlParityNone = 0,
    zlParityOdd = 1,
    zlParityEven = 2,
    zlParityMark = 3,
    zlParitySpace = 4,
};

// Values of item zlComRtsControl.
enum zlComRtsValue : std::int32_t {
    zlRtsDisable = 0,
    zlRtsEnable = 1,
    zlRtsHandshake = 2,
    zlRtsToggle = 3,
};

// Values of item zlComStopBits.
enum zlComStopBitsValue : std::int32_t {
    zlStopBits1 = 0,
    zlStopBits15 = 1,
    zlStopBits2 = 2,
};

}  // namespace zl
