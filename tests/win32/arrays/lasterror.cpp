// Err.LastDllError after sort, search, insert and delete of every element type:
// 0 when the call did its work or a search found nothing, 87 for an
// undimensioned array, an array of another type, a range outside the bounds
// or an unknown operator.
#include <gtest/gtest.h>

#include <string>

#include "arrays.hpp"
#include "lasterror.hpp"

using namespace vbt;
using arr::Array;
using arr::Strings;

namespace {

constexpr DWORD kRefused = ERROR_INVALID_PARAMETER;

// The element type's four functions, on an array of 3, 1, 2 (lower bound 1).
template <class T>
void numbers(VARTYPE vt, const std::string& x, T fill) {
    SCOPED_TRACE(x);
    auto sort = fn<void(SAFEARRAY**, int, int, unsigned char)>(("ZLSORTARRAY" + x).c_str());
    auto search = vbt::retyped<int(__stdcall*)(SAFEARRAY**, int, int, int, BSTR*)>(
        fn<int(SAFEARRAY**, int, int, short, BSTR*)>(("ZLSEARCHARRAY" + x).c_str()));
    auto insert = fn<void(SAFEARRAY**, int, int, T)>(("ZLINSERTINARRAY" + x).c_str());
    auto remove = fn<void(SAFEARRAY**, int, int, T)>(("ZLDELETEINARRAY" + x).c_str());
    const T scale = vt == VT_CY ? T(10000) : T(1);
    Array<T> list(vt, {T(3 * scale), T(1 * scale), T(2 * scale)}, 1);
    Array<T> other(vt == VT_I2 ? VT_I4 : VT_I2, {}, 0);  // another element size, or none
    SAFEARRAY* none = nullptr;
    VbString equal("="), unknown("~");
    expectCauses({
        {"sort", [&] { return lastErrorOf([&] { sort(list.ref(), 0, 0, 0); }); }, 0},
        {"sort of an undimensioned array", [&] { return lastErrorOf([&] { sort(&none, 0, 0, 0); }); }, kRefused},
        {"sort past the upper bound", [&] { return lastErrorOf([&] { sort(list.ref(), 2, 5, 0); }); }, kRefused},
        {"search", [&] {
             auto [r, e] = withLastError([&] { return search(list.ref(), 0, 0, 2, equal.ref()); });
             EXPECT_EQ(r, 2);
             return e;
         }, 0},
        {"search without a match: 0 is the answer", [&] {
             auto [r, e] = withLastError([&] { return search(list.ref(), 0, 0, 7, equal.ref()); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"search with an unknown operator", [&] { return withLastError([&] { return search(list.ref(), 0, 0, 2, unknown.ref()); }).second; }, kRefused},
        {"search of an array of another type", [&] { return withLastError([&] { return search(other.ref(), 0, 0, 2, equal.ref()); }).second; }, kRefused},
        {"insert", [&] { return lastErrorOf([&] { insert(list.ref(), 1, 2, fill); }); }, 0},
        {"insert with a negative count", [&] { return lastErrorOf([&] { insert(list.ref(), 1, -1, fill); }); }, kRefused},
        {"delete", [&] { return lastErrorOf([&] { remove(list.ref(), 1, 0, fill); }); }, 0},
        {"delete of an undimensioned array", [&] { return lastErrorOf([&] { remove(&none, 0, 0, fill); }); }, kRefused},
    });
}

}  // namespace

TEST(LastError, NumberFamilies) {
    numbers<short>(VT_I2, "I", 9);
    numbers<int>(VT_I4, "L", 9);
    numbers<unsigned char>(VT_UI1, "B", 9);
    numbers<float>(VT_R4, "S", 9);
    numbers<double>(VT_R8, "D", 9);
    numbers<long long>(VT_CY, "C", 90000);
}

TEST(LastError, StringFamily) {
    auto sort = fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR");
    auto search = fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR");
    auto insert = fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR");
    auto remove = fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR");
    Strings list({"c", "a", "b"}, 0);
    Array<int> longs(VT_I4, {1, 2, 3}, 0);
    SAFEARRAY* none = nullptr;
    VbString a("a"), z("z"), equal("="), unknown("=="), fill("f");
    expectCauses({
        {"ZLSORTARRAYSTR", [&] { return lastErrorOf([&] { sort(list.ref(), 0, 0, 0); }); }, 0},
        {"ZLSORTARRAYSTR of a Long array", [&] { return lastErrorOf([&] { sort(longs.ref(), 0, 0, 0); }); }, kRefused},
        {"ZLSEARCHARRAYSTR", [&] {
             auto [r, e] = withLastError([&] { return search(list.ref(), 0, 0, a.ref(), equal.ref()); });
             EXPECT_EQ(r, 1);
             return e;
         }, 0},
        {"ZLSEARCHARRAYSTR without a match", [&] { return withLastError([&] { return search(list.ref(), 0, 0, z.ref(), equal.ref()); }).second; }, 0},
        {"ZLSEARCHARRAYSTR with an unknown operator", [&] { return withLastError([&] { return search(list.ref(), 0, 0, a.ref(), unknown.ref()); }).second; }, kRefused},
        {"ZLINSERTINARRAYSTR", [&] { return lastErrorOf([&] { insert(list.ref(), 0, 2, fill.ref()); }); }, 0},
        {"ZLINSERTINARRAYSTR of an undimensioned array", [&] { return lastErrorOf([&] { insert(&none, 0, 2, fill.ref()); }); }, kRefused},
        {"ZLDELETEINARRAYSTR", [&] { return lastErrorOf([&] { remove(list.ref(), 0, 0, fill.b); }); }, 0},
        {"ZLDELETEINARRAYSTR below the lower bound", [&] { return lastErrorOf([&] { remove(list.ref(), -5, 2, fill.b); }); }, kRefused},
    });
    EXPECT_EQ(list.texts()[2], "f");
}
