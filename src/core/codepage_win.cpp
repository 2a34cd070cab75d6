// The code page in force, built once from what the system says of it: its lead
// bytes, and its upper case (each character converted to UTF-16, upper-cased
// there and converted back, kept only when it comes back whole in the code
// page). 1252 keeps the library's own table.
#include <windows.h>

#include "core/codepage.hpp"

namespace zl {
namespace {

// The upper case of one character of `bytes` in code page `cp`, or the same
// bytes when it has none that converts back exactly.
std::string upperOf(UINT cp, const char* bytes, int size) {
    wchar_t w[2] = {};
    if (MultiByteToWideChar(cp, MB_ERR_INVALID_CHARS, bytes, size, w, 2) != 1) return std::string(bytes, size);
    wchar_t u = w[0];
    CharUpperBuffW(&u, 1);
    if (u == w[0]) return std::string(bytes, size);
    char out[4] = {};
    BOOL lossy = FALSE;
    int n = WideCharToMultiByte(cp, WC_NO_BEST_FIT_CHARS, &u, 1, out, sizeof out, nullptr, &lossy);
    if (n != size || lossy) return std::string(bytes, size);
    return std::string(out, n);
}

std::array<std::uint8_t, 256> singleUpper(UINT cp) {
    std::array<std::uint8_t, 256> t{};
    for (int i = 0; i < 256; ++i) {
        const char b = static_cast<char>(i);
        t[i] = static_cast<std::uint8_t>(i < 128 ? (i >= 'a' && i <= 'z' ? i - 32 : i)
                                                 : static_cast<unsigned char>(upperOf(cp, &b, 1)[0]));
    }
    return t;
}

CodePage build(UINT cp) {
    if (cp == CP_UTF8) {
        std::vector<wchar_t> all(65536);
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<wchar_t>(i);
        CharUpperBuffW(all.data(), static_cast<DWORD>(all.size()));
        return CodePage::utf8(std::vector<char16_t>(all.begin(), all.end()));
    }
    CPINFO info{};
    if (!GetCPInfo(cp, &info) || info.MaxCharSize != 2) return CodePage::singleByte(cp, singleUpper(cp));
    std::array<bool, 256> lead{};
    for (int i = 0; i < 256; ++i) lead[i] = IsDBCSLeadByteEx(cp, static_cast<BYTE>(i)) != 0;
    std::vector<std::uint16_t> pairs(65536);
    for (std::size_t i = 0; i < pairs.size(); ++i) pairs[i] = static_cast<std::uint16_t>(i);
    for (int l = 0; l < 256; ++l) {
        if (!lead[l]) continue;
        for (int t = 0x40; t < 256; ++t) {
            const char two[2] = {static_cast<char>(l), static_cast<char>(t)};
            const std::string u = upperOf(cp, two, 2);
            const auto u0 = static_cast<unsigned char>(u[0]), u1 = static_cast<unsigned char>(u[1]);
            if (lead[u0]) pairs[static_cast<std::size_t>(l) << 8 | static_cast<std::size_t>(t)] =
                static_cast<std::uint16_t>(u0 << 8 | u1);
        }
    }
    // One-byte characters of a double-byte code page (ASCII, half-width kana) by the same rule.
    std::array<std::uint8_t, 256> upper = singleUpper(cp);
    return CodePage::doubleByte(cp, lead, upper, std::move(pairs));
}

}  // namespace

const CodePage& activeCodePage() {
    // A process keeps its code page: built on first use; 1252 is the library's own.
    static const UINT acp = GetACP();
    if (acp == 1252) return CodePage::latin();
    static const CodePage cp = build(acp);
    return cp;
}

}  // namespace zl
