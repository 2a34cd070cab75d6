#include "sysinfo/osversion.hpp"

#include "sysinfo/codes.hpp"

namespace zl::sysinfo {

namespace {

constexpr std::string_view names[] = {"Windows NT3", "Windows 95",   "Windows 98", "Windows 98SE",
                                      "Windows NT4", "Windows ME",   "Windows 2000", "Windows XP"};

}  // namespace

bool isPlatform(std::int32_t code, const VersionFacts& v) {
    const std::uint32_t M = v.major, m = v.minor, P = v.platform;
    // The build is compared as VB's Integer would hold its low half.
    const std::int16_t B = static_cast<std::int16_t>(v.build & 0xFFFF);
    switch (code) {
        case zlPlatformNT3: return M < 4;
        case zlPlatform95: return M == 4 && P == 1 && m < 10;
        case zlPlatform98: return M == 4 && P == 1 && m > 9;
        case zlPlatform98SE: return M == 4 && P == 1 && m > 9 && B == 1998;
        case zlPlatformNT4: return M < 5 && P == 2;
        case zlPlatformME: return M == 4 && P == 1 && m >= 90;
        case zlPlatform2000: return M >= 5 && P == 2 && m < 1;
        case zlPlatformXP: return M >= 5 && P == 2 && m >= 1;
        default: return true;
    }
}

std::string_view osVersionName(const VersionFacts& v) {
    // Code order, as callers have always seen it: "Windows 98" is named before
    // the narrower 98SE and ME tests are reached (ZLISPLATFORM tells those apart).
    for (std::int32_t code = 1; code <= 8; ++code)
        if (isPlatform(code, v)) return names[code - 1];
    return {};
}

}  // namespace zl::sysinfo
