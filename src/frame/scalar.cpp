/*
 * Works out Easter dates, rotates 32-bit words and writes integers as binary, octal or clock text.
 * The functions share no state. Only the rotation needs the helper here, to match its direction
 * word.
 */
#include "frame/scalar.hpp"

namespace zl {

DayMonth easterGauss(int year) {
    const int a = year % 19, b = year % 4, c = year % 7;
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    // Days count from 22 March, so 2024 with d = 4 and e = 5 gives 31 March.
    DayMonth r{22 + d + e, 3};
    if (r.day > 31) {
        r = {d + e - 9, 4};
        // 1981 gives d = 29, e = 6 and 26 April, moved back a week to the 19th.
        if (r.day == 26) {
            r.day = 19;
        } else if (r.day == 25 && d == 28 && e == 6 && a > 10) {
            r.day = 18;
        }
    }
    return r;
}

namespace {
// The word equals `upper` once a..z are folded; compared in place, so a caller's
// string of any size costs no copy.
bool isWord(std::string_view text, std::string_view upper) {
    if (text.size() != upper.size()) return false;
    for (size_t i = 0; i < text.size(); ++i) {
        char ch = text[i];
        if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        if (ch != upper[i]) return false;
    }
    return true;
}
}  // namespace

std::uint32_t rotateWord(std::string_view direction, std::uint32_t value, unsigned count) {
    const unsigned n = count & 31;
    // A shift by 32 is undefined in C++, so multiples of 32 return early; 33 rotates by 1.
    if (n == 0) return value;
    if (isWord(direction, "RIGHT")) return (value >> n) | (value << (32 - n));
    if (isWord(direction, "LEFT")) return (value << n) | (value >> (32 - n));
    return value;
}

std::string binaryText(std::uint32_t value) {
    std::string s(32, '0');
    for (int i = 0; i < 32; ++i)
        if (value & (1u << (31 - i))) s[static_cast<size_t>(i)] = '1';
    return s;
}

std::string octalText(std::uint32_t value) {
    std::string s;
    // The test comes after the first digit, so 0 gives "0".
    do {
        s.insert(s.begin(), static_cast<char>('0' + (value & 7)));
        value >>= 3;
    } while (value);
    return s;
}

std::string timeInterval(std::int32_t seconds) {
    const std::int32_t hours = seconds / 3600, rest = seconds % 3600;
    const std::int32_t minutes = rest / 60, secs = rest % 60;
    // A minus sign counts as a character: -3661 gives "-1:-1:-1", 3661 gives "01:01:01".
    auto part = [](std::int32_t v) {
        std::string t = std::to_string(v);
        return t.size() == 1 ? "0" + t : t;
    };
    return part(hours) + ":" + part(minutes) + ":" + part(secs);
}

}  // namespace zl
