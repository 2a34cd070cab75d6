// The value conventions at the VB boundary, in one place: how strings, flags,
// records and arrays arrive, and how results leave. Every export goes through here.
#pragma once

#include <windows.h>
#include <oleauto.h>

#include <cstdint>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>

// An export: undecorated name (bound by Zorlit.def / Zorlit64.def), stdcall in
// the 32-bit build, C linkage.
#define ZL_EXPORT extern "C"

namespace vb {

using Byte = std::uint8_t;
using Integer = std::int16_t;
using Long = std::int32_t;
using Currency = std::int64_t;
// A Single or Double passed ByVal, as it arrives. The 32-bit build takes the stack
// slots' bits as an integer, so no x87 load can quieten a signalling NaN on the way;
// x64 passes floating values in SSE registers, which keep every bit, and a value
// taken as an integer there would be read from the wrong register.
#if defined(_WIN64)
using SingleArg = float;
using DoubleArg = double;
#else
using SingleArg = std::uint32_t;
using DoubleArg = std::uint64_t;
#endif
// A window, device context, Windows handle, address or procedure: LongPtr in VBA 7,
// 32 bits in Zorlit.DLL (the same type as Long there) and 64 in Zorlit64.DLL.
using LongPtr = std::intptr_t;

// Integer and Byte results leave in all of EAX: an Integer sign-extended from 16
// bits, a Byte zero-extended (VB reads AX or AL; C callers may read EAX).
using IntegerResult = std::int32_t;
using ByteResult = std::uint32_t;

// ---- Why a call failed ---------------------------------------------------------
// VB reads GetLastError right after every declared call (Err.LastDllError). The
// body records the cause at the step that fails: the Windows error of the call
// that failed, ERROR_INVALID_PARAMETER for an argument refused, ERROR_TIMEOUT for
// a wait that ended. Nothing recorded means the call did what was asked, or "no"
// was the answer, and leaves 0 whatever Windows calls inside left behind. The
// guard clears the cause on the way in and hands it to SetLastError as its very
// last step; a call that VB makes from inside a callback keeps its own cause.

namespace cause {
inline thread_local DWORD recorded = 0;
}

// Records why the call fails; a later step may record another cause, or 0 when
// it recovered.
inline void because(DWORD code) noexcept { cause::recorded = code; }
template <class R>
R because(DWORD code, R result) noexcept {
    cause::recorded = code;
    return result;
}
// A "no" that is a proper answer (a file that does not exist, no match): whatever
// failed on the way to it, the call did what was asked.
template <class R>
R answer(R result) noexcept { return because(0, result); }
// An argument the function refuses (a bad handle, an undimensioned array, a
// count out of range).
inline void refused() noexcept { because(ERROR_INVALID_PARAMETER); }
template <class R>
R refused(R result) noexcept { return because(ERROR_INVALID_PARAMETER, result); }
// The cause recorded so far (0: none).
inline DWORD recorded() noexcept { return cause::recorded; }
// A Windows call made directly (not through zl::winCall) has just failed: its
// error is the cause (ERROR_INTERNAL_ERROR should Windows have left none).
inline void becauseLast() noexcept {
    const DWORD e = GetLastError();
    because(e ? e : ERROR_INTERNAL_ERROR);
}
template <class R>
R becauseLast(R result) noexcept {
    becauseLast();
    return result;
}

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
    if (s)
        std::memcpy(s, text.data(), text.size());
    else
        because(ERROR_NOT_ENOUGH_MEMORY);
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

// ---- Windows values carried in LongPtr slots ----------------------------------
// The one place that turns a VB value into a window, handle, key or address and
// back. The value is taken whole: in Zorlit64.DLL a window or address keeps all
// 64 bits, and a Long constant such as &H80000002 that VBA widened to LongPtr is
// sign-extended, as Windows defines its predefined registry keys.

inline HWND window(LongPtr v) { return reinterpret_cast<HWND>(v); }
inline HDC deviceContext(LongPtr v) { return reinterpret_cast<HDC>(v); }
inline HANDLE handle(LongPtr v) { return reinterpret_cast<HANDLE>(v); }
inline HGLOBAL memoryHandle(LongPtr v) { return reinterpret_cast<HGLOBAL>(v); }
inline HKEY registryKey(LongPtr v) { return reinterpret_cast<HKEY>(v); }
inline SAFEARRAY* arrayDescriptor(LongPtr v) { return reinterpret_cast<SAFEARRAY*>(v); }
// A caller's memory address (ZLPEEK and the like trust it).
template <class T>
T* address(LongPtr v) { return reinterpret_cast<T*>(v); }
// A procedure address (AddressOf, a saved window procedure).
template <class F>
F procedure(LongPtr v) { static_assert(std::is_pointer_v<F>); return reinterpret_cast<F>(v); }

// A window, handle, address or procedure as the LongPtr the caller receives.
template <class T>
LongPtr longPtr(T* p) { return reinterpret_cast<LongPtr>(p); }

// Extended precision, round to nearest, all exceptions masked: the x87 rule of the
// 32-bit build, where VB's own code runs on the x87 unit. The x64 convention keeps
// floating point in SSE, whose state a callee leaves as it found it, so the 64-bit
// build touches nothing.
inline void fpuReset() {
#if defined(__i386__)
    unsigned short cw = 0x133F;
    __asm__ __volatile__("fldcw %0" : : "m"(cw));
#endif
}

// The cause of an exception that ends a body: no memory, or an internal fault.
inline DWORD exceptionCause() noexcept {
    try {
        throw;
    } catch (const std::bad_alloc&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (const std::length_error&) {
        return ERROR_NOT_ENOUGH_MEMORY;
    } catch (...) {
        return recorded() ? recorded() : ERROR_INTERNAL_ERROR;
    }
}

// Runs an export body; any C++ exception becomes the neutral result. The last
// error is the cause the body recorded, set as the guard's last step.
template <class R, class F>
R guard(R neutral, F&& body) noexcept {
    const DWORD outer = cause::recorded;
    cause::recorded = 0;
    R result = neutral;
    try {
        result = body();
    } catch (...) {
        result = neutral;
        cause::recorded = exceptionCause();
    }
    const DWORD code = cause::recorded;
    cause::recorded = outer;
    SetLastError(code);
    return result;
}

template <class F>
void guard(F&& body) noexcept {
    const DWORD outer = cause::recorded;
    cause::recorded = 0;
    try {
        body();
    } catch (...) {
        cause::recorded = exceptionCause();
    }
    const DWORD code = cause::recorded;
    cause::recorded = outer;
    SetLastError(code);
}

// ---- Caller arrays -----------------------------------------------------------
// A VB array arrives as the address of its SAFEARRAY pointer. Only dimension 1's
// bounds and the data pointer are used; elements are contiguous, element k lying
// at pvData + (k - ARRLBOUND(list, 1)) * element size. The element size is the
// function's, but it is checked against the descriptor's cbElements first, so an
// array of the wrong type is left alone instead of being read or written past its
// storage. Undimensioned arrays (null pointer) give an empty view. A descriptor
// that names its elements' kind is believed as well: numbers are never written
// over string handles or interfaces, and a String view never reads numbers as
// handles. One that names nothing passes on its element size alone.

inline SAFEARRAY* descriptor(SAFEARRAY* const* list) { return list ? *list : nullptr; }

// Bounds of a dimension (1 = leftmost of the caller's declaration); 0 when the call fails.
inline Long ARRLBOUND(SAFEARRAY* const* list, Integer dimension) {
    SAFEARRAY* sa = descriptor(list);
    LONG bound = 0;
    if (!sa || FAILED(SafeArrayGetLBound(sa, static_cast<UINT>(dimension), &bound))) return 0;
    return bound;
}

inline Long ARRUBOUND(SAFEARRAY* const* list, Integer dimension) {
    SAFEARRAY* sa = descriptor(list);
    LONG bound = 0;
    if (!sa || FAILED(SafeArrayGetUBound(sa, static_cast<UINT>(dimension), &bound))) return 0;
    return bound;
}

// What a view expects its elements to be: any kind, numbers, or String handles.
enum class ElementKind { Any, Numbers, Strings };

// Whether the descriptor says its elements are of another kind than expected.
inline bool otherKind(SAFEARRAY* sa, ElementKind kind) {
    if (kind == ElementKind::Any) return false;
    constexpr USHORT objects = FADF_UNKNOWN | FADF_DISPATCH | FADF_VARIANT | FADF_RECORD | FADF_HAVEIID;
    VARTYPE vt = VT_EMPTY;
    const bool named = (sa->fFeatures & FADF_HAVEVARTYPE) && SUCCEEDED(SafeArrayGetVartype(sa, &vt));
    if (kind == ElementKind::Strings) return (sa->fFeatures & objects) || (named && vt != VT_BSTR);
    return (sa->fFeatures & (objects | FADF_BSTR)) ||
           (named && (vt == VT_BSTR || vt == VT_UNKNOWN || vt == VT_DISPATCH || vt == VT_VARIANT || vt == VT_RECORD));
}

// Dimension 1 of a caller's array as the array families see it. Empty when the
// array is undimensioned, has no storage, has no dimension, its element size
// differs from the one asked for, or its descriptor names another kind.
class ArrayView {
public:
    ArrayView() = default;
    ArrayView(SAFEARRAY* const* list, std::size_t elementSize, ElementKind kind = ElementKind::Any) {
        SAFEARRAY* sa = descriptor(list);
        if (!sa || !sa->pvData || sa->cbElements != elementSize || elementSize == 0) return;
        if (otherKind(sa, kind)) return;
        LONG lower = 0, upper = -1;
        if (FAILED(SafeArrayGetLBound(sa, 1, &lower)) || FAILED(SafeArrayGetUBound(sa, 1, &upper))) return;
        if (upper < lower) return;
        base_ = static_cast<unsigned char*>(sa->pvData);
        lower_ = lower;
        upper_ = upper;
        size_ = elementSize;
        // Every element of every dimension, for callers that walk the whole storage.
        std::uint64_t total = 1;
        for (USHORT d = 0; d < sa->cDims; ++d) total *= sa->rgsabound[d].cElements;
        storage_ = static_cast<std::size_t>(total);
    }

    bool empty() const { return base_ == nullptr; }
    explicit operator bool() const { return !empty(); }
    Long lower() const { return lower_; }
    Long upper() const { return upper_; }
    // Elements of dimension 1 (0 when empty).
    std::size_t length() const { return empty() ? 0 : static_cast<std::size_t>(std::int64_t(upper_) - lower_ + 1); }
    // Elements in the whole storage, all dimensions (positions 0 to storage() - 1).
    std::size_t storage() const { return storage_; }
    bool contains(std::int64_t subscript) const { return !empty() && subscript >= lower_ && subscript <= upper_; }

    // Address of the element with this subscript of dimension 1; null outside the bounds.
    void* address(std::int64_t subscript) const {
        return contains(subscript) ? base_ + static_cast<std::size_t>(subscript - lower_) * size_ : nullptr;
    }
    // Address of position p counted from the start of the storage (2-D arrays:
    // first subscript fastest); null past the storage.
    void* position(std::size_t p) const { return !empty() && p < storage_ ? base_ + p * size_ : nullptr; }

    template <class T>
    T* at(std::int64_t subscript) const { return static_cast<T*>(address(subscript)); }
    // The element storage from the lower bound on, typed.
    template <class T>
    T* data() const { return reinterpret_cast<T*>(base_); }

    // A String element read whole (null reads as empty), and text stored into one
    // by the assignment rule (free and replace, or overwrite at equal length).
    std::string_view text(std::int64_t subscript) const {
        BSTR* slot = at<BSTR>(subscript);
        return slot ? bytes(*slot) : std::string_view();
    }
    void storeText(std::int64_t subscript, std::string_view value) const {
        if (size_ != sizeof(BSTR)) return;
        if (BSTR* slot = at<BSTR>(subscript)) store(slot, value);
    }

private:
    unsigned char* base_ = nullptr;
    Long lower_ = 0, upper_ = -1;
    std::size_t size_ = 0, storage_ = 0;
};

// The view of a caller's array whose elements are T (BSTR for String arrays,
// any other T is a number).
template <class T>
ArrayView array(SAFEARRAY* const* list) {
    return ArrayView(list, sizeof(T), std::is_same_v<T, BSTR> ? ElementKind::Strings : ElementKind::Numbers);
}
// A caller's String array to store into. VB String arrays carry FADF_BSTR; an
// array of another type with the same element size (Long, Single) must never
// have its values freed and replaced as if they were strings, so any array
// without the mark gives an empty view.
inline ArrayView stringArray(SAFEARRAY* const* list) {
    SAFEARRAY* sa = descriptor(list);
    if (!sa || !(sa->fFeatures & FADF_BSTR)) return {};
    return array<BSTR>(list);
}
// ---- end of caller arrays ----------------------------------------------------

}  // namespace vb

// Every export's C++ signature, generated from its VB declaration: a definition
// that differs from it in any slot conflicts with it here.
#include "signatures.inc"
