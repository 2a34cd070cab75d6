#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

#include "../../native/arrays/reference.hpp"
#include "arrays.hpp"

using namespace arr;
using vbt::fn;

namespace {

std::mt19937 rng(7);

int compareBstr(BSTR a, BSTR b) {
    std::string x = vbt::text(a), y = vbt::text(b);
    std::size_t n = std::min(x.size(), y.size());
    int c = n ? std::memcmp(x.data(), y.data(), n) : 0;
    return c ? c : (x.size() < y.size() ? -1 : x.size() > y.size());
}

// Floats hold both zeros only when asked (that takes the reference partitioning).
template <class T>
std::vector<T> randomValues(std::size_t n, bool bothZeros) {
    std::vector<T> v(n);
    for (auto& x : v) {
        if constexpr (std::is_floating_point_v<T>) {
            int r = static_cast<int>(rng() % 10);
            x = r == 0 ? T(-0.0) : (r == 1 && bothZeros) ? T(0.0) : static_cast<T>(static_cast<int>(rng() % 2001) - 1000) / T(8);
        } else {
            unsigned long long wide = (static_cast<unsigned long long>(rng()) << 32) | rng();
            x = static_cast<T>(rng() % 3 ? wide : rng() % 5);  // wide values and many repeats
        }
    }
    return v;
}

// Whole array and ranges, both directions, lower bounds 0, 1 and negative: the
// range is sorted as the reference sorts it, everything outside stays put.
template <class T>
void sortsLikeTheReference(VARTYPE vt, const char* name) {
    SortFn sort = fn<void(SAFEARRAY**, int, int, unsigned char)>(name);
    struct Case {
        long lb;
        int start, count;  // start relative to lb; count 0 with start 0: whole
        std::size_t n;
    } cases[] = {{0, 0, 0, 3000}, {1, 0, 0, 3000}, {-7, 0, 0, 100}, {1, 2, 500, 3000}, {-7, 0, 100, 100},
                 {0, 10, 1, 50},  {5, 1, 49, 50},  {0, 0, 0, 1}};
    for (const Case& c : cases) {
        for (unsigned char descending : {0, 1, 255}) {
            std::vector<T> input = randomValues<T>(c.n, c.lb != 1);
            Array<T> a(vt, input, c.lb);
            bool whole = c.start == 0 && c.count == 0;
            int start = whole ? 0 : static_cast<int>(c.lb) + c.start;
            sort(a.ref(), start, c.count, descending);
            std::size_t from = whole ? 0 : static_cast<std::size_t>(c.start), n = whole ? c.n : c.count;
            std::vector<T> expected = input;
            std::vector<T> part = ref::sorted(std::vector<T>(input.begin() + from, input.begin() + from + n), descending != 0);
            std::copy(part.begin(), part.end(), expected.begin() + from);
            std::vector<T> got = a.values();
            EXPECT_EQ(std::memcmp(got.data(), expected.data(), c.n * sizeof(T)), 0)
                << name << " lb " << c.lb << " start " << start << " count " << c.count << " descending " << int(descending);
        }
    }
}

}  // namespace

TEST(Sort, EveryTypeSortsLikeTheReference) {
    sortsLikeTheReference<short>(VT_I2, "ZLSORTARRAYI");
    sortsLikeTheReference<int>(VT_I4, "ZLSORTARRAYL");
    sortsLikeTheReference<unsigned char>(VT_UI1, "ZLSORTARRAYB");
    sortsLikeTheReference<float>(VT_R4, "ZLSORTARRAYS");
    sortsLikeTheReference<double>(VT_R8, "ZLSORTARRAYD");
    sortsLikeTheReference<long long>(VT_CY, "ZLSORTARRAYC");
}

TEST(Sort, FixedExamples) {
    SortFn sortI = fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYI");
    SortFn sortB = fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYB");
    Array<short> a(VT_I2, {5, -3, 9, 0}, 0);
    sortI(a.ref(), 0, 0, 0);
    EXPECT_EQ(a.values(), (std::vector<short>{-3, 0, 5, 9}));
    sortI(a.ref(), 0, 0, 1);
    EXPECT_EQ(a.values(), (std::vector<short>{9, 5, 0, -3}));
    Array<unsigned char> b(VT_UI1, {200, 10}, 0);
    sortB(b.ref(), 0, 0, 0);
    EXPECT_EQ(b.values(), (std::vector<unsigned char>{10, 200}));

    // Bounds 1 to 5: which calls sort and which leave the array alone.
    struct Row {
        int start, count;
        std::vector<short> expected;
    } rows[] = {{2, 3, {5, 1, 3, 4, 2}}, {4, 3, {5, 4, 3, 1, 2}}, {0, 2, {5, 4, 3, 1, 2}}, {0, 0, {1, 2, 3, 4, 5}},
                {1, -1, {5, 4, 3, 1, 2}}, {3, 0, {5, 4, 3, 1, 2}}, {5, 1, {5, 4, 3, 1, 2}}, {6, 1, {5, 4, 3, 1, 2}}};
    for (const Row& r : rows) {
        Array<short> c(VT_I2, {5, 4, 3, 1, 2}, 1);
        sortI(c.ref(), r.start, r.count, 0);
        EXPECT_EQ(c.values(), r.expected) << "start " << r.start << " count " << r.count;
    }
}

