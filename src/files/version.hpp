// Version records of files: the build number, the date text, the text form of
// ZLFILEVERSION read back, and the comparison of ZLFILEISNEWER.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zl::version {

struct Record {
    double major = 0, minor = 0, build = 0;
    std::string dateText;  // dd.mm.yyyy hh:mm:ss
};

// The build of dwFileVersionLS: its low word as "00", with its high word as "00"
// in front when the value is above 0xFFFF (0x00050002 gives 502).
double buildNumber(std::uint32_t versionLS);

std::string dateText(int year, int month, int day, int hour, int minute, int second);

// "Major.Minor.Build dateText", numbers in decimal.
std::string describe(const Record& r);

// A text of that form cut apart (trimmed first); missing fields are 0 or empty.
Record parse(std::string_view text);

// Major, Minor and Build with at least four digits each, joined (the text form of
// the version order; compare orders by the numbers themselves).
std::string key(const Record& r);
// yyyymmddhhmmss from the fixed places of the date text.
std::string dateKey(std::string_view dateText);

// -1 first newer, 0 first older, 1 alike; the sizes decide equal versions and
// dates only when compareSizes is set (file mode).
int compare(const Record& first, const Record& second, bool compareSizes, std::uint32_t firstSize,
            std::uint32_t secondSize);

}  // namespace zl::version
