// The library's numbers for failed local opens and directory operations, from
// the Windows error that the failed call left.
#pragma once

#include <cstdint>
#include <string_view>

namespace zl {

// The number for a Windows error code; 0 stays 0 (nothing failed).
int localFileError(std::uint32_t windowsError);

// The number for a failed open of `name`: 64 for an empty name or one holding
// a wildcard, whatever Windows said; otherwise localFileError.
int localOpenError(std::string_view name, std::uint32_t windowsError);

}  // namespace zl
