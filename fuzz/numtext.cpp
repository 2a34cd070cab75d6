// sources: src/frame/numtext.cpp
// Number text on arbitrary bytes: the general reader, the hexadecimal reader
// against a plain reading of its rules, and writing a Double then reading it back.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/numtext.hpp"
#include "support/input.hpp"

namespace {

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// The hexadecimal text rules step by step: digits, 64-bit overflow, the sign
// rule by size and bit, the suffixes. The value is `bits` less `minus`.
struct Hex {
    std::uint64_t bits = 0;
    std::uint64_t minus = 0;  // 0, 2^16 or 2^32
    double value() const {
        if (minus) return static_cast<double>(static_cast<std::int64_t>(bits) - static_cast<std::int64_t>(minus));
        return static_cast<double>(bits);
    }
    std::uint64_t low() const { return bits - minus; }
};

Hex referenceHex(std::string_view text) {
    std::string_view t = trimmed(text);
    std::size_t n = 0;
    unsigned __int128 v = 0;
    bool overflow = false;
    while (n < t.size() && hexDigit(t[n]) >= 0) {
        v = v * 16 + static_cast<unsigned>(hexDigit(t[n]));
        if (v > UINT64_MAX) overflow = true;
        ++n;
    }
    if (n == 0 || overflow) return {};
    Hex h{static_cast<std::uint64_t>(v), 0};
    std::string_view suffix = t.substr(n);
    if (suffix.substr(0, 2) == "&&") return h;
    if (suffix.substr(0, 1) == "?") return (h.bits >> 63) ? Hex{} : h;
    if (t[0] == '0') return h;
    if (h.bits < 65536) {
        if ((h.bits & 0x8000) && suffix.substr(0, 1) != "&") h.minus = 65536;
    } else if (h.bits <= 0xFFFFFFFFull && (h.bits & 0x80000000ull)) {
        h.minus = 1ull << 32;
    }
    return h;
}

void readers(std::string_view text) {
    const double v = zl::readNumber(text);
    FUZZ_CHECK(std::isfinite(v));
    // The end of the text stops a number like any byte that does not fit.
    FUZZ_CHECK(zl::readNumber(std::string(text) + "x") == v);
    if (text.find_first_of("0123456789&") == std::string_view::npos) FUZZ_CHECK(v == 0);

    const Hex ref = referenceHex(text);
    const zl::RadixNumber hex = zl::readHexText(text);
    FUZZ_CHECK(hex.low32() == static_cast<std::int32_t>(static_cast<std::uint32_t>(ref.low())));
    FUZZ_CHECK(hex.low16() == static_cast<std::int16_t>(static_cast<std::uint16_t>(ref.low())));
    FUZZ_CHECK(hex.value() == ref.value());
    // The general reader's "&H" form is the hexadecimal reader.
    const std::string_view t = trimmed(text);
    FUZZ_CHECK(zl::readNumber("&H" + std::string(t)) == hex.value());
    FUZZ_CHECK(zl::readNumber(" \t\n&h" + std::string(t)) == hex.value());
}

void roundTrip(double x) {
    if (!std::isfinite(x)) return;
    const std::string s = zl::writeNumber(x);
    FUZZ_CHECK(s.size() >= 2 && s.size() <= 22);
    FUZZ_CHECK(s[0] == (x < 0 ? '-' : ' '));
    FUZZ_CHECK(s.find_first_not_of("0123456789.E+-", 1) == std::string::npos);
    const std::size_t e = s.find('E');
    const std::string_view mantissa = std::string_view(s).substr(0, e);
    if (mantissa.find('.') != std::string_view::npos) FUZZ_CHECK(mantissa.back() != '0' && mantissa.back() != '.');
    const double back = zl::readNumber(s);
    // 15 significant digits: at most half a unit of the 15th digit, plus the
    // reading's own rounding.
    FUZZ_CHECK(std::fabs(back - x) <= 5.3e-15 * std::fabs(x));
    // A 15-digit text survives the trip through a Double.
    FUZZ_CHECK(zl::writeNumber(back) == s);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    readers(text);
    if (size >= sizeof(double)) {
        double x;
        std::memcpy(&x, data, sizeof x);
        roundTrip(x);
    }
    return 0;
}