// Only the flag's low byte counts: 256 in the slot sorts ascending.
TEST(Sort, DescendingFlagReadsTheLowByte) {
    auto sort = vbt::retyped<void(__stdcall*)(SAFEARRAY**, int, int, unsigned)>(
        fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYL"));
    struct Row {
        unsigned slot;
        std::vector<int> expected;
    } rows[] = {{0, {1, 2, 3}}, {1, {3, 2, 1}}, {255, {3, 2, 1}}, {256, {1, 2, 3}}, {0xFFFFFF01u, {3, 2, 1}}};
    for (const Row& r : rows) {
        Array<int> a(VT_I4, {2, 3, 1}, 0);
        sort(a.ref(), 0, 0, r.slot);
        EXPECT_EQ(a.values(), r.expected) << "slot " << r.slot;
    }
}

// Strings: byte-wise order with the reference's placement of equal texts; only
// handles move, the set of handles is kept and the DLL allocates and frees nothing.
TEST(Sort, StringsMoveHandlesOnly) {
    SortFn sort = fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR");
    {
        Strings s({"b", "B", "a", ""}, 0);
        sort(s.ref(), 0, 0, 0);
        EXPECT_EQ(s.texts(), (std::vector<std::string>{"", "B", "a", "b"}));
        Strings t({"abc", "ab"}, 1);
        sort(t.ref(), 0, 0, 0);
        EXPECT_EQ(t.texts(), (std::vector<std::string>{"ab", "abc"}));
    }
    StringSpy spy;
    ASSERT_TRUE(spy.ready());
    std::vector<std::string> texts;
    const char* parts[] = {"a", "B", "b", "\x80", "ab", ""};
    for (int k = 0; k < 4000; ++k) texts.push_back(std::string(parts[rng() % 6]) + (rng() % 2 ? "x" : ""));
    texts.push_back(std::string("a\0", 2));
    for (long lb : {0L, 1L, -3L}) {
        for (unsigned char descending : {0, 1}) {
            Strings s(texts, lb);
            std::vector<BSTR> before = s.handles();
            sort(s.ref(), 0, 0, descending);
            EXPECT_EQ(s.handles(), ref::sorted(before, descending != 0, [](BSTR x, BSTR y) { return compareBstr(x, y) < 0; }))
                << "lb " << lb << " descending " << int(descending);
            // A range: handles outside it stay where they were.
            std::vector<BSTR> mid = s.handles();
            std::reverse(mid.begin() + 10, mid.begin() + 30);
            std::copy(mid.begin(), mid.end(), s.data<BSTR>());
            sort(s.ref(), static_cast<int>(lb) + 10, 20, descending);
            std::vector<BSTR> expected = mid;
            std::vector<BSTR> part = ref::sorted(std::vector<BSTR>(mid.begin() + 10, mid.begin() + 30), descending != 0,
                                                 [](BSTR x, BSTR y) { return compareBstr(x, y) < 0; });
            std::copy(part.begin(), part.end(), expected.begin() + 10);
            EXPECT_EQ(s.handles(), expected) << "range, lb " << lb;
        }
    }
    EXPECT_EQ(spy.frees(), 0);
    EXPECT_TRUE(spy.allocated().empty());
}

// An undimensioned array, and arrays whose element size is not the function's:
// nothing is touched.
TEST(Sort, UndimensionedOrWrongTypeIsLeftAlone) {
    const char* names[] = {"ZLSORTARRAYI", "ZLSORTARRAYL", "ZLSORTARRAYB", "ZLSORTARRAYS",
                           "ZLSORTARRAYD", "ZLSORTARRAYC", "ZLSORTARRAYSTR"};
    const unsigned sizes[] = {2, 4, 1, 4, 8, 8, 4};
    for (int k = 0; k < 7; ++k) {
        SortFn sort = fn<void(SAFEARRAY**, int, int, unsigned char)>(names[k]);
        SAFEARRAY* none = nullptr;
        sort(&none, 0, 0, 0);
        EXPECT_EQ(none, nullptr) << names[k];
        // A Byte array whose bytes would be reordered by any wider element type.
        for (VARTYPE vt : {VT_UI1, VT_I2, VT_R8}) {
            unsigned size = vt == VT_UI1 ? 1 : vt == VT_I2 ? 2 : 8;
            if (size == sizes[k]) continue;
            vbt::VbArray raw(vt, 64 / size, 0);
            auto* bytes = raw.data<unsigned char>();
            for (int b = 0; b < 64; ++b) bytes[b] = static_cast<unsigned char>(200 - 3 * b);
            sort(raw.ref(), 0, 0, 0);
            for (int b = 0; b < 64; ++b) ASSERT_EQ(bytes[b], static_cast<unsigned char>(200 - 3 * b)) << names[k] << " vt " << vt;
        }
    }
    // Same element size, another kind: Longs are not string handles to read, and a
    // String array is no array of numbers.
    Array<int> l(VT_I4, {3, 1, 2}, 0);
    fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR")(l.ref(), 0, 0, 0);
    EXPECT_EQ(l.values(), (std::vector<int>{3, 1, 2}));
    Strings s({"c", "a", "b"}, 0);
    std::vector<BSTR> handles = s.handles();
    for (const char* name : {"ZLSORTARRAYL", "ZLSORTARRAYS"}) {
        fn<void(SAFEARRAY**, int, int, unsigned char)>(name)(s.ref(), 0, 0, 0);
        fn<void(SAFEARRAY**, int, int, unsigned char)>(name)(s.ref(), 0, 0, 1);
        EXPECT_EQ(s.handles(), handles) << name;
    }
}

// NaN order is free, but a sort moves bytes: signalling NaNs keep their bits on
// both ways through (with and without both zeros in the range).
TEST(Sort, SignallingNaNsKeepTheirBits) {
    auto sorted = [](std::vector<std::uint64_t> v) {
        std::sort(v.begin(), v.end());
        return v;
    };
    for (bool bothZeros : {false, true}) {
        std::vector<std::uint32_t> s = {0x7F800001u, 0x40400000u, 0xFFA00000u, 0x3F800000u, 0x80000000u, 0x7FC00000u};
        std::vector<std::uint64_t> d = {0x7FF0000000000001ull, 0x4008000000000000ull, 0xFFF4000000000000ull,
                                        0x3FF0000000000000ull, 0x8000000000000000ull, 0x7FF8000000000000ull};
        if (bothZeros) {
            s.push_back(0);
            d.push_back(0);
        }
        for (int k = 0; k < 60; ++k) {  // past the small-range cut-offs
            s.push_back(k % 5 ? 0x41000000u + k : 0x7F800000u + 1 + k);
            d.push_back(k % 5 ? 0x4020000000000000ull + k : 0x7FF0000000000002ull + k);
        }
        for (unsigned char descending : {0, 1}) {
            Array<std::uint32_t> a(VT_R4, s, 1);
            fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYS")(a.ref(), 0, 0, descending);
            std::vector<std::uint32_t> got = a.values();
            EXPECT_EQ(sorted({got.begin(), got.end()}), sorted({s.begin(), s.end()}))
                << "Single bothZeros " << bothZeros << " descending " << int(descending);
            Array<std::uint64_t> b(VT_R8, d, 1);
            fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYD")(b.ref(), 0, 0, descending);
            EXPECT_EQ(sorted(b.values()), sorted(d)) << "Double bothZeros " << bothZeros << " descending " << int(descending);
        }
    }
}

// The middle pivot is the largest element of every range: plain recursion would
// go a million deep. Sorted on a thread with a 1 MB stack.
TEST(Sort, MiddlePivotKillerOnAOneMegabyteStack) {
    std::vector<long> killer = ref::middlePivotKiller(1000000);
    Array<int> a(VT_I4, std::vector<int>(killer.begin(), killer.end()), 0);
    auto run = [&] { fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYL")(a.ref(), 0, 0, 0); };
    ASSERT_TRUE(onThread(1 << 20, run));
    std::vector<int> got = a.values();
    for (int k = 0; k < 1000000; ++k) ASSERT_EQ(got[k], k);
}

// Doubles holding both zeros take the reference partitioning itself; its depth
// must stay small on the same kind of input (40000 levels would need far more
// than the 256 KB stack given here).
TEST(Sort, MiddlePivotKillerWithBothZerosOnASmallStack) {
    std::vector<long> killer = ref::middlePivotKiller(40000);
    std::vector<double> input(killer.begin(), killer.end());
    for (double& x : input) {
        if (x == 0) x = -0.0;
        else if (x == 1) x = 0.0;  // +0: the range now holds both zeros
    }
    Array<double> a(VT_R8, input, 1);
    auto run = [&] { fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYD")(a.ref(), 0, 0, 0); };
    ASSERT_TRUE(onThread(256 << 10, run));
    std::vector<double> got = a.values();
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end()));
    EXPECT_EQ(got[2], 2.0);
    EXPECT_TRUE(std::signbit(got[0]) != std::signbit(got[1]));  // both zeros still there
}
