/*
 * Walks text character by character under three schemes (one byte, lead and trail byte, UTF-8) and
 * searches, cuts and upper-cases it by those steps. The factories fill the fold and lead tables,
 * and the other methods only read them. charSize picks the scheme by kind; the searches, cut and
 * foldInto move forward with it from a character start, because a byte seen from behind may belong
 * to the character before it. Single-byte pages use plain byte operations instead.
 */
#include "core/codepage.hpp"

#include <cstring>

#include "core/fold.hpp"

namespace zl {
namespace {

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Decodes the well-formed sequence of `size` bytes at p.
char32_t decodeUtf8(const unsigned char* p, std::size_t size) {
    switch (size) {
        case 2: return static_cast<char32_t>(((p[0] & 0x1F) << 6) | (p[1] & 0x3F));
        case 3: return static_cast<char32_t>(((p[0] & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
        case 4:
            return static_cast<char32_t>(((p[0] & 0x07) << 18) | ((p[1] & 0x3F) << 12) | ((p[2] & 0x3F) << 6) |
                                         (p[3] & 0x3F));
        default: return p[0];
    }
}

std::size_t utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

void encodeUtf8(char32_t c, std::size_t size, char* out) {
    switch (size) {
        case 1: out[0] = static_cast<char>(c); break;
        case 2:
            out[0] = static_cast<char>(0xC0 | (c >> 6));
            out[1] = static_cast<char>(0x80 | (c & 0x3F));
            break;
        case 3:
            out[0] = static_cast<char>(0xE0 | (c >> 12));
            out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[2] = static_cast<char>(0x80 | (c & 0x3F));
            break;
        default:
            out[0] = static_cast<char>(0xF0 | (c >> 18));
            out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out[3] = static_cast<char>(0x80 | (c & 0x3F));
            break;
    }
}

// Bytes from 0x80 up map to themselves, so a malformed UTF-8 byte, which counts as one character,
// passes the fold unchanged.
std::array<std::uint8_t, 256> asciiUpper() {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[i] = static_cast<std::uint8_t>(i >= 'a' && i <= 'z' ? i - 32 : i);
    return t;
}

}  // namespace

const CodePage& CodePage::latin() {
    static const CodePage cp = [] {
        CodePage c;
        for (int i = 0; i < 256; ++i) c.upper_[i] = foldByte(static_cast<std::uint8_t>(i));
        return c;
    }();
    return cp;
}

CodePage CodePage::singleByte(std::uint32_t number, const std::array<std::uint8_t, 256>& upper) {
    CodePage c;
    c.number_ = number;
    c.upper_ = upper;
    return c;
}

CodePage CodePage::doubleByte(std::uint32_t number, const std::array<bool, 256>& lead,
                              const std::array<std::uint8_t, 256>& upper, std::vector<std::uint16_t> upperPairs) {
    CodePage c;
    c.number_ = number;
    c.kind_ = Kind::DoubleByte;
    c.lead_ = lead;
    // The loop below resets some entries to identity, lead bytes included, so a lead byte that
    // ends the text folds to itself.
    c.upper_ = upper;
    // A one-byte character never folds into a lead byte: the text would change shape.
    for (int i = 0; i < 256; ++i)
        if (lead[i] || lead[c.upper_[i]]) c.upper_[i] = static_cast<std::uint8_t>(i);
    // A table of another size is dropped and two-byte characters then stay unfolded; with 65536
    // entries, lead << 8 | trail is always in range.
    if (upperPairs.size() == 65536) c.upperPairs_ = std::move(upperPairs);
    return c;
}

CodePage CodePage::utf8(std::vector<char16_t> upperBmp) {
    CodePage c;
    c.number_ = 65001;
    c.kind_ = Kind::Utf8;
    c.upper_ = asciiUpper();
    if (upperBmp.size() == 65536) c.upperBmp_ = std::move(upperBmp);
    return c;
}

std::size_t CodePage::utf8Size(std::string_view text, std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(text.data()) + at;
    const std::size_t left = text.size() - at;
    const unsigned char b = p[0];
    std::size_t n;
    unsigned char lo = 0x80, hi = 0xBF;  // the range of the second byte
    if (b < 0x80) return 1;
    if (b >= 0xC2 && b <= 0xDF) {
        n = 2;
    } else if (b >= 0xE0 && b <= 0xEF) {
        n = 3;
        // E0 9F BF would be U+07FF, which fits in two bytes; the limits for E0 and F0 refuse such
        // overlong forms.
        if (b == 0xE0) lo = 0xA0;
        if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
        n = 4;
        if (b == 0xF0) lo = 0x90;
        if (b == 0xF4) hi = 0x8F;
    } else {
        // A stray continuation byte, C0, C1 or F5 and above counts as one character, so a walk
        // still moves on.
        return 1;
    }
    // The length test comes first so that no byte past the end is read; a sequence cut short is
    // stepped through byte by byte.
    if (left < n || p[1] < lo || p[1] > hi) return 1;
    for (std::size_t k = 2; k < n; ++k)
        if (!continuation(p[k])) return 1;
    return n;
}

std::size_t CodePage::charSize(std::string_view text, std::size_t at) const {
    switch (kind_) {
        case Kind::SingleByte: return 1;
        // A lead byte at the very end counts as one byte, so a walk never passes the end.
        case Kind::DoubleByte: return lead_[static_cast<unsigned char>(text[at])] && at + 1 < text.size() ? 2 : 1;
        case Kind::Utf8: return utf8Size(text, at);
    }
    return 1;
}

std::size_t CodePage::find(std::string_view hay, std::string_view needle, std::size_t from) const {
    if (from >= hay.size()) return std::string_view::npos;
    if (needle.empty()) return from;
    std::size_t walked = from;  // a character start at or before every candidate looked at
    for (std::size_t p = from;;) {
        // With 83 as a lead byte, a search for 5C in 83 5C 5C from 0 first hits 1; the walk goes
        // from 0 to 2, past the hit, so the search resumes at 2 and returns 2. walked is kept
        // between rounds, so no stretch is walked twice.
        p = hay.find(needle, p);
        if (p == std::string_view::npos || bytewise()) return p;
        while (walked < p) walked += charSize(hay, walked);
        if (walked == p) return p;
        p = walked;  // the candidate lay inside a character: go on from the next one
    }
}

std::size_t CodePage::rfindChar(std::string_view text, char c) const {
    if (bytewise()) return text.rfind(c);
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += charSize(text, i))
        if (text[i] == c) last = i;
    return last;
}

std::size_t CodePage::rfindAnyChar(std::string_view text, std::string_view set) const {
    if (bytewise()) return text.find_last_of(set);
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < text.size(); i += charSize(text, i))
        if (set.find(text[i]) != std::string_view::npos) last = i;
    return last;
}

bool CodePage::endsWithChar(std::string_view text, char c) const {
    if (text.empty() || text.back() != c) return false;
    if (bytewise()) return true;
    // The matching last byte may be a trail byte: with 83 as a lead byte, 83 5C gives npos here
    // and the answer is false.
    return rfindChar(text, c) == text.size() - 1;
}

std::size_t CodePage::cut(std::string_view text, std::size_t limit) const {
    if (text.size() <= limit) return text.size();
    if (bytewise()) return limit;
    std::size_t i = 0;
    for (;;) {
        // The text is longer than limit, so the walk passes limit before the end. With 83 as a
        // lead byte, 41 83 5C cut at 2 steps to 1, then sees 3, and returns 1.
        std::size_t next = i + charSize(text, i);
        if (next > limit) return i;
        i = next;
    }
}

void CodePage::foldInto(std::string& out, std::string_view text) const {
    out.resize(text.size());
    if (text.empty()) return;
    if (kind_ == Kind::SingleByte) {
        for (std::size_t i = 0; i < text.size(); ++i)
            out[i] = static_cast<char>(upper_[static_cast<unsigned char>(text[i])]);
        return;
    }
    // Copied whole first, so a character that is not folded is already in place; text must not
    // overlap out.
    std::memcpy(out.data(), text.data(), text.size());
    const auto* in = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = charSize(text, i);
        if (n == 1) {
            out[i] = static_cast<char>(upper_[in[i]]);
        } else if (kind_ == Kind::DoubleByte) {
            if (!upperPairs_.empty()) {
                const std::uint16_t u = upperPairs_[static_cast<std::size_t>(in[i]) << 8 | in[i + 1]];
                out[i] = static_cast<char>(u >> 8);
                out[i + 1] = static_cast<char>(u & 0xFF);
            }
        } else if (!upperBmp_.empty() && (n == 2 || n == 3)) {
            // Four-byte characters are left alone, as the table ends at U+FFFF. An entry of U+0049
            // for U+0131 would take one byte instead of two, so that character would stay.
            const char32_t c = decodeUtf8(in + i, n);
            const char32_t u = upperBmp_[c];
            // A surrogate cannot stand alone, and the text keeps its length.
            if (u != c && (u < 0xD800 || u > 0xDFFF) && utf8Length(u) == n) encodeUtf8(u, n, &out[i]);
        }
        i += n;
    }
}

std::string CodePage::fold(std::string_view text) const {
    std::string out;
    foldInto(out, text);
    return out;
}

}  // namespace zl
