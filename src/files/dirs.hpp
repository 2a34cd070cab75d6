// Path arithmetic of the directory and disk functions, and the byte scaling of
// ZLFORMATBYTES.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.hpp"

namespace zl::dirs {

// The directories ZLMAKEDIR creates, in order (root\A, root\A\B, ...); nullopt
// for a path without a drive or network root (relative, "\" alone, "\\server").
std::optional<std::vector<std::string>> makeDirSteps(std::string_view path, const CodePage& cp = CodePage::latin());

// Tolerated while creating a path: exists already (75) or parent missing (76).
bool tolerated(int libraryError);

// ZLCHANGEDIR: the drive to make current first (empty when none) and the folder.
struct ChangeDirPlan {
    std::string drive;
    std::string folder;
};
ChangeDirPlan changeDirPlan(std::string_view path, const CodePage& cp = CodePage::latin());

// The root for GetVolumeInformationA; empty when the text names no drive.
std::string volumeRoot(std::string_view drive, const CodePage& cp = CodePage::latin());
// The root for GetDiskFreeSpaceA; empty asks for the current drive.
std::string diskRoot(std::string_view drive, const CodePage& cp = CodePage::latin());

// ZLFORMATBYTES on a Currency amount (bytes times 10000); unit 0 on entry is
// computed and stored back.
double formatBytes(std::int64_t currency, std::int32_t& unit);

}  // namespace zl::dirs
