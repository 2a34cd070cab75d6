#include <gtest/gtest.h>

#include <bit>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "arrays.hpp"

using namespace arr;
using vbt::fn;
using vbt::VbString;

TEST(Edit, IntegerTables) {
    auto insert = fn<void(SAFEARRAY**, int, int, short)>("ZLINSERTINARRAYI");
    auto remove = fn<void(SAFEARRAY**, int, int, short)>("ZLDELETEINARRAYI");
    struct Row {
        bool insert;
        long lb;
        int start, count;
        short value;
        std::vector<short> expected;
    } rows[] = {
        {true, 0, 1, 0, 9, {1, 9, 2, 3}},  {false, 0, 1, 0, 0, {1, 3, 4, 0}}, {true, 0, 0, 2, 9, {9, 1, 3, 4}},
        {false, 0, 1, 2, 7, {1, 3, 7, 4}}, {true, 0, 2, 1, 8, {1, 2, 8, 4}},  {false, 0, 2, 1, 8, {1, 2, 8, 4}},
        {true, 0, 3, 0, 6, {1, 2, 3, 6}},  {false, 0, 3, 0, 6, {1, 2, 3, 6}}, {true, 0, 3, 2, 9, {1, 2, 3, 4}},
        {false, 0, 0, -1, 9, {1, 2, 3, 4}}, {true, 0, 4, 0, 9, {1, 2, 3, 4}}, {false, 1, 0, 0, 9, {1, 2, 3, 4}},
        {true, 1, 1, 0, 9, {9, 1, 2, 3}},  {false, -2, -1, 0, 5, {1, 3, 4, 5}}, {true, -2, -3, 0, 5, {1, 2, 3, 4}},
    };
    for (const Row& r : rows) {
        Array<short> a(VT_I2, {1, 2, 3, 4}, r.lb);
        (r.insert ? insert : remove)(a.ref(), r.start, r.count, r.value);
        EXPECT_EQ(a.values(), r.expected)
            << (r.insert ? "insert" : "delete") << " lb " << r.lb << " start " << r.start << " count " << r.count;
    }
}

// Every numeric member stores the value exactly, from its own slot width.
TEST(Edit, ValuesAreStoredExactly) {
    {
        auto ins = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, unsigned)>(
            fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLINSERTINARRAYB"));
        Array<unsigned char> a(VT_UI1, {1, 2, 3}, 0);
        ins(a.ref(), 0, 0, 0x1FFu);  // only the low byte is the Byte
        EXPECT_EQ(a.values(), (std::vector<unsigned char>{255, 1, 2}));
        auto insI = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, unsigned)>(
            fn<void(SAFEARRAY**, int, int, short)>("ZLINSERTINARRAYI"));
        Array<short> i(VT_I2, {1, 2}, 0);
        insI(i.ref(), 1, 0, 0x1234FFFEu);
        EXPECT_EQ(i.values(), (std::vector<short>{1, -2}));
    }
    Array<int> l(VT_I4, {1, 2, 3}, 0);
    fn<void(SAFEARRAY**, int, int, int)>("ZLDELETEINARRAYL")(l.ref(), 0, 0, -2147483647 - 1);
    EXPECT_EQ(l.values(), (std::vector<int>{2, 3, -2147483647 - 1}));
    Array<float> s(VT_R4, {1, 2, 3}, 0);
    fn<void(SAFEARRAY**, int, int, float)>("ZLINSERTINARRAYS")(s.ref(), 0, 0, -0.0f);
    EXPECT_TRUE(std::signbit(s.values()[0]) && s.values()[1] == 1.0f);
    Array<double> d(VT_R8, {1, 2, 3}, 0);
    fn<void(SAFEARRAY**, int, int, double)>("ZLDELETEINARRAYD")(d.ref(), 1, 0, 0.1);
    EXPECT_EQ(d.values(), (std::vector<double>{1, 3, 0.1}));
    fn<void(SAFEARRAY**, int, int, double)>("ZLINSERTINARRAYD")(d.ref(), 0, 2, 1e300);
    EXPECT_EQ(d.values(), (std::vector<double>{1e300, 1, 0.1}));
    Array<long long> c(VT_CY, {1, 2, 3}, 0);
    fn<void(SAFEARRAY**, int, int, long long)>("ZLINSERTINARRAYC")(c.ref(), 0, 0, 0x123456789ABCDEF0LL);
    fn<void(SAFEARRAY**, int, int, long long)>("ZLDELETEINARRAYC")(c.ref(), 2, 0, -5);
    EXPECT_EQ(c.values(), (std::vector<long long>{0x123456789ABCDEF0LL, 1, -5}));
}

