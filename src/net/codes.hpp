// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLFTPFILEUPLOAD and ZLFTPFILEDOWNLOAD: the transfer type (any other value is binary).
enum zlFtpTransfer : std::int32_t {
    zlFtpAscii = 1,
    zlFtpBinary = 2,
};

// ZLFILEUPLOAD's result: 0 when uploaded, unlike the other transfers.
enum zlUploadResult : std::int32_t {
    zlUploadDone = 0,
    zlUploadFailed = 1,
};

}  // namespace zl
