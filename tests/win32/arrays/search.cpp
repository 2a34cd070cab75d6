/*
 * Checks the DLL's array searches, which return the 1-based position, counted from the start of
 * the searched range, of the first element that satisfies an operator against a value, or 0. The
 * numeric functions take a 16-bit Integer in a 32-bit slot, so search() retypes them to let a test
 * fill the upper half as well. A table covers ranges and operators first; then come the conversion
 * of the value to the element type, string comparison, and arrays that must not be read.
 */
#include <gtest/gtest.h>

#include <limits>

#include "arrays.hpp"

using namespace arr;
using vbt::fn;
using vbt::VbString;

namespace {
// The value slot passed whole, so a stale high half really reaches the DLL.
using SlotSearch = int(__stdcall*)(SAFEARRAY**, int, int, unsigned, BSTR*);
SlotSearch search(const char* name) { return vbt::retyped<SlotSearch>(fn<int(SAFEARRAY**, int, int, short, BSTR*)>(name)); }
}  // namespace

TEST(Search, IntegerArrayTable) {
    Array<short> a(VT_I2, {4, 7, 7, 2}, 0);
    auto find = search("ZLSEARCHARRAYI");
    // start 0 with count 0 means the whole array; otherwise the range must lie inside the bounds
    // and count must be positive, so {3, 2}, {0, 5}, {2, 0} and {1, -1} give 0. {2, 2, 7} matches
    // index 2 and gives 1, since counting begins at start. Operators match exactly: "= " and "=="
    // find nothing, while "=>" and "=<" act as ">=" and "<=".
    struct Row {
        int start, count;
        unsigned value;
        std::string op;
        int expected;
    } rows[] = {
        {0, 0, 7, "=", 2},          {0, 0, 5, ">", 2},          {0, 0, 3, "<", 4},         {0, 0, 4, "<>", 2},
        {0, 0, 9, "=", 0},          {2, 2, 7, "=", 1},          {0, 0, 7, ">=", 2},        {0, 0, 7, "=>", 2},
        {0, 0, 2, "<=", 4},         {0, 0, 2, "=<", 4},         {0, 0, 7, "= ", 0},        {0, 0, 7, "==", 0},
        {0, 0, 7, " =", 0},         {0, 0, 7, "", 0},           {0, 0, 7, "!=", 0},        {1, 3, 2, "=", 3},
        {0, 0, 0xABCD0007u, "=", 2}, {0, 0, 0x0000FFFFu, ">", 1},  // -1 in the low half
        {3, 2, 7, "=", 0},          {0, 5, 7, "=", 0},          {2, 0, 7, "=", 0},         {1, -1, 7, "=", 0},
    };
    for (const Row& r : rows) {
        VbString op(r.op);
        EXPECT_EQ(find(a.ref(), r.start, r.count, r.value, op.ref()), r.expected)
            << "start " << r.start << " count " << r.count << " value " << r.value << " op \"" << r.op << '"';
        EXPECT_EQ(op.str(), r.op);  // the operator is only read
    }
    // Built with an explicit length to keep the null; a reader stopping there would see "=" and
    // return 2.
    VbString nul(std::string("=\0", 2));  // String ByRef is read whole
    EXPECT_EQ(find(a.ref(), 0, 0, 7, nul.ref()), 0);
    Array<short> one(VT_I2, {0, 1, 7}, 1);
    VbString eq("=");
    EXPECT_EQ(find(one.ref(), 0, 5, 7, eq.ref()), 0);  // 0 is below the lower bound
    // start is an index in the array's own bounds: from 1, three elements reach index 3, where the
    // 7 is.
    EXPECT_EQ(find(one.ref(), 1, 3, 7, eq.ref()), 3);
    EXPECT_EQ(find(one.ref(), 0, 0, 7, eq.ref()), 3);
}

