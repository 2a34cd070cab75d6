// sources: src/text/strings.cpp src/text/paths.cpp
// The string and path helpers on arbitrary texts and numbers, each against a
// plain reading of its rule: delimiter counts and positions, insert, delete,
// one byte by index, and the three path splits.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/input.hpp"
#include "support/reference.hpp"
#include "text/paths.hpp"
#include "text/strings.hpp"

namespace {

// Strips spaces only, not tabs, and returns a view into the caller's bytes.
std::string_view trimmed(std::string_view t) {
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    return t;
}

std::string positions(std::string_view text, std::string_view delimiter, std::int32_t count) {
    std::string out;
    if (text.empty()) return out;
    std::size_t from = 0;  // 0-based: position `from` + 1
    // Runs at most count + 1 rounds, none for a negative count; the 64-bit i can pass the largest
    // count without overflow.
    for (std::int64_t i = 0; i <= count; ++i) {
        auto p = fuzz::ref::find(text, delimiter, from);
        if (!p) break;  // nothing changes in this round, nor in any later one
        out += std::to_string(*p + 1) + ";";
        // The search resumes one byte after a hit, so hits may overlap: "aa" in "aaa" gives "1;2",
        // while countDelimiters steps over the whole delimiter and counts 1.
        from = *p + 1;
    }
    if (!out.empty()) out.pop_back();
    return out;
}

void parse(std::string_view text, std::string_view delimiter, std::int32_t count) {
    FUZZ_CHECK(zl::countDelimiters(text, delimiter) == fuzz::ref::countDelimiters(text, delimiter));
    FUZZ_CHECK(zl::delimiterPositions(text, delimiter, count) == positions(text, delimiter, count));
}

void edit(std::string_view text, std::string_view insert, std::int32_t position, std::int32_t start,
          std::int32_t count, std::int32_t index) {
    const std::int64_t len = static_cast<std::int64_t>(text.size());
    // A position outside 1 to len + 1 appends: for "abc", position 2 gives k = 1 and position 0
    // gives k = 3.
    const std::int64_t k = (position >= 1 && position <= len + 1) ? position - 1 : len;
    FUZZ_CHECK(zl::insertInString(text, insert, position) ==
               std::string(text.substr(0, static_cast<std::size_t>(k))) + std::string(insert) +
                   std::string(text.substr(static_cast<std::size_t>(k))));

    std::string deleted(text);
    if (!text.empty() && start >= 1 && start <= len && count > 0) {
        // Cuts count to what is left from start: "abcde" from 4 with count 10 loses 2 bytes.
        const std::int64_t n = std::min<std::int64_t>(count, len - (start - 1));
        deleted.erase(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(n));
    }
    FUZZ_CHECK(zl::deleteInString(text, start, count) == deleted);

    const std::string_view t = trimmed(text);
    // index is 0-based and applies to the trimmed text, unlike position and start: " A" at 0 gives
    // 65. An index outside gives 0.
    const std::uint8_t byte =
        index >= 0 && index < static_cast<std::int64_t>(t.size()) ? static_cast<std::uint8_t>(t[static_cast<std::size_t>(index)]) : 0;
    FUZZ_CHECK(zl::asciiAt(text, index) == byte);
}

void paths(std::string_view name) {
    const std::string_view t = trimmed(name);
    // k: the 1-based position of the last backslash, 0 when there is none.
    std::size_t k = 0, dot = 0;
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\\') k = i + 1;
        // The last dot of the whole text counts, even one before the last backslash: "a.b\c" has
        // the extension "b\c".
        if (t[i] == '.') dot = i + 1;
    }
    // A backslash in first place counts as none: "\a" has no path and is its own file name, while
    // "C:\a.b" splits into "C:" and "a.b".
    FUZZ_CHECK(zl::pathFromFile(name) == (k > 1 ? t.substr(0, k - 1) : std::string_view()));
    FUZZ_CHECK(zl::fileFromPath(name) == (k > 1 ? t.substr(k) : t));
    FUZZ_CHECK(zl::extensionFromFile(name) == (dot > 1 ? t.substr(dot) : std::string_view()));
    // Takes the untrimmed name, so a space after a final backslash brings a second one; an empty
    // name gives "\".
    const std::string slash = zl::appendSlash(name);
    FUZZ_CHECK(slash == (!name.empty() && name.back() == '\\' ? std::string(name) : std::string(name) + "\\"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    // Numbers come off the end, count from the last four bytes, and must be read before rest()
    // takes what remains.
    const auto count = in.number<std::int32_t>();
    const auto position = in.number<std::int32_t>();
    const auto start = in.number<std::int32_t>();
    const auto deleteCount = in.number<std::int32_t>();
    const auto index = in.number<std::int32_t>();
    const std::string_view text = in.text();
    const std::string_view delimiter = in.text();
    const std::string_view other = in.rest();
    parse(text, delimiter, count);
    // The delimiter doubles as the text to insert.
    edit(text, delimiter, position, start, deleteCount, index);
    paths(text);
    paths(other);
    return 0;
}
