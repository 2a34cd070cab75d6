// The array families: sort, search, insert and delete for the seven element
// types, one implementation over the element type. Every export reaches the
// caller's storage through vb::ArrayView, which leaves an undimensioned array or
// one of another element size alone.
#include <bit>
#include <cstdint>
#include <type_traits>

#include "arrays/edit.hpp"
#include "arrays/range.hpp"
#include "arrays/search.hpp"
#include "arrays/sort.hpp"
#include "frame/vb.hpp"

using vb::Byte;
using vb::Currency;
using vb::Integer;
using vb::Long;

namespace {

namespace za = zl::arrays;

struct BstrText {
    static std::string_view bytes(BSTR s) { return vb::bytes(s); }
};

template <class T>
constexpr bool isString = std::is_same_v<T, BSTR>;

// The elements a range names, or nothing: an undimensioned array, one of another
// element type or a range outside the bounds is refused.
template <class T>
struct Run {
    T* first = nullptr;
    std::size_t count = 0;
    explicit operator bool() const { return first != nullptr; }
};

template <class T>
Run<T> sortRun(SAFEARRAY** list, Long start, Long count) {
    vb::ArrayView view = vb::array<T>(list);
    if (!view) return vb::refused(Run<T>{});
    auto r = za::wholeOrRange(view.lower(), view.upper(), start, count);
    if (!r) return vb::refused(Run<T>{});
    return {view.data<T>() + r->offset, r->count};
}

template <class T>
Run<T> editRun(SAFEARRAY** list, Long start, Long count, bool firstWhenZero = false) {
    vb::ArrayView view = vb::array<T>(list);
    if (!view) return vb::refused(Run<T>{});
    auto r = za::editRange(view.lower(), view.upper(), start, count, firstWhenZero);
    if (!r) return vb::refused(Run<T>{});
    return {view.data<T>() + r->offset, r->count};
}

template <class T>
void sortArray(SAFEARRAY** list, Long start, Long count, Byte descending) {
    if constexpr (isString<T>) {
        Run<BSTR> run = sortRun<BSTR>(list, start, count);
        if (run) za::sortStrings<BSTR, BstrText>(run.first, run.count, descending != 0);
    } else {
        Run<za::Stored<T>> run = sortRun<za::Stored<T>>(list, start, count);
        if (run) za::sortNumbers<T>(run.first, run.count, descending != 0);
    }
}

// The search value is always an Integer, turned into the element type.
template <class T>
T searchValue(Integer value) {
    if constexpr (std::is_same_v<T, Byte>)
        return static_cast<Byte>(value & 0xFF);
    else if constexpr (std::is_same_v<T, Currency>)
        return static_cast<Currency>(value) * 10000;  // the amount, scaled
    else
        return static_cast<T>(value);
}

template <class T, class V>
Long searchArray(SAFEARRAY** list, Long start, Long count, V value, BSTR* op) {
    auto relation = za::readOperator(vb::byref(op));
    if (!relation) return vb::refused(0);
    Run<T> run = sortRun<T>(list, start, count);
    if (!run) return 0;
    std::size_t at;
    if constexpr (isString<T>)
        at = za::findString<BSTR, BstrText>(run.first, run.count, value, *relation);
    else
        at = za::findNumber(run.first, run.count, searchValue<T>(value), *relation);
    return at < run.count ? static_cast<Long>(at + 1) : 0;  // no match is an answer
}

// Insert shifts up and the element pushed out of the range comes round to the
// first slot; delete shifts down and it comes round to the last. That slot then
// takes the value: numbers are stored as they are; a string is assigned, which
// frees the pushed-out string (or overwrites it at equal length) and stores a
// copy, so nothing leaks and nothing is freed twice.
template <class T, class V>
void editArray(bool insert, SAFEARRAY** list, Long start, Long count, V value, bool firstWhenZero = false) {
    Run<T> run = editRun<T>(list, start, count, firstWhenZero);
    if (!run) return;
    if (insert)
        za::shiftUp(run.first, run.count);
    else
        za::shiftDown(run.first, run.count);
    T* slot = insert ? run.first : run.first + (run.count - 1);
    if constexpr (isString<T>)
        vb::store(slot, value);
    else
        *slot = value;
}

// How the value of insert and delete arrives: Single and Double as vb::SingleArg
// and vb::DoubleArg, everything else as itself.
template <class T>
struct Passed { using type = T; };
template <>
struct Passed<float> { using type = vb::SingleArg; };
template <>
struct Passed<double> { using type = vb::DoubleArg; };

}  // namespace

// The value of insert and delete is stored as the element's own bytes (Single and
// Double as their bits), so it is stored exactly: no FPU load on the way quietens a
// signalling NaN.
#define ZL_ARRAY_FAMILY(X, T)                                                                   \
    ZL_EXPORT void __stdcall ZLSORTARRAY##X(SAFEARRAY** list, Long start, Long count, Byte descending) { \
        vb::guard([&] { sortArray<T>(list, start, count, descending); });                      \
    }                                                                                           \
    ZL_EXPORT Long __stdcall ZLSEARCHARRAY##X(SAFEARRAY** list, Long start, Long count, Integer value, BSTR* op) { \
        return vb::guard<Long>(0, [&] { return searchArray<T>(list, start, count, value, op); }); \
    }                                                                                           \
    ZL_EXPORT void __stdcall ZLINSERTINARRAY##X(SAFEARRAY** list, Long start, Long count, Passed<T>::type value) { \
        vb::guard([&] { editArray<za::Stored<T>>(true, list, start, count, std::bit_cast<za::Stored<T>>(value)); }); \
    }                                                                                           \
    ZL_EXPORT void __stdcall ZLDELETEINARRAY##X(SAFEARRAY** list, Long start, Long count, Passed<T>::type value) { \
        vb::guard([&] { editArray<za::Stored<T>>(false, list, start, count, std::bit_cast<za::Stored<T>>(value)); }); \
    }

ZL_ARRAY_FAMILY(I, Integer)
ZL_ARRAY_FAMILY(L, Long)
ZL_ARRAY_FAMILY(B, Byte)
ZL_ARRAY_FAMILY(S, float)
ZL_ARRAY_FAMILY(D, double)
ZL_ARRAY_FAMILY(C, Currency)

#undef ZL_ARRAY_FAMILY

ZL_EXPORT void __stdcall ZLSORTARRAYSTR(SAFEARRAY** list, Long start, Long count, Byte descending) {
    vb::guard([&] {
        sortArray<BSTR>(list, start, count, descending);
    });
}

ZL_EXPORT Long __stdcall ZLSEARCHARRAYSTR(SAFEARRAY** list, Long start, Long count, BSTR* value, BSTR* op) {
    return vb::guard<Long>(0, [&] { return searchArray<BSTR>(list, start, count, vb::byref(value), op); });
}

// The value arrives as String ByRef: read whole before anything moves, since the
// caller's variable might itself be an element of the array.
ZL_EXPORT void __stdcall ZLINSERTINARRAYSTR(SAFEARRAY** list, Long start, Long count, BSTR* value) {
    vb::guard([&] {
        editArray<BSTR>(true, list, start, count, vb::byref(value));
    });
}

// The fill arrives as the caller's BSTR itself; it is copied, never kept or freed.
// Start 0 with count 0 deletes the first element whatever the lower bound.
ZL_EXPORT void __stdcall ZLDELETEINARRAYSTR(SAFEARRAY** list, Long start, Long count, BSTR value) {
    vb::guard([&] {
        editArray<BSTR>(false, list, start, count, vb::bytes(value), true);
    });
}
