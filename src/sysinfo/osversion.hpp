// Which Windows is running, from the version facts of GetVersionExA. Kept apart
// from Windows so every row of the test table can be tried on any machine.
#pragma once

#include <cstdint>
#include <string_view>

namespace zl::sysinfo {

struct VersionFacts {
    std::uint32_t major = 0;     // dwMajorVersion
    std::uint32_t minor = 0;     // dwMinorVersion
    std::uint32_t platform = 0;  // dwPlatformId: 1 = Windows 9x, 2 = NT
    std::uint32_t build = 0;     // dwBuildNumber (only its low 16 bits count)
};

// The test of one platform code (1 to 8); any other code counts as a match.
bool isPlatform(std::int32_t code, const VersionFacts& v);

// The name of the first code, tried from 1 to 8, whose test matches; "" when none.
std::string_view osVersionName(const VersionFacts& v);

}  // namespace zl::sysinfo
