// sources: src/files/walk.cpp src/text/paths.cpp src/frame/numtext.cpp
// File names and masks as a directory and a caller give them: the wildcard test
// against a plain reading of its rule (a reused mask answering as a fresh one),
// the order of stored lists, and the numbered free name.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "files/walk.hpp"
#include "support/input.hpp"
#include "text/paths.hpp"

namespace {

// Folds a to z by arithmetic and the seven bytes in from to the byte at the same index in to;
// other bytes pass unchanged. The arrays and the loop's 7 must change together.
unsigned char upper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 'a' + 'A');
    const unsigned char from[] = {0x84, 0x94, 0x81, 0x82, 0xA4, 0x86, 0x87};
    const unsigned char to[] = {0x8E, 0x99, 0x9A, 0x90, 0xA5, 0x8F, 0x80};
    for (int i = 0; i < 7; ++i)
        if (c == from[i]) return to[i];
    return c;
}

std::string folded(std::string_view t) {
    std::string out;
    for (char c : t) out += static_cast<char>(upper(static_cast<unsigned char>(c)));
    return out;
}

// The rule as it is told: 1-based positions, position 0 holding no character.
bool matchMask(std::string_view rawName, std::string_view rawMask) {
    const std::string name = folded(rawName), mask = folded(rawMask);
    if (mask.find('*') == std::string::npos && mask.find('?') == std::string::npos) return name == mask;
    std::size_t d = 0;
    // d ends as the 1-based position of the last dot, or 0 without one: "A.B.TXT" gives 4.
    for (std::size_t i = 0; i < name.size(); ++i)
        if (name[i] == '.') d = i + 1;
    std::size_t n = 1, m = 1;
    for (;;) {
        if (m > mask.size()) return n > name.size();
        // A name used up before its mask fails even if only a star is left, so "A*" refuses "A".
        if (n > name.size()) return false;
        const char c = mask[m - 1];
        // n is 0 after a star on a name without a dot; the guard keeps name[n - 1] in bounds.
        const bool sameByte = n >= 1 && name[n - 1] == c;
        if (sameByte || c == '?') {
            ++n;
            ++m;
        } else if (c == '*') {
            // A star jumps to the last dot instead of trying every length: "*.TXT" on "A.B.TXT"
            // goes on at position 4. n may move back, but m grows each round, so the loop ends.
            n = d;
            ++m;
            // Fewer than two mask characters after the star end the test with a match.
            if (!(m < mask.size())) return true;
        } else {
            return false;
        }
    }
}

// Folds only a to z, unlike upper, compares bytes as unsigned and puts a prefix first: "ab" before
// "ABC".
int storedCompare(std::string_view a, std::string_view b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
        if (x >= 'a' && x <= 'z') x = static_cast<unsigned char>(x - 32);
        if (y >= 'a' && y <= 'z') y = static_cast<unsigned char>(y - 32);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

void nextName(std::string_view fileName, std::uint8_t taken) {
    // A name without a folder gives "\" here, so its candidates must start with that.
    std::string folder = zl::appendSlash(zl::pathFromFile(fileName));
    std::string previous;
    int asked = 0;
    std::string name = zl::walk::nextFileName(fileName, [&](const std::string& candidate) {
        FUZZ_CHECK(candidate.compare(0, folder.size(), folder) == 0);
        FUZZ_CHECK(candidate != previous);
        previous = candidate;
        // Reports the first taken % 8 candidates as in use: 10 refuses two and accepts the third,
        // leaving asked at 3.
        return asked++ < taken % 8;
    });
    if (name.empty()) return;  // the number could no longer grow
    FUZZ_CHECK(name == previous);
    FUZZ_CHECK(asked == taken % 8 + 1);
    const std::size_t dot = name.rfind('.');
    FUZZ_CHECK(dot != std::string::npos && name.size() - dot - 1 >= 3);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto taken = in.number<std::uint8_t>();
    const std::string_view mask = in.text();
    const std::string_view name = in.text();
    const std::string_view other = in.rest();

    const zl::walk::Mask reused(mask);
    FUZZ_CHECK(reused.matches(name) == matchMask(name, mask));
    FUZZ_CHECK(reused.matches(other) == matchMask(other, mask));
    FUZZ_CHECK(zl::walk::MATCHMASK(name, mask) == matchMask(name, mask));

    const int c = storedCompare(name, other);
    FUZZ_CHECK(zl::walk::storedLess(name, other) == (c < 0));
    // Equal names must be less in neither direction.
    FUZZ_CHECK(zl::walk::storedLess(other, name) == (c > 0));

    nextName(name, taken);
    return 0;
}
