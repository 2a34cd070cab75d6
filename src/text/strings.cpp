/*
 * Searches and edits texts by byte position. Counting and listing delimiters share one pattern:
 * findFrom does the search when the code page is bytewise, and the code page's own find does it
 * otherwise. The editing helpers build a new string and accept numbers outside the text without
 * failing.
 */
#include "text/strings.hpp"

#include <cstring>

namespace zl {

// Jumps to each candidate first byte with memchr and compares the rest with memcmp. The early
// tests keep hay.size() - from and the last start from wrapping below zero.
std::size_t findFrom(std::string_view hay, std::string_view needle, std::size_t from) {
    if (from >= hay.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    if (needle.size() > hay.size() - from) return std::string_view::npos;
    const char* base = hay.data();
    const char* p = base + from;
    // For "abcab" and "ab" this is offset 3, so a match at the very end is still found and memcmp
    // never reads past the text.
    const char* last = base + (hay.size() - needle.size());  // last possible start
    const char first = needle[0];
    const char* rest = needle.data() + 1;
    const size_t restLen = needle.size() - 1;
    while (p <= last) {
        p = static_cast<const char*>(std::memchr(p, first, static_cast<size_t>(last - p) + 1));
        if (!p) return std::string_view::npos;
        if (std::memcmp(p + 1, rest, restLen) == 0) return static_cast<size_t>(p - base);
        ++p;
    }
    return std::string_view::npos;
}

namespace {

// Walks field by field: a,"b,c",d gives 2, because the quoted part is skipped before the next
// comma is sought. A quote inside a field has no effect, so a"b,c" gives 1.
std::int32_t countQuotedCommas(std::string_view text) {
    std::int32_t commas = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        // Start of a field.
        while (i < n && text[i] == ' ') ++i;
        if (i < n && text[i] == '"') {
            size_t close = text.find('"', i + 1);
            if (close == std::string_view::npos) break;  // unclosed: no comma counts any more
            i = close + 1;
        }
        size_t comma = text.find(',', i);
        if (comma == std::string_view::npos) break;
        ++commas;
        i = comma + 1;
    }
    return commas;
}

}  // namespace

std::int32_t countDelimiters(std::string_view text, std::string_view delimiter, const CodePage& cp) {
    if (text.empty()) return 0;
    // Quotes and commas are never the second byte of a character: the byte rule holds.
    if (delimiter.empty()) return countQuotedCommas(text);
    std::int32_t count = 0;
    if (cp.bytewise()) {
        // Resuming behind the whole match keeps finds from overlapping: "aaaa" holds "aa" twice.
        for (size_t p = findFrom(text, delimiter, 0); p != std::string_view::npos;
             p = findFrom(text, delimiter, p + delimiter.size()))
            ++count;
        return count;
    }
    // A match of whole characters ends on a character boundary, so the next search starts on one.
    for (size_t p = cp.find(text, delimiter, 0); p != std::string_view::npos;
         p = cp.find(text, delimiter, p + delimiter.size()))
        ++count;
    return count;
}

std::string delimiterPositions(std::string_view text, std::string_view delimiter, std::int32_t count,
                               const CodePage& cp) {
    std::string out;
    if (text.empty()) return out;
    const bool bytewise = cp.bytewise();
    size_t from = 0;
    // The 64-bit counter lets the loop end even for the largest count. With "a,b,c", a comma and
    // count 1, two rounds give "2;4"; a negative count gives an empty result.
    for (std::int64_t round = 0; round <= count; ++round) {
        size_t p = bytewise ? findFrom(text, delimiter, from) : cp.find(text, delimiter, from);
        // A miss changes nothing, so every later round would miss as well.
        if (p == std::string_view::npos) break;
        out += std::to_string(p + 1);
        out += ';';
        // Moving on by one character rather than the delimiter's length lets finds overlap: "aaa"
        // with "aa" and count 1 gives "1;2".
        from = p + (bytewise ? 1 : cp.charSize(text, p));
    }
    if (!out.empty()) out.pop_back();
    return out;
}

std::string insertInString(std::string_view text, std::string_view insert, std::int32_t position) {
    std::int64_t len = static_cast<std::int64_t>(text.size());
    // For "abc", position 1 inserts in front and 4 at the end; 0 or 5 also falls back to the end.
    size_t k = (position >= 1 && position <= len + 1) ? static_cast<size_t>(position - 1) : text.size();
    std::string out;
    out.reserve(text.size() + insert.size());
    out.append(text.substr(0, k));
    out.append(insert);
    out.append(text.substr(k));
    return out;
}

std::string deleteInString(std::string_view text, std::int32_t start, std::int32_t count) {
    std::int64_t len = static_cast<std::int64_t>(text.size());
    if (text.empty() || start < 1 || start > len || count <= 0) return std::string(text);
    size_t k = static_cast<size_t>(start - 1);
    std::string out(text.substr(0, k));
    // The sum is 64-bit, so a huge count cannot overflow. "abcdef" with start 3 and count 2 keeps
    // "ab" and resumes at offset 4, giving "abef".
    std::int64_t end = static_cast<std::int64_t>(k) + count;
    if (end < len) out.append(text.substr(static_cast<size_t>(end)));
    return out;
}

std::uint8_t asciiAt(std::string_view text, std::int32_t index) {
    std::string_view t = trimSpaces(text);
    // The index counts from the first byte that is not a space: index 0 of "  AB" gives 65.
    if (index < 0 || static_cast<std::uint32_t>(index) >= t.size()) return 0;
    return static_cast<std::uint8_t>(t[static_cast<size_t>(index)]);
}

}  // namespace zl
