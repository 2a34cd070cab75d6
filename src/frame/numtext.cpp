/*
 * Turns text into numbers and back in the manner of Basic, independent of the C locale. readNumber
 * sends "&" forms to readRadixDigits and gathers decimal text into a cleaned copy for fromText,
 * falling back to largestWithin15Digits when that is out of range. Text that can't be read gives
 * 0, not an error. writeNumber is the counterpart, with at most 15 significant digits.
 */
#include "frame/numtext.hpp"

#include "frame/trim.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace zl {
namespace {

int digitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // 99 lies above every radix used here, so a character that is no digit ends the loop in
    // readRadixDigits just as a digit too large for the radix does.
    return 99;
}

// from_chars, not strtod: the point is always ".", whatever C locale the host set.
std::errc fromText(std::string_view num, double& v) {
    const char* first = num.data();
    const char* last = num.data() + num.size();
    // from_chars accepts a leading minus but no plus.
    if (first != last && *first == '+') ++first;
    return std::from_chars(first, last, v).ec;
}

// The largest Doubles write as "1.79769313486232E+308", which lies past the
// largest Double: a text that overflows only within those 15 digits reads as
// the largest Double, so every written number reads back. Any other text out
// of range reads as 0. mantissa x 10^exponent is the text's value.
double largestWithin15Digits(std::string_view mantissa, long long exponent) {
    double tenth = 0.0;
    // One power of ten lower, the value fits a Double and can be compared: "1.79769313486232E+308"
    // is tested as 1.79769313486232E+307 and yields the largest Double, while "1.8E+308" is tested
    // as 1.8E+307 and yields 0.
    if (fromText(std::string(mantissa) + "e" + std::to_string(exponent - 1), tenth) != std::errc()) return 0.0;
    constexpr double kFirstBeyond = 1.797693134862325e307;  // a tenth of the first text that writes otherwise
    const double size = std::fabs(tenth);
    if (size > 1e307 && size < kFirstBeyond) return std::copysign(std::numeric_limits<double>::max(), tenth);
    return 0.0;
}

}  // namespace

// Reads digits up to the first foreign character, whose suffix then decides the sign. Plain "FFFF"
// is a 16-bit pattern and becomes -1; "FFFF&", "FFFF&&" and "0FFFF" stay 65535. No digits, or more
// than 64 bits, give an empty result.
RadixNumber readRadixDigits(std::string_view text, int radix) {
    std::uint64_t v = 0;
    bool overflow = false;
    size_t i = 0;
    for (; i < text.size(); ++i) {
        int d = digitValue(text[i]);
        if (d >= radix) break;
        // Tested before multiplying, since the unsigned product would wrap unnoticed.
        if (v > (UINT64_MAX - static_cast<std::uint64_t>(d)) / static_cast<std::uint64_t>(radix))
            overflow = true;
        v = v * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(d);
    }
    if (i == 0 || overflow) return {};
    std::string_view suffix = text.substr(i);
    const bool leadingZero = text[0] == '0';
    RadixNumber r{v, false};
    // "&&" must be tested before the single "&", which it also begins with.
    if (suffix.substr(0, 2) == "&&") return r;               // any value positive
    if (!suffix.empty() && suffix[0] == '?') return (v >> 63) ? RadixNumber{} : r;
    const bool keepSmallPositive = !suffix.empty() && suffix[0] == '&';
    if (leadingZero) return r;
    if (v < 65536) {
        if ((v & 0x8000) && !keepSmallPositive) r = {v | 0xFFFFFFFFFFFF0000ull, true};
    } else if (v <= 0xFFFFFFFFull) {
        // A single "&" doesn't help here: "80000000&" is still sign-extended, and only a leading
        // zero, "&&" or "?" keeps it positive.
        if (v & 0x80000000ull) r = {v | 0xFFFFFFFF00000000ull, true};
    }
    return r;
}

// Expects bare digits: with "&H" in front, the "&" stops the reading at once and the result is
// empty.
RadixNumber readHexText(std::string_view text) { return readRadixDigits(trimSpaces(text), 16); }

