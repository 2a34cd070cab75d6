// The value conventions at the VB boundary, in one place: how strings, flags,
// records and arrays arrive, and how results leave. Every export goes through here.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// An export: undecorated name (bound by Zorlit.def), stdcall, C linkage.
#define ZL_EXPORT extern "C"

namespace vb {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;
using Currency = std::int64_t;

// Integer and Byte results leave in all of EAX: an Integer sign-extended from 16
// bits, a Byte zero-extended (VB reads AX or AL; C callers may read EAX).
using IntegerResult = std::int32_t;
using ByteResult = std::uint32_t;

// String ByVal: the bytes up to the first zero byte; null reads as empty.
inline std::string_view byval(const char* text) {
    return text ? std::string_view(text, std::strlen(text)) : std::string_view();
}

// A BSTR's whole byte length (String ByRef content, String ByVal handle).
inline std::string_view bytes(BSTR s) {
    return s ? std::string_view(reinterpret_cast<const char*>(s), SysStringByteLen(s))
             : std::string_view();
}

// String ByRef: the caller's variable, read whole.
inline std::string_view byref(const BSTR* slot) { return slot ? bytes(*slot) : std::string_view(); }

// A new ANSI BSTR holding exactly these bytes; empty gives null. A failed
// allocation also gives null, which the caller sees as an empty string.
inline BSTR make(std::string_view text) {
    if (text.empty()) return nullptr;
    BSTR s = SysAllocStringByteLen(nullptr, static_cast<UINT>(text.size()));
    if (s) std::memcpy(s, text.data(), text.size());
    return s;
}

// A string result: ownership passes to the caller.
inline BSTR result(std::string_view text) { return make(text); }

// Stores text into the caller's String ByRef: overwrite in place at equal byte
// length, otherwise free and replace. The text may alias the old string.
inline void store(BSTR* slot, std::string_view text) {
    if (!slot) return;
    BSTR old = *slot;
    if (old && SysStringByteLen(old) == text.size()) {
        std::memmove(old, text.data(), text.size());
        return;
    }
    BSTR fresh = make(text);
    if (!fresh && !text.empty()) return;  // no memory: leave the caller's string alone
    *slot = fresh;
    SysFreeString(old);
}

// A yes/no argument: yes when the low byte of its slot is nonzero.
inline bool yes(Long slot) { return (slot & 0xFF) != 0; }

// A string owned by the library's global state; freed when the library unloads.
class OwnedString {
public:
    OwnedString() = default;
    OwnedString(const OwnedString&) = delete;
    OwnedString& operator=(const OwnedString&) = delete;
    ~OwnedString() { SysFreeString(value_); }
    void assign(std::string_view text) {
        BSTR fresh = make(text);
        SysFreeString(value_);
        value_ = fresh;
    }
    std::string_view view() const { return bytes(value_); }
    std::string str() const { return std::string(view()); }

private:
    BSTR value_ = nullptr;
};

// Extended precision, round to nearest, all exceptions masked.
inline void fpuReset() {
    unsigned short cw = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
}

// Runs an export body; any C++ exception becomes the neutral result.
template <class R, class F>
R guard(R neutral, F&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return neutral;
    }
}

template <class F>
void guard(F&& body) noexcept {
    try {
        body();
    } catch (...) {
    }
}

}  // namespace vb
