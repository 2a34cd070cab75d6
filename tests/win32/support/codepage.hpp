// Texts and names in the ANSI code page the test program runs under, as a VB
// program on that Windows would pass them: wide text made into the code page's
// bytes, double-byte characters picked by their second byte, names in the code
// page's own script. The code-page runs of CTest set the code page (see
// cmake/codepages.cmake); the ordinary run is 1252.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace cpt {

inline UINT acp() { return GetACP(); }

inline bool doubleByte() {
    CPINFO info{};
    return GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 2;
}

// The code page's bytes of a wide text; empty when a character has no exact
// place in the code page (nothing replaced by a look-alike).
inline std::string bytes(std::wstring_view w) {
    if (w.empty()) return {};
    BOOL lossy = FALSE;
    const UINT cp = acp();
    const bool utf8 = cp == CP_UTF8;
    const DWORD flags = utf8 ? 0 : WC_NO_BEST_FIT_CHARS;
    int n = WideCharToMultiByte(CP_ACP, flags, w.data(), static_cast<int>(w.size()), nullptr, 0, nullptr,
                                utf8 ? nullptr : &lossy);
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, flags, w.data(), static_cast<int>(w.size()), out.data(), n, nullptr,
                        utf8 ? nullptr : &lossy);
    if (lossy) return {};
    return out;
}

inline std::wstring wide(std::string_view b) {
    if (b.empty()) return {};
    int n = MultiByteToWideChar(CP_ACP, 0, b.data(), static_cast<int>(b.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) MultiByteToWideChar(CP_ACP, 0, b.data(), static_cast<int>(b.size()), out.data(), n);
    return out;
}

// Double-byte characters of the code page in force whose second byte is
// `trail`, as their two bytes, each one a real character that converts back to
// the same two bytes; none under a single-byte code page or UTF-8.
inline std::vector<std::string> withTrail(char trail, size_t want = 2) {
    std::vector<std::string> found;
    if (!doubleByte()) return found;
    for (int lead = 0x81; lead <= 0xFE && found.size() < want; ++lead) {
        if (!IsDBCSLeadByteEx(acp(), static_cast<BYTE>(lead))) continue;
        const char two[2] = {static_cast<char>(lead), trail};
        wchar_t w[2] = {};
        if (MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, two, 2, w, 2) != 1) continue;
        if (w[0] < 0x80 || w[0] == 0x30FB || w[0] == 0xFFFD) continue;
        if (bytes(std::wstring_view(w, 1)) != std::string(two, 2)) continue;
        found.emplace_back(two, 2);
    }
    return found;
}

// A few letters of the code page's own script (wide), for names and lines.
inline std::wstring script() {
    switch (acp()) {
        case 932: return L"\u8868\u30BD\u80FD\u65E5\u672C";     // 表ソ能日本
        case 936: return L"\u4E2D\u6587\u540D\u5B57";            // 中文名字
        case 949: return L"\uD55C\uAD6D\uC5B4\uC774\uB984";      // 한국어이름
        case 1251: return L"\u0416\u0443\u0440\u043D\u0430\u043B";  // Журнал
        case CP_UTF8: return L"\u8868\u0416\uD55C\u00E9\U0001F600";  // 表Жé😀 (two to four bytes)
        default: return L"caf\u00E9 \u00C5ngstr\u00F6m";           // café Ångström
    }
}

// Whether Wine can store a file named in the code page's script here: it cannot
// when the Unix locale is not a UTF-8 one (plain "C"). The code-page runs
// always can; tests that make such names skip in an ordinary run that cannot.
inline bool unixHoldsNames() {
    wchar_t dir[MAX_PATH];
    GetTempPathW(MAX_PATH, dir);
    std::wstring probe = std::wstring(dir) + L"zl-cp-probe-" + std::to_wstring(GetCurrentProcessId()) + script();
    HANDLE h = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    CloseHandle(h);
    DeleteFileW(probe.c_str());
    return true;
}

}  // namespace cpt
