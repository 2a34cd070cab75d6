#include "files/version.hpp"

#include <cmath>
#include <cstdio>

#include "files/codes.hpp"
#include "files/walk.hpp"
#include "frame/numtext.hpp"
#include "frame/trim.hpp"

namespace zl::version {

static std::string two(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02u", v);
    return buf;
}

double buildNumber(std::uint32_t ls) {
    std::string text = two(ls & 0xFFFF);
    if (ls > 0xFFFF) text = two(ls >> 16) + text;
    return readNumber(text);
}

std::string dateText(int year, int month, int day, int hour, int minute, int second) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%02d.%02d.%d %02d:%02d:%02d", day, month, year, hour, minute, second);
    return buf;
}

static std::string decimal(double v) { return walk::formatWhole(v, 1); }

std::string describe(const Record& r) {
    return decimal(r.major) + "." + decimal(r.minor) + "." + decimal(r.build) + " " + r.dateText;
}

// The text up to the separator, and the rest after it; no separator: all of it.
static std::string_view cut(std::string_view& rest, char separator) {
    std::size_t k = rest.find(separator);
    std::string_view field = rest.substr(0, k);
    rest = k == std::string_view::npos ? std::string_view() : rest.substr(k + 1);
    return field;
}

Record parse(std::string_view text) {
    std::string_view rest = trimSpaces(text);
    Record r;
    r.major = readNumber(cut(rest, '.'));
    r.minor = readNumber(cut(rest, '.'));
    r.build = readNumber(cut(rest, ' '));
    r.dateText = std::string(rest.substr(0, 19));
    return r;
}

std::string key(const Record& r) {
    return walk::formatWhole(r.major, 4) + walk::formatWhole(r.minor, 4) + walk::formatWhole(r.build, 4);
}

std::string dateKey(std::string_view d) {
    auto at = [&](std::size_t pos, std::size_t len) { return pos < d.size() ? d.substr(pos, len) : std::string_view(); };
    std::string k;
    for (auto part : {at(6, 4), at(3, 2), at(0, 2), at(11, 2), at(14, 2), at(17, 2)}) k.append(part);
    return k;
}

// Whole as the four-digit key writes it: half away from zero (std::round, exact
// where floor(v + 0.5) would round the sum itself).
static double round(double v) {
    if (!std::isfinite(v)) return 0;
    return std::round(v);
}

static int order(const std::string& a, const std::string& b) {
    int c = a.compare(b);  // bytes as unsigned, a beginning before the longer text
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

int compare(const Record& first, const Record& second, bool compareSizes, std::uint32_t firstSize,
            std::uint32_t secondSize) {
    // Field by field as whole numbers: the same order as comparing the four-digit
    // keys, and still right for fields of five digits and more (build 10000 > 9999).
    const double a[] = {round(first.major), round(first.minor), round(first.build)};
    const double b[] = {round(second.major), round(second.minor), round(second.build)};
    for (int i = 0; i < 3; ++i)
        if (a[i] != b[i]) return a[i] > b[i] ? zlFirstNewer : zlFirstOlder;
    if (int c = order(dateKey(first.dateText), dateKey(second.dateText))) return c > 0 ? zlFirstNewer : zlFirstOlder;
    if (!compareSizes) return zlFilesAlike;
    if (firstSize > secondSize) return zlFirstNewer;
    return firstSize == secondSize ? zlFilesAlike : zlFirstOlder;
}

}  // namespace zl::version
