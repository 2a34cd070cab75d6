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
#include "wholefile.hpp"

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

}  // namespace vbt