// Undimensioned arrays and arrays of another element size are left alone.
TEST(Edit, UndimensionedOrWrongTypeIsLeftAlone) {
    SAFEARRAY* none = nullptr;
    fn<void(SAFEARRAY**, int, int, short)>("ZLINSERTINARRAYI")(&none, 0, 0, 1);
    fn<void(SAFEARRAY**, int, int, double)>("ZLDELETEINARRAYD")(&none, 0, 0, 1);
    VbString v("x");
    fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR")(&none, 0, 0, v.ref());
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(&none, 0, 0, v.b);
    EXPECT_EQ(none, nullptr);
    Array<short> i(VT_I2, {1, 2, 3, 4}, 0);
    fn<void(SAFEARRAY**, int, int, double)>("ZLINSERTINARRAYD")(i.ref(), 0, 0, 1e100);
    fn<void(SAFEARRAY**, int, int, long long)>("ZLDELETEINARRAYC")(i.ref(), 0, 0, -1);
    fn<void(SAFEARRAY**, int, int, int)>("ZLINSERTINARRAYL")(i.ref(), 0, 0, -1);
    fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR")(i.ref(), 0, 0, v.ref());
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(i.ref(), 0, 0, v.b);
    EXPECT_EQ(i.values(), (std::vector<short>{1, 2, 3, 4}));
    Array<unsigned char> b(VT_UI1, {1, 2, 3, 4}, 0);
    fn<void(SAFEARRAY**, int, int, short)>("ZLDELETEINARRAYI")(b.ref(), 0, 0, -1);
    EXPECT_EQ(b.values(), (std::vector<unsigned char>{1, 2, 3, 4}));
    // Same element size, another kind: Longs are no string handles to free, and
    // numbers written over a String array's handles would be freed by VB later.
    Array<int> l(VT_I4, {1, 2, 3, 4}, 0);
    fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR")(l.ref(), 0, 0, v.ref());
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(l.ref(), 0, 0, v.b);
    EXPECT_EQ(l.values(), (std::vector<int>{1, 2, 3, 4}));
    Strings s({"a", "bb", "ccc"}, 0);
    std::vector<BSTR> handles = s.handles();
    fn<void(SAFEARRAY**, int, int, int)>("ZLINSERTINARRAYL")(s.ref(), 0, 0, 7);
    fn<void(SAFEARRAY**, int, int, float)>("ZLDELETEINARRAYS")(s.ref(), 0, 0, 1.0f);
    EXPECT_EQ(s.handles(), handles);
}

// A signalling NaN is stored with its exact bits, not quietened by an FPU load.
TEST(Edit, SignallingNaNsKeepTheirBits) {
    auto insS = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, vbt::SingleArg)>(
        fn<void(SAFEARRAY**, int, int, float)>("ZLINSERTINARRAYS"));
    auto delS = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, vbt::SingleArg)>(
        fn<void(SAFEARRAY**, int, int, float)>("ZLDELETEINARRAYS"));
    auto insD = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, vbt::DoubleArg)>(
        fn<void(SAFEARRAY**, int, int, double)>("ZLINSERTINARRAYD"));
    auto delD = reinterpret_cast<void(__stdcall*)(SAFEARRAY**, int, int, vbt::DoubleArg)>(
        fn<void(SAFEARRAY**, int, int, double)>("ZLDELETEINARRAYD"));
    const std::uint32_t s1 = 0x7F800001u, s2 = 0xFFA00000u;
    const std::uint64_t d1 = 0x7FF0000000000001ull, d2 = 0xFFF4000000000000ull;
    Array<std::uint32_t> s(VT_R4, {s2, 1, 2}, 0);
    insS(s.ref(), 0, 0, std::bit_cast<vbt::SingleArg>(s1));  // s2 moves up one
    EXPECT_EQ(s.values(), (std::vector<std::uint32_t>{s1, s2, 1}));
    delS(s.ref(), 0, 0, std::bit_cast<vbt::SingleArg>(s2));  // s2 moves down, s2 fills the end
    EXPECT_EQ(s.values(), (std::vector<std::uint32_t>{s2, 1, s2}));
    Array<std::uint64_t> d(VT_R8, {d2, 1, 2}, 0);
    insD(d.ref(), 0, 0, std::bit_cast<vbt::DoubleArg>(d1));
    EXPECT_EQ(d.values(), (std::vector<std::uint64_t>{d1, d2, 1}));
    delD(d.ref(), 0, 0, std::bit_cast<vbt::DoubleArg>(d2));
    EXPECT_EQ(d.values(), (std::vector<std::uint64_t>{d2, 1, d2}));
}

