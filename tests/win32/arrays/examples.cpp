// The examples of docs/arrays.md, call for call, with the results the page states.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "arrays.hpp"

using namespace arr;
using vbt::fn;
using vbt::VbString;

namespace {

// Currency as VB stores it: the amount times 10000.
constexpr long long cy(double amount) { return static_cast<long long>(amount * 10000 + (amount < 0 ? -0.5 : 0.5)); }

template <class T>
void sort(const char* name, Array<T>& a, int start, int count, unsigned char descending) {
    fn<void(SAFEARRAY**, int, int, unsigned char)>(name)(a.ref(), start, count, descending);
}

template <class T>
int search(const char* name, Array<T>& a, short value, const char* op) {
    VbString o(op);
    return fn<int(SAFEARRAY**, int, int, short, BSTR*)>(name)(a.ref(), 0, 0, value, o.ref());
}

template <class T, class V = T>
void edit(const char* name, Array<T>& a, int start, int count, V value) {
    fn<void(SAFEARRAY**, int, int, V)>(name)(a.ref(), start, count, value);
}

vbt::SingleArg single(float f) { return std::bit_cast<vbt::SingleArg>(f); }
vbt::DoubleArg dbl(double d) { return std::bit_cast<vbt::DoubleArg>(d); }

}  // namespace

TEST(Example, ZLSORTARRAYI) {
    Array<short> a(VT_I2, {3, -1, 2, 5, 0}, 1);
    sort("ZLSORTARRAYI", a, 0, 0, 0);
    EXPECT_EQ(a.values(), (std::vector<short>{-1, 0, 2, 3, 5}));
}
TEST(Example, ZLSORTARRAYL) {
    Array<int> a(VT_I4, {42, -7, 1000, 0, 42, 5}, 1);
    sort("ZLSORTARRAYL", a, 0, 0, 0);
    EXPECT_EQ(a.values(), (std::vector<int>{-7, 0, 5, 42, 42, 1000}));
    sort("ZLSORTARRAYL", a, 2, 4, 1);
    EXPECT_EQ(a.values(), (std::vector<int>{-7, 42, 42, 5, 0, 1000}));
}
TEST(Example, ZLSORTARRAYB) {
    Array<unsigned char> b(VT_UI1, {200, 7, 255, 0}, 0);
    sort("ZLSORTARRAYB", b, 0, 0, 1);
    EXPECT_EQ(b.values(), (std::vector<unsigned char>{255, 200, 7, 0}));
}
TEST(Example, ZLSORTARRAYS) {
    Array<float> s(VT_R4, {2.5f, -1.0f, 0.5f}, 0);
    sort("ZLSORTARRAYS", s, 0, 0, 0);
    EXPECT_EQ(s.values(), (std::vector<float>{-1.0f, 0.5f, 2.5f}));
}
TEST(Example, ZLSORTARRAYD) {
    Array<double> d(VT_R8, {3.25, -0.5, 10.0}, 0);
    sort("ZLSORTARRAYD", d, 0, 0, 1);
    EXPECT_EQ(d.values(), (std::vector<double>{10.0, 3.25, -0.5}));
}
TEST(Example, ZLSORTARRAYC) {
    Array<long long> c(VT_CY, {cy(19.99), cy(5), cy(12.5)}, 0);
    sort("ZLSORTARRAYC", c, 0, 0, 0);
    EXPECT_EQ(c.values(), (std::vector<long long>{cy(5), cy(12.5), cy(19.99)}));
}
TEST(Example, ZLSORTARRAYSTR) {
    Strings s({"pear", "Apple", "apple", "Banana"}, 0);
    fn<void(SAFEARRAY**, int, int, unsigned char)>("ZLSORTARRAYSTR")(s.ref(), 0, 0, 0);
    EXPECT_EQ(s.texts(), (std::vector<std::string>{"Apple", "Banana", "apple", "pear"}));
}

