// What the reference examples use from VBA itself: Environ$("TEMP"), Kill and a
// file written with Open ... For Output, so each Example test makes the same calls
// as the page's VBA.
#pragma once

#include <windows.h>

#include <string>

namespace vbt {

// Environ$("TEMP") & "\" & name
inline std::string tempFile(const std::string& name) {
    char buf[MAX_PATH] = {};
    DWORD n = GetEnvironmentVariableA("TEMP", buf, sizeof buf);
    std::string dir(buf, n < sizeof buf ? n : 0);
    return dir + "\\" + name;
}

// Kill f (when it is there)
inline void kill(const std::string& f) {
    SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(f.c_str());
}

// Open f For Output As #1: Print #1, bytes;: Close #1
inline bool writeFile(const std::string& f, const std::string& bytes) {
    HANDLE h = CreateFileA(f.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return false;
    DWORD w = 0;
    BOOL ok = bytes.empty() || WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &w, nullptr);
    CloseHandle(h);
    return ok && w == bytes.size();
}

inline std::string readFile(const std::string& f) {
    HANDLE h = CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return "<missing>";
    std::string out;
    char buf[4096];
    DWORD n = 0;
    while (ReadFile(h, buf, sizeof buf, &n, nullptr) && n > 0) out.append(buf, n);
    CloseHandle(h);
    return out;
}

}  // namespace vbt