// The Integer value turned into each element type.
TEST(Search, ValuePerMember) {
    VbString eq("="), gt(">"), ne("<>");
    Array<int> l(VT_I4, {100000, -1}, 0);
    // 100000 & 0xFFFF is 0x86A0, or -31072 as an Integer; a hit here would mean the elements had
    // been truncated too.
    EXPECT_EQ(search("ZLSEARCHARRAYL")(l.ref(), 0, 0, 100000u & 0xFFFF, eq.ref()), 0);  // no Integer is 100000
    EXPECT_EQ(search("ZLSEARCHARRAYL")(l.ref(), 0, 0, 32767, gt.ref()), 1);
    EXPECT_EQ(search("ZLSEARCHARRAYL")(l.ref(), 0, 0, 0xFFFF, eq.ref()), 2);  // sign-extended
    EXPECT_EQ(search("ZLSEARCHARRAYL")(l.ref(), 0, 0, 0x1234FFFFu, eq.ref()), 2);  // a stale high half is not read
    EXPECT_EQ(search("ZLSEARCHARRAYL")(l.ref(), 0, 0, 0x00017FFFu, gt.ref()), 1);
    Array<unsigned char> b(VT_UI1, {5, 0, 255}, 0);
    // 256 is 0x0100, so its low byte 0 matches the second element.
    EXPECT_EQ(search("ZLSEARCHARRAYB")(b.ref(), 0, 0, 256, eq.ref()), 2);  // low 8 bits
    EXPECT_EQ(search("ZLSEARCHARRAYB")(b.ref(), 0, 0, 0xFFFF, eq.ref()), 3);  // -1 is 255
    Array<double> d(VT_R8, {2.5, -0.0}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYD")(d.ref(), 0, 0, 2, eq.ref()), 0);
    EXPECT_EQ(search("ZLSEARCHARRAYD")(d.ref(), 0, 0, 2, gt.ref()), 1);
    EXPECT_EQ(search("ZLSEARCHARRAYD")(d.ref(), 0, 0, 0, eq.ref()), 2);  // -0 equals 0
    EXPECT_EQ(search("ZLSEARCHARRAYD")(d.ref(), 0, 0, 0xFFFF0002u, eq.ref()), 0);
    EXPECT_EQ(search("ZLSEARCHARRAYD")(d.ref(), 0, 0, 0xFFFF0002u, gt.ref()), 1);
    Array<float> s(VT_R4, {std::numeric_limits<float>::quiet_NaN(), -7.0f}, 0);
    // The leading NaN equals nothing, so the search has to pass over it to reach the second
    // element.
    EXPECT_EQ(search("ZLSEARCHARRAYS")(s.ref(), 0, 0, 0xFFF9, eq.ref()), 2);  // -7
    EXPECT_EQ(search("ZLSEARCHARRAYS")(s.ref(), 0, 0, 0xFFF9, ne.ref()), 1);  // NaN differs from everything
    Array<long long> c(VT_CY, {30001, 30000}, 0);  // the amounts 3.0001 and 3
    // Currency stores an amount times 10000, so the value 3 must become 30000 before it is
    // compared.
    EXPECT_EQ(search("ZLSEARCHARRAYC")(c.ref(), 0, 0, 3, eq.ref()), 2);
    EXPECT_EQ(search("ZLSEARCHARRAYC")(c.ref(), 0, 0, 3, gt.ref()), 1);
    EXPECT_EQ(search("ZLSEARCHARRAYC")(c.ref(), 0, 0, 0x80000003u, eq.ref()), 2);
}

TEST(Search, Strings) {
    auto find = fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR");
    // Strings compare byte by byte over their full length. "ABC" is the first text below "B"
    // because 'a' (0x61) sorts after 'B' (0x42), and "abc" is above its own prefix "ab".
    Strings s({"abc", "ABC", "", std::string("a\0b", 3)}, 1);
    struct Row {
        std::string value, op;
        int start, count, expected;
    } rows[] = {{"ABC", "=", 0, 0, 2}, {"B", "<", 0, 0, 2},  {"", "=", 0, 0, 3},    {std::string("a\0b", 3), "=", 0, 0, 4},
                {"a", "=", 0, 0, 0},   {"abc", "<>", 0, 0, 2}, {"ABC", "=", 2, 3, 1}, {"ABC", "=", 3, 2, 0},
                {"abc", "= ", 0, 0, 0}, {"ab", ">", 0, 0, 1}};
    for (const Row& r : rows) {
        VbString value(r.value), op(r.op);
        EXPECT_EQ(find(s.ref(), r.start, r.count, value.ref(), op.ref()), r.expected)
            << '"' << r.value << "\" op \"" << r.op << "\" start " << r.start;
    }
}

TEST(Search, UndimensionedOrWrongTypeFindsNothing) {
    // "<>" makes a refusal visible: nearly any element that was read would differ from the value
    // and give a position instead of 0.
    VbString ne("<>");
    const char* names[] = {"ZLSEARCHARRAYI", "ZLSEARCHARRAYL", "ZLSEARCHARRAYB", "ZLSEARCHARRAYS", "ZLSEARCHARRAYD", "ZLSEARCHARRAYC"};
    for (const char* name : names) {
        SAFEARRAY* none = nullptr;
        EXPECT_EQ(search(name)(&none, 0, 0, 1, ne.ref()), 0) << name;
    }
    Array<short> i(VT_I2, {1, 2, 3}, 0);
    EXPECT_EQ(search("ZLSEARCHARRAYL")(i.ref(), 0, 0, 9, ne.ref()), 0);
    EXPECT_EQ(search("ZLSEARCHARRAYD")(i.ref(), 0, 0, 9, ne.ref()), 0);
    // The control case: the same array and value do match through the function for its own type.
    EXPECT_EQ(search("ZLSEARCHARRAYI")(i.ref(), 0, 0, 9, ne.ref()), 1);
    SAFEARRAY* none = nullptr;
    VbString v("x");
    EXPECT_EQ(fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR")(&none, 0, 0, v.ref(), ne.ref()), 0);
    EXPECT_EQ(fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR")(i.ref(), 0, 0, v.ref(), ne.ref()), 0);
    // Same element size, another kind: Longs are not string handles to read.
    Array<int> l(VT_I4, {1, 2, 3}, 0);
    EXPECT_EQ(fn<int(SAFEARRAY**, int, int, BSTR*, BSTR*)>("ZLSEARCHARRAYSTR")(l.ref(), 0, 0, v.ref(), ne.ref()), 0);
    Strings s({"a"}, 0);
    // A string handle is not 0, so reading it as a Long would return 1.
    EXPECT_EQ(search("ZLSEARCHARRAYL")(s.ref(), 0, 0, 0, ne.ref()), 0);
}