// String members: handles move; the pushed-out string is freed exactly once (or
// reused in place when the new text has its byte length); the caller's value is
// copied, never stored or freed; every other handle stays owned by the array.
TEST(Edit, StringOwnership) {
    auto insert = fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR");
    auto remove = fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR");
    StringSpy spy;
    ASSERT_TRUE(spy.ready());
    struct Row {
        bool insert;
        int start, count;
        std::string value;
        std::vector<std::string> expected;
        int dropped;  // index of the element pushed out (in the original), -1 for none
        bool reused;  // its BSTR keeps the new text in place
    } rows[] = {
        {true, 1, 0, "x", {"x", "a", "bb"}, 2, false},        // "ccc" freed once
        {true, 1, 0, "xyz", {"xyz", "a", "bb"}, 2, true},     // same length as "ccc": overwritten in place
        {false, 0, 0, "", {"bb", "ccc", ""}, 0, false},       // start 0, count 0: the first element, whatever the lower bound
        {false, 1, 2, "q", {"bb", "q", "ccc"}, 0, true},      // "a" and "q" have the same length
        {false, 2, 0, "long text", {"a", "ccc", "long text"}, 1, false},
        {true, 3, 0, "", {"a", "bb", ""}, 2, false},
        {true, 2, 1, "zz", {"a", "zz", "ccc"}, 1, true},
        {true, 4, 0, "x", {"a", "bb", "ccc"}, -1, false},     // past the upper bound
        {false, 1, -1, "x", {"a", "bb", "ccc"}, -1, false},
        {true, 0, 0, "x", {"a", "bb", "ccc"}, -1, false},     // insert takes 0 as a subscript: below the bounds
    };
    for (const Row& r : rows) {
        Strings s({"a", "bb", "ccc"}, 1);
        std::vector<BSTR> before = s.handles();
        VbString value(r.value);
        BSTR callers = value.b;
        spy.clear();
        if (r.insert)
            insert(s.ref(), r.start, r.count, value.ref());
        else
            remove(s.ref(), r.start, r.count, value.b);
        std::string row = std::string(r.insert ? "insert" : "delete") + " start " + std::to_string(r.start) + " count " +
                          std::to_string(r.count) + " \"" + r.value + '"';
        EXPECT_EQ(s.texts(), r.expected) << row;
        EXPECT_EQ(value.b, callers) << row;
        EXPECT_EQ(spy.freed(callers), 0) << row;
        std::vector<BSTR> after = s.handles();
        EXPECT_TRUE(std::find(after.begin(), after.end(), callers) == after.end() || !callers) << row;
        for (int k = 0; k < 3; ++k) {
            bool kept = std::find(after.begin(), after.end(), before[k]) != after.end();
            if (k == r.dropped && !r.reused) {
                EXPECT_EQ(spy.freed(before[k]), 1) << row << ": the pushed-out string is freed once";
                EXPECT_FALSE(kept) << row;
            } else {
                EXPECT_EQ(spy.freed(before[k]), 0) << row << ": element " << k << " must not be freed";
                EXPECT_TRUE(kept) << row << ": element " << k << " must stay in the array";
            }
        }
        EXPECT_EQ(spy.frees(), r.dropped >= 0 && !r.reused ? 1 : 0) << row;
        // New handles in the array are exactly the copies the DLL made.
        for (BSTR b : after) {
            if (!b || std::find(before.begin(), before.end(), b) != before.end()) continue;
            EXPECT_TRUE(std::find(spy.allocated().begin(), spy.allocated().end(), b) != spy.allocated().end()) << row;
        }
    }
}

// An Integer delete with start 0, count 0 on bounds 1 to 3 is out of bounds.
TEST(Edit, ZeroZeroIsSpecialOnlyForTheStringDelete) {
    Array<short> i(VT_I2, {1, 2, 3}, 1);
    fn<void(SAFEARRAY**, int, int, short)>("ZLDELETEINARRAYI")(i.ref(), 0, 0, 9);
    EXPECT_EQ(i.values(), (std::vector<short>{1, 2, 3}));
    Strings s({"a", "b", "c"}, 1);
    VbString fill;
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(s.ref(), 0, 0, fill.b);
    EXPECT_EQ(s.texts(), (std::vector<std::string>{"b", "c", ""}));
    Strings t({"a", "b", "c"}, 1);
    VbString x("x");
    fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR")(t.ref(), 1, 0, x.ref());
    EXPECT_EQ(t.texts(), (std::vector<std::string>{"x", "a", "b"}));
}
