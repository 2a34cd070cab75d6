// Scalar helpers behind the bit, byte, date and time exports.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace zl {

struct DayMonth {
    int day;
    int month;
};

// Easter Sunday by Gauss's rule (M = 24, N = 5), exact for the Gregorian years 1900..2099.
DayMonth easterGauss(int year);

// Rotation of a 32-bit value; direction words compared with a..z folded to upper case.
std::uint32_t rotateWord(std::string_view direction, std::uint32_t value, unsigned count);

std::string binaryText(std::uint32_t value);  // 32 digits
std::string octalText(std::uint32_t value);   // no leading zeros

// "h:mm:ss" with at least two characters per part, signed parts for negative input.
std::string timeInterval(std::int32_t seconds);

}  // namespace zl