// Reads as far as the text makes sense and ignores the rest: "12abc" gives 12, "1.2.3" gives 1.2.
double readNumber(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n')) ++i;
    text.remove_prefix(i);
    if (!text.empty() && text[0] == '&') {
        std::string_view rest = text.substr(1);
        char k = rest.empty() ? 0 : rest[0];
        if (k == 'H' || k == 'h') return readRadixDigits(rest.substr(1), 16).value();
        if (k == 'B' || k == 'b') return readRadixDigits(rest.substr(1), 2).value();
        if (k == 'O' || k == 'o' || k == 'Q' || k == 'q') return readRadixDigits(rest.substr(1), 8).value();
        // "&" without a letter means octal: "&17" gives 15.
        return readRadixDigits(rest, 8).value();
    }
    std::string num;
    size_t p = 0;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) num += text[p++];
    bool digits = false, point = false;
    for (; p < text.size(); ++p) {
        char c = text[p];
        if (c >= '0' && c <= '9') {
            digits = true;
            num += c;
        } else if (c == '.' && !point) {
            point = true;
            num += c;
        } else {
            break;
        }
    }
    if (!digits) return 0.0;
    const size_t mantissaEnd = num.size();
    long long exponent = 0;
    if (p < text.size() && (text[p] == 'E' || text[p] == 'e' || text[p] == 'D' || text[p] == 'd')) {
        size_t q = p + 1;
        // The exponent letter is rewritten as "e", as from_chars doesn't know the Basic "D": "1D3"
        // becomes "1e3".
        std::string exp = "e";
        bool negative = false;
        if (q < text.size() && (text[q] == '+' || text[q] == '-')) {
            negative = text[q] == '-';
            exp += text[q++];
        }
        size_t start = q;
        while (q < text.size() && text[q] >= '0' && text[q] <= '9') {
            // The cap keeps a long row of digits from overflowing the counter; it is far beyond
            // the range of a Double anyway.
            exponent = std::min(exponent * 10 + (text[q] - '0'), 1000000LL);
            exp += text[q++];
        }
        // An exponent sign without digits is dropped, so "5E+" reads as 5.
        if (q > start) {
            num += exp;
            if (negative) exponent = -exponent;
        } else {
            exponent = 0;
        }
    }
    double v = 0.0;
    const std::errc ec = fromText(num, v);
    if (ec == std::errc::result_out_of_range) return largestWithin15Digits(std::string_view(num).substr(0, mantissaEnd), exponent);
    if (ec != std::errc()) return 0.0;
    return std::isfinite(v) ? v : 0.0;
}

// Positive numbers get a space where the minus would stand. 1234.5 has the digits "12345" and
// exponent 3, which gives " 1234.5".
std::string writeNumber(double value) {
    if (std::isnan(value)) return " 1.#QNAN";
    if (std::isinf(value)) return value > 0 ? " 1.#INF" : "-1.#INF";
    if (value == 0) return " 0";
    const std::string sign = value < 0 ? "-" : " ";
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));  // d.dddddddddddddde+XX, rounded
    std::string digits;
    const char* c = buf;
    // Only the digits are taken: the point printf writes follows the C locale, which a
    // host program may have changed.
    for (; *c && *c != 'e'; ++c)
        if (*c >= '0' && *c <= '9') digits += *c;
    // Taken from the rounded text, so a carry is already included: 9.999999999999999 prints as
    // 1.00000000000000e+01 and comes out as 10.
    int exp = std::atoi(c + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    const int n = static_cast<int>(digits.size());
    std::string body;
    // Plain notation needs at most 15 places before the point: 1E14 is written out, 1E15 becomes
    // "1E+15".
    if (exp >= 0 && exp + 1 <= 15) {
        if (n <= exp + 1) {
            body = digits + std::string(static_cast<size_t>(exp + 1 - n), '0');
        } else {
            body = digits.substr(0, static_cast<size_t>(exp + 1)) + "." + digits.substr(static_cast<size_t>(exp + 1));
        }
    } else if (exp < 0 && (-exp - 1) + n <= 15) {
        body = "." + std::string(static_cast<size_t>(-exp - 1), '0') + digits;
    } else {
        body = digits.substr(0, 1);
        if (n > 1) body += "." + digits.substr(1);
        body += exp < 0 ? "E-" : "E+";
        body += std::to_string(exp < 0 ? -exp : exp);
    }
    return sign + body;
}

}  // namespace zl
