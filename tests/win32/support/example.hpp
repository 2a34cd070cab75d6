// What the reference examples use from VBA itself: Environ$("TEMP"), Kill and a
// file written with Open ... For Output, so each Example test makes the same calls
// as the page's VBA.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "vbcall.hpp"

namespace vbt {

// A String ByVal as VB passes it: a BSTR (its length before the bytes), made for
// one call and freed when the call's expression ends.
struct ByValText {
    VbString s;
    explicit ByValText(std::string_view t) : s(t) {}
    operator const char*() const { return s.val(); }
};

template <class A, class X>
decltype(auto) byVal(X&& x) {
    if constexpr (std::is_same_v<A, const char*>)
        return ByValText(std::string_view(x));
    else
        return std::forward<X>(x);
}

// vfn<Sig>("ZLNAME"): the export called as a VB program calls it, every
// `const char*` of the signature (a String ByVal) taking a text.
template <class Sig>
struct VbFn;
template <class R, class... A>
struct VbFn<R(A...)> {
    typename Fn<R(A...)>::type f;
    template <class... X>
    R operator()(X&&... x) const {
        return f(byVal<A>(std::forward<X>(x))...);
    }
};
template <class Sig>
VbFn<Sig> vfn(const char* name) {
    return VbFn<Sig>{fn<Sig>(name)};
}

// Environ$("TEMP") for the examples: a folder of this test program's own under
// the prefix's temp folder, set as the process's TEMP at first use. The code-page
// runs run the same program side by side in one prefix; with one TEMP they would
// write each other's example files. Removed with its contents at exit.
inline void removeTree(const std::string& dir) {
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            const std::string name = fd.cFileName, path = dir + "\\" + name;
            if (name == "." || name == "..") continue;
            SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
                removeTree(path);
            else
                DeleteFileA(path.c_str());
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

struct ExampleTemp {
    std::string dir;
    ~ExampleTemp() {
        if (!dir.empty()) removeTree(dir);
    }
};
inline ExampleTemp exampleTemp;

inline std::string environTemp() {
    if (exampleTemp.dir.empty()) {
        char buf[MAX_PATH] = {};
        DWORD n = GetEnvironmentVariableA("TEMP", buf, sizeof buf);
        std::string dir = std::string(buf, n < sizeof buf ? n : 0) + "\\zl-examples-" + std::to_string(GetCurrentProcessId());
        removeTree(dir);  // what a process of the same id left behind
        CreateDirectoryA(dir.c_str(), nullptr);
        SetEnvironmentVariableA("TEMP", dir.c_str());
        exampleTemp.dir = dir;
    }
    return exampleTemp.dir;
}

// Environ$("TEMP") & "\" & name
inline std::string tempFile(const std::string& name) { return environTemp() + "\\" + name; }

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
