#include "sysinfo/osversion.hpp"

#include <gtest/gtest.h>

#include <string>

using zl::sysinfo::isPlatform;
using zl::sysinfo::osVersionName;
using zl::sysinfo::VersionFacts;

// Each row: the version facts, the codes 1 to 8 that match (as a digit string),
// and the name the list gives.
TEST(OsVersion, TestTableAndName) {
    struct Row {
        VersionFacts v;
        const char* matches;
        const char* name;
    } rows[] = {
        {{3, 51, 2, 1057}, "15", "Windows NT3"},
        {{3, 10, 0, 0}, "1", "Windows NT3"},                 // Win32s
        {{4, 0, 1, 950}, "2", "Windows 95"},
        {{4, 10, 1, 1998}, "34", "Windows 98"},              // 98SE: only the platform test tells it
        {{4, 10, 1, 2222}, "3", "Windows 98"},
        {{4, 90, 1, 3000}, "36", "Windows 98"},              // ME: likewise
        {{4, 10, 1, 0x000207CE}, "34", "Windows 98"},        // only the low 16 bits of the build count
        {{4, 10, 1, 0xFFFF07CE}, "34", "Windows 98"},
        {{4, 0, 2, 1381}, "5", "Windows NT4"},
        {{5, 0, 2, 2195}, "7", "Windows 2000"},
        {{5, 1, 2, 2600}, "8", "Windows XP"},
        {{5, 2, 2, 3790}, "8", "Windows XP"},
        {{6, 1, 2, 7601}, "8", "Windows XP"},
        {{6, 0, 2, 6000}, "7", "Windows 2000"},              // Vista has minor 0
        {{10, 0, 2, 19045}, "7", "Windows 2000"},
        {{5, 0, 1, 0}, "", ""},                               // no row for a 9x platform of major 5
        {{4, 5, 3, 0}, "", ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("version " + std::to_string(r.v.major) + "." + std::to_string(r.v.minor) + " platform " +
                     std::to_string(r.v.platform) + " build " + std::to_string(r.v.build));
        std::string matched;
        for (int code = 1; code <= 8; ++code)
            if (isPlatform(code, r.v)) matched += static_cast<char>('0' + code);
        EXPECT_EQ(matched, r.matches);
        EXPECT_EQ(osVersionName(r.v), r.name);
    }
}

TEST(OsVersion, CodesOutsideTheTableMatch) {
    const VersionFacts xp{5, 1, 2, 2600};
    for (int code : {0, 9, -1, 1000}) EXPECT_TRUE(isPlatform(code, xp)) << "code " << code;
}