TEST(Example, ZLSEARCHARRAYI) {
    Array<short> a(VT_I2, {5, 10, 15}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYI", a, 10, "="), 2);
    EXPECT_EQ(search("ZLSEARCHARRAYI", a, 99, "="), 0);
}
TEST(Example, ZLSEARCHARRAYL) {
    Array<int> a(VT_I4, {-7, 0, 5, 42, 42, 1000}, 1);
    const int p = search("ZLSEARCHARRAYL", a, 40, ">");
    EXPECT_EQ(p, 4);
    EXPECT_EQ(a.values()[p - 1], 42);  // a(LBound(a) + p - 1)
    Array<int> b(VT_I4, {5, 100000}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYL", b, 32767, ">"), 2);
}
TEST(Example, ZLSEARCHARRAYB) {
    Array<unsigned char> b(VT_UI1, {1, 255, 0}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYB", b, -1, "="), 2);
    EXPECT_EQ(search("ZLSEARCHARRAYB", b, 256, "="), 3);
}
TEST(Example, ZLSEARCHARRAYS) {
    Array<float> s(VT_R4, {0.5f, 2.5f, 3.0f}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYS", s, 2, ">"), 2);
}
TEST(Example, ZLSEARCHARRAYD) {
    Array<double> d(VT_R8, {1.5, 2.0, 7.25}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYD", d, 2, ">="), 2);
    EXPECT_EQ(search("ZLSEARCHARRAYD", d, 2, "=="), 0);
}
TEST(Example, ZLSEARCHARRAYC) {
    Array<long long> c(VT_CY, {cy(3.0001), cy(3)}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYC", c, 3, "="), 2);
    EXPECT_EQ(search("ZLSEARCHARRAYC", c, 3, ">"), 1);
}
TEST(Example, ZLSEARCHARRAYSTR) {
    Strings s({"abc", "ABC", "B"}, 0);
    auto f = fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR");
    VbString b("B"), eq("="), lt("<");
    EXPECT_EQ(f(s.ref(), 0, 0, b.ref(), eq.ref()), 3);
    EXPECT_EQ(f(s.ref(), 0, 0, b.ref(), lt.ref()), 2);
}

TEST(Example, ZLINSERTINARRAYI) {
    Array<short> n(VT_I2, {1, 2, 3, 4}, 0);
    edit<short>("ZLINSERTINARRAYI", n, 1, 0, 9);
    EXPECT_EQ(n.values(), (std::vector<short>{1, 9, 2, 3}));
}
TEST(Example, ZLDELETEINARRAYI) {
    Array<short> n(VT_I2, {1, 9, 2, 3}, 0);
    edit<short>("ZLDELETEINARRAYI", n, 1, 0, 0);
    EXPECT_EQ(n.values(), (std::vector<short>{1, 2, 3, 0}));
}
TEST(Example, ZLINSERTINARRAYL) {
    Array<int> n(VT_I4, {10, 20, 30, 40, 50}, 1);
    edit<int>("ZLINSERTINARRAYL", n, 2, 3, 15);
    EXPECT_EQ(n.values(), (std::vector<int>{10, 15, 20, 30, 50}));
}
TEST(Example, ZLDELETEINARRAYL) {
    Array<int> n(VT_I4, {10, 20, 30, 40, 50}, 1);
    edit<int>("ZLDELETEINARRAYL", n, 2, 3, -1);
    EXPECT_EQ(n.values(), (std::vector<int>{10, 30, 40, -1, 50}));
}
TEST(Example, ZLINSERTINARRAYB) {
    Array<unsigned char> b(VT_UI1, {1, 2, 3}, 0);
    edit<unsigned char>("ZLINSERTINARRAYB", b, 0, 0, 255);
    EXPECT_EQ(b.values(), (std::vector<unsigned char>{255, 1, 2}));
}
TEST(Example, ZLDELETEINARRAYB) {
    Array<unsigned char> b(VT_UI1, {1, 2, 3}, 0);
    edit<unsigned char>("ZLDELETEINARRAYB", b, 0, 0, 0);
    EXPECT_EQ(b.values(), (std::vector<unsigned char>{2, 3, 0}));
}
TEST(Example, ZLINSERTINARRAYS) {
    Array<float> s(VT_R4, {1.5f, 2.5f, 3.5f}, 0);
    edit<float, vbt::SingleArg>("ZLINSERTINARRAYS", s, 2, 0, single(9.75f));
    EXPECT_EQ(s.values(), (std::vector<float>{1.5f, 2.5f, 9.75f}));
}
TEST(Example, ZLDELETEINARRAYS) {
    Array<float> s(VT_R4, {1.5f, 2.5f, 3.5f}, 0);
    edit<float, vbt::SingleArg>("ZLDELETEINARRAYS", s, 0, 0, single(0.0f));
    EXPECT_EQ(s.values(), (std::vector<float>{2.5f, 3.5f, 0.0f}));
}
TEST(Example, ZLINSERTINARRAYD) {
    Array<double> d(VT_R8, {1.0, 2.0, 3.0}, 1);
    edit<double, vbt::DoubleArg>("ZLINSERTINARRAYD", d, 1, 0, dbl(0.5));
    EXPECT_EQ(d.values(), (std::vector<double>{0.5, 1.0, 2.0}));
}
TEST(Example, ZLDELETEINARRAYD) {
    Array<double> d(VT_R8, {1.0, 2.0, 3.0}, 1);
    edit<double, vbt::DoubleArg>("ZLDELETEINARRAYD", d, 3, 0, dbl(9.0));
    EXPECT_EQ(d.values(), (std::vector<double>{1.0, 2.0, 9.0}));
}
TEST(Example, ZLINSERTINARRAYC) {
    Array<long long> c(VT_CY, {cy(1.25), cy(2.5), cy(3.75)}, 0);
    edit<long long>("ZLINSERTINARRAYC", c, 0, 2, cy(100));
    EXPECT_EQ(c.values(), (std::vector<long long>{cy(100), cy(1.25), cy(3.75)}));
}
TEST(Example, ZLDELETEINARRAYC) {
    Array<long long> c(VT_CY, {cy(1.25), cy(2.5), cy(3.75)}, 0);
    edit<long long>("ZLDELETEINARRAYC", c, 1, 0, 0);
    EXPECT_EQ(c.values(), (std::vector<long long>{cy(1.25), cy(3.75), 0}));
}
TEST(Example, ZLINSERTINARRAYSTR) {
    Strings s({"a", "b", "c"}, 1);
    VbString v("new");
    fn<void(SAFEARRAY**, int, int, BSTR*)>("ZLINSERTINARRAYSTR")(s.ref(), 1, 0, v.ref());
    EXPECT_EQ(s.texts(), (std::vector<std::string>{"new", "a", "b"}));
    EXPECT_EQ(v.str(), "new");
}
TEST(Example, ZLDELETEINARRAYSTR) {
    Strings s({"a", "b", "c"}, 1);
    VbString empty;
    fn<void(SAFEARRAY**, int, int, BSTR)>("ZLDELETEINARRAYSTR")(s.ref(), 0, 0, empty.b);
    EXPECT_EQ(s.texts(), (std::vector<std::string>{"b", "c", ""}));
}
