/*
 * Pure text and number work: nothing here touches the disk, the callers hand the results to the
 * system. The path functions cut a drive or network name off the front and build the strings to
 * pass on, asking the code page whether a backslash is a whole character. They keep no state, so
 * the order of calls is free.
 */
#include "files/dirs.hpp"

#include <cmath>

#include "frame/trim.hpp"

namespace zl::dirs {

// A "\" counts only as a character of its own (not as the second byte of one).
std::optional<std::vector<std::string>> makeDirSteps(std::string_view path, const CodePage& cp) {
    std::string_view p = trimSpaces(path);
    std::string_view root, rest;
    if (p.size() >= 2 && p[1] == ':') {
        root = p.substr(0, 2);
        rest = p.size() > 3 ? p.substr(3) : std::string_view();
    } else if (p.size() >= 2 && p[0] == '\\' && p[1] == '\\') {
        std::size_t k = cp.find(p, "\\", 2);
        if (k == std::string_view::npos) return std::nullopt;
        root = p.substr(0, k);
        rest = p.substr(k + 1);
    } else {
        return std::nullopt;
    }
    if (cp.endsWithChar(rest, '\\')) rest.remove_suffix(1);
    std::vector<std::string> steps;
    std::string built(root);
    // "C:\A\B" arrives as root "C:" and rest "A\B", giving "C:\A" and then "C:\A\B". An empty rest
    // still gives one step, the root with a backslash, so a returned list is not empty.
    for (;;) {
        std::size_t k = cp.find(rest, "\\", 0);
        built += '\\';
        built.append(rest.substr(0, k));
        steps.push_back(built);
        if (k == std::string_view::npos) break;
        rest.remove_prefix(k + 1);
    }
    return steps;
}

bool tolerated(int libraryError) { return libraryError == 75 || libraryError == 76; }

ChangeDirPlan changeDirPlan(std::string_view path, const CodePage& cp) {
    std::string_view p = trimSpaces(path);
    ChangeDirPlan plan;
    if (p.size() >= 2 && p[1] == ':') {
        plan.drive = std::string(p.substr(0, 2));
        p.remove_prefix(2);
    }
    // The length test keeps a lone backslash: "C:\" must leave the folder "\", while "C:\A\"
    // becomes "\A".
    if (p.size() > 1 && cp.endsWithChar(p, '\\')) p.remove_suffix(1);
    plan.folder = std::string(p);
    return plan;
}

std::string volumeRoot(std::string_view drive, const CodePage& cp) {
    std::string d(drive);
    if (d.size() == 1) d += ':';
    if (d.empty()) return {};
    if (d.size() >= 2 && d[0] == '\\' && d[1] == '\\') {
        if (!cp.endsWithChar(d, '\\')) d += '\\';
        return d;
    }
    return std::string(1, d[0]) + ":\\";
}

std::string diskRoot(std::string_view drive, const CodePage& cp) {
    std::string d(trimSpaces(drive));
    if (d.size() == 1) d += ":\\";
    if (d.size() > 127) d.resize(cp.cut(d, 127));
    if (d.empty()) return {};
    if (!cp.endsWithChar(d, '\\')) d += '\\';
    return d;
}

double formatBytes(std::int64_t currency, std::int32_t& unit) {
    if (currency <= 0) {
        unit = 0;
        return 0;
    }
    long double bytes = static_cast<long double>(currency) / 10000.0L;
    if (unit == 0) {
        // Decimal digit groups of the whole bytes: 1..999 -> 0, 1000..999999 -> 1.
        std::int64_t whole = currency / 10000;
        int digits = 0;
        for (; whole > 0; whole /= 10) ++digits;
        // 1000 bytes have four digits, so unit 1 is picked although 1000 is below 1024; the scaled
        // 0.977 then rounds to 1.0.
        unit = digits > 0 ? (digits - 1) / 3 : 0;
    }
    long double scaled = bytes / std::pow(1024.0L, static_cast<long double>(unit));
    // One decimal, half away from zero (the amount is positive here).
    long double tenths = std::floor(scaled * 10.0L + 0.5L);
    // The caller's unit is not range-checked; a far negative one scales the amount beyond a double
    // and ends here as 0.
    if (!std::isfinite(static_cast<double>(tenths))) return 0;
    return static_cast<double>(tenths) / 10.0;  // as the text "n.n" reads back
}

}  // namespace zl::dirs
