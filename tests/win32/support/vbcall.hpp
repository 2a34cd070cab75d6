// Calls Zorlit.DLL (Zorlit64.DLL in the 64-bit build) the way a VB program does:
// load by name, bind by name, stdcall pointers of the declared signature, ANSI
// BSTRs and SAFEARRAYs.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "longptr.hpp"

namespace vbt {

inline HMODULE dll() {
    static HMODULE module = [] {
        HMODULE m = LoadLibraryA(kDll);
        if (!m) {
            std::fprintf(stderr, "cannot load %s (error %lu)\n", kDll, GetLastError());
            std::exit(2);
        }
        return m;
    }();
    return module;
}

// fn<R(Args...)>("ZLNAME"): the export as a stdcall function pointer.
template <class Sig>
struct Fn;
template <class R, class... A>
struct Fn<R(A...)> {
    using type = R(__stdcall*)(A...);
};

template <class Sig>
typename Fn<Sig>::type fn(const char* name) {
    FARPROC p = GetProcAddress(dll(), name);
    if (!p) {
        std::fprintf(stderr, "%s has no export %s\n", kDll, name);
        std::exit(3);
    }
    return reinterpret_cast<typename Fn<Sig>::type>(p);
}

// An ANSI BSTR as VB passes it (byte length, may hold zero bytes).
inline BSTR ansi(std::string_view text) {
    BSTR s = SysAllocStringByteLen(text.data(), static_cast<UINT>(text.size()));
    return s;
}

inline std::string text(BSTR s) {
    return s ? std::string(reinterpret_cast<const char*>(s), SysStringByteLen(s)) : std::string();
}

// Takes ownership of a result BSTR and returns its bytes.
inline std::string take(BSTR s) {
    std::string t = text(s);
    SysFreeString(s);
    return t;
}

// A VB String variable: owns its BSTR, passes as String ByRef (&var) or ByVal (data).
struct VbString {
    BSTR b = nullptr;
    VbString() = default;
    explicit VbString(std::string_view t) : b(t.empty() ? nullptr : ansi(t)) {}
    VbString(const VbString&) = delete;
    VbString& operator=(const VbString&) = delete;
    ~VbString() { SysFreeString(b); }
    BSTR* ref() { return &b; }
    const char* val() const { return reinterpret_cast<const char*>(b); }
    std::string str() const { return text(b); }
    void set(std::string_view t) {
        SysFreeString(b);
        b = t.empty() ? nullptr : ansi(t);
    }
};

// A one-dimensional VB array (lower bound lb) of a VARTYPE, owned.
struct VbArray {
    SAFEARRAY* sa = nullptr;
    VbArray(VARTYPE vt, long count, long lb = 0) {
        SAFEARRAYBOUND b{static_cast<ULONG>(count), lb};
        sa = SafeArrayCreate(vt, 1, &b);
    }
    VbArray(const VbArray&) = delete;
    VbArray& operator=(const VbArray&) = delete;
    ~VbArray() {
        if (sa) SafeArrayDestroy(sa);
    }
    SAFEARRAY** ref() { return &sa; }
    template <class T>
    T* data() { return static_cast<T*>(sa->pvData); }
};

}  // namespace vbt
