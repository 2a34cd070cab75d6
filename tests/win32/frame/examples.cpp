// The examples of docs/frame.md, call for call, with the results the page states.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>

#include "vbcall.hpp"

using namespace vbt;

namespace {

struct Rgb {
    int Red, Green, Blue;
};

// m.Size = 16: ZLLOCKMEMORY m, as the memory examples start.
MemoryBlock lockedBlock(int size) {
    MemoryBlock m{};
    m.Size = size;
    fn<void(MemoryBlock*)>("ZLLOCKMEMORY")(&m);
    return m;
}
void unlock(MemoryBlock& m) { fn<void(MemoryBlock*)>("ZLUNLOCKMEMORY")(&m); }

std::atomic<int> workerRan{0};
void __stdcall Worker() { workerRan += 1; }

}  // namespace

TEST(Example, ZLVERSION) { EXPECT_EQ(take(fn<BSTR()>("ZLVERSION")()), "Zorlit.DLL Version 2.1.01 Build 190"); }

TEST(Example, ZLLOBYTE) {
    auto f = fn<short(short)>("ZLLOBYTE");
    EXPECT_EQ(f(-1), 255);
    EXPECT_EQ(f(0x1234), 52);
}
TEST(Example, ZLHIBYTE) {
    auto f = fn<short(short)>("ZLHIBYTE");
    EXPECT_EQ(f(-1), 255);
    EXPECT_EQ(f(0x1234), 18);
}
TEST(Example, ZLLOWORD) {
    auto f = fn<int(int)>("ZLLOWORD");
    EXPECT_EQ(f(-1), 65535);
    EXPECT_EQ(f(0x12345678), 22136);
}
TEST(Example, ZLHIWORD) {
    auto f = fn<int(int)>("ZLHIWORD");
    EXPECT_EQ(f(-1), 65535);
    EXPECT_EQ(f(0x12345678), 4660);
}
TEST(Example, ZLLOINT) {
    auto f = fn<short(int)>("ZLLOINT");
    EXPECT_EQ(f(65535), -1);
    EXPECT_EQ(f(0x12345678), 22136);
}
TEST(Example, ZLHIINT) {
    auto f = fn<short(int)>("ZLHIINT");
    EXPECT_EQ(f(static_cast<int>(0x80000000u)), -32768);
    EXPECT_EQ(f(0x12345678), 4660);
}

TEST(Example, ZLROTATE) {
    auto rotate = fn<void(BSTR*, int*, unsigned char)>("ZLROTATE");
    int v = 1;
    VbString right("right"), left("LEFT");
    rotate(right.ref(), &v, 1);
    EXPECT_EQ(v, static_cast<int>(0x80000000u));
    rotate(left.ref(), &v, 33);
    EXPECT_EQ(v, 1);
}
TEST(Example, ZLBINS) {
    auto bins = fn<BSTR(int)>("ZLBINS");
    EXPECT_EQ(take(bins(6)), "00000000000000000000000000000110");
    EXPECT_EQ(take(bins(-1)), std::string(32, '1'));
}
TEST(Example, ZLOCT) {
    auto oct = fn<BSTR(int)>("ZLOCT");
    EXPECT_EQ(take(oct(8)), "10");
    EXPECT_EQ(take(oct(-1)), "37777777777");
}
TEST(Example, ZLRGBSPLIT) {
    auto split = fn<void(int, Rgb*)>("ZLRGBSPLIT");
    Rgb p{};
    split(64 + 128 * 256 + 255 * 65536, &p);  // RGB(64, 128, 255)
    EXPECT_EQ(p.Red, 64);
    EXPECT_EQ(p.Green, 128);
    EXPECT_EQ(p.Blue, 255);
    split(-1, &p);
    EXPECT_EQ(p.Red, 255);
    EXPECT_EQ(p.Green, 0);
    EXPECT_EQ(p.Blue, 0);
}
TEST(Example, ZLGETBIT) {
    auto getbit = fn<int(int, short)>("ZLGETBIT");
    EXPECT_EQ(getbit(5, 2), 1);
    EXPECT_EQ(getbit(5, 1), 0);
    EXPECT_EQ(getbit(5, 0), 1);  // = zlYes
}
TEST(Example, ZLSETBIT) {
    auto setbit = fn<void(int*, short, unsigned char)>("ZLSETBIT");
    int flags = 0;
    setbit(&flags, 3, 1);
    EXPECT_EQ(flags, 8);
    setbit(&flags, 31, 1);
    EXPECT_EQ(flags, static_cast<int>(0x80000008u));
    setbit(&flags, 3, 0);
    EXPECT_EQ(flags, static_cast<int>(0x80000000u));
    setbit(&flags, 0, 2);
    EXPECT_EQ(flags, static_cast<int>(0x80000000u));
}
TEST(Example, ZLSETHEXTOLONG) {
    auto toLong = [](const char* text) {  // a ByVal String arrives as VB passes it: a BSTR's bytes
        VbString t(text);
        return fn<int(const char*)>("ZLSETHEXTOLONG")(t.val());
    };
    EXPECT_EQ(toLong("FFFF"), -1);
    EXPECT_EQ(toLong("0FFFF"), 65535);
    EXPECT_EQ(toLong("FFFF&"), 65535);
    EXPECT_EQ(toLong(" 1A "), 26);
}
TEST(Example, ZLSETHEXTOINT) {
    auto toInt = [](const char* text) {
        VbString t(text);
        return fn<short(const char*)>("ZLSETHEXTOINT")(t.val());
    };
    EXPECT_EQ(toInt("12345"), 9029);
    EXPECT_EQ(toInt("8000"), -32768);
}
TEST(Example, ZLINCR) {
    short i = 32767;
    fn<void(short*, short)>("ZLINCR")(&i, 1);
    EXPECT_EQ(i, -32768);
}
TEST(Example, ZLDECR) {
    short i = -32768;
    fn<void(short*, short)>("ZLDECR")(&i, 1);
    EXPECT_EQ(i, 32767);
}
TEST(Example, ZLINCRL) {
    int n = 2147483647;
    fn<void(int*, int)>("ZLINCRL")(&n, 1);
    EXPECT_EQ(n, static_cast<int>(0x80000000u));
}
TEST(Example, ZLDECRL) {
    int n = static_cast<int>(0x80000000u);
    fn<void(int*, int)>("ZLDECRL")(&n, 1);
    EXPECT_EQ(n, 2147483647);
}
TEST(Example, ZLSWAPS) {
    VbString a("first"), b("second");
    fn<void(BSTR*, BSTR*)>("ZLSWAPS")(a.ref(), b.ref());
    EXPECT_EQ(a.str(), "second");
    EXPECT_EQ(b.str(), "first");
}
TEST(Example, ZLSWAPN) {
    int x = 1, y = 2;
    fn<void(int*, int*)>("ZLSWAPN")(&x, &y);
    EXPECT_EQ(x, 2);
    EXPECT_EQ(y, 1);
}
TEST(Example, ZLSWAPF) {
    double p = 1.5, q = -2.25;
    fn<void(double*, double*)>("ZLSWAPF")(&p, &q);
    EXPECT_EQ(p, -2.25);
    EXPECT_EQ(q, 1.5);
}

TEST(Example, ZLPEEK) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, unsigned char)>("ZLPOKE")(m.Pointer, 200);
    EXPECT_EQ(fn<unsigned char(LongPtr)>("ZLPEEK")(m.Pointer), 200);
    unlock(m);
}
TEST(Example, ZLPEEKI) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, short)>("ZLPOKEI")(m.Pointer, -2);
    EXPECT_EQ(fn<unsigned char(LongPtr)>("ZLPEEK")(m.Pointer), 0xFE);
    EXPECT_EQ(fn<short(LongPtr)>("ZLPEEKI")(m.Pointer), -2);
    unlock(m);
}
TEST(Example, ZLPEEKL) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, int)>("ZLPOKEL")(m.Pointer, 0x12345678);
    EXPECT_EQ(fn<int(LongPtr)>("ZLPEEKL")(m.Pointer), 0x12345678);
    EXPECT_EQ(fn<unsigned char(LongPtr)>("ZLPEEK")(m.Pointer), 0x78);
    unlock(m);
}
TEST(Example, ZLPEEKS) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    LongPtr p = m.Pointer;
    fn<void(LongPtr, int)>("ZLPOKEL")(p, 0x420041);
    EXPECT_EQ(take(fn<BSTR(LongPtr*, int)>("ZLPEEKS")(&p, 3)), std::string("A\0B", 3));
    unlock(m);
}
TEST(Example, ZLPEEKSTR) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    LongPtr p = m.Pointer;
    fn<void(LongPtr, int)>("ZLPOKEL")(p, 0x420041);
    EXPECT_EQ(take(fn<BSTR(LongPtr*, int)>("ZLPEEKSTR")(&p, 3)), "AB");
    unlock(m);
}
TEST(Example, ZLPOKE) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, unsigned char)>("ZLPOKE")(m.Pointer + 1, 0xAB);
    EXPECT_EQ(fn<int(LongPtr)>("ZLPEEKL")(m.Pointer), 0xAB00);
    unlock(m);
}
TEST(Example, ZLPOKEI) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, short)>("ZLPOKEI")(m.Pointer, 0x1234);
    EXPECT_EQ(fn<unsigned char(LongPtr)>("ZLPEEK")(m.Pointer), 0x34);
    unlock(m);
}
TEST(Example, ZLPOKEL) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, int)>("ZLPOKEL")(m.Pointer, 12345);
    EXPECT_EQ(fn<int(LongPtr)>("ZLPEEKL")(m.Pointer), 12345);
    unlock(m);
}
TEST(Example, ZLPOKES) {
    MemoryBlock m = lockedBlock(16);
    ASSERT_NE(m.Pointer, 0);
    LongPtr p = m.Pointer;
    VbString xyz("xyz");
    fn<void(LongPtr*, BSTR*)>("ZLPOKES")(&p, xyz.ref());
    EXPECT_EQ(take(fn<BSTR(LongPtr*, int)>("ZLPEEKSTR")(&p, 16)), "xyz");
    unlock(m);
}
TEST(Example, ZLLOCKMEMORY) {
    MemoryBlock m = lockedBlock(1024);
    ASSERT_NE(m.Pointer, 0);
    fn<void(LongPtr, int)>("ZLPOKEL")(m.Pointer, 12345);
    EXPECT_EQ(fn<int(LongPtr)>("ZLPEEKL")(m.Pointer), 12345);
    unlock(m);
}
TEST(Example, ZLUNLOCKMEMORY) {
    MemoryBlock m = lockedBlock(64);
    ASSERT_NE(m.Handle, 0);
    const LongPtr handle = m.Handle, pointer = m.Pointer;
    unlock(m);
    EXPECT_EQ(m.Handle, handle);  // the fields keep their values
    EXPECT_EQ(m.Pointer, pointer);
}
TEST(Example, ZLOSTERN) {
    unsigned char d = 0, m = 0;
    fn<void(short, unsigned char*, unsigned char*)>("ZLOSTERN")(2027, &d, &m);
    EXPECT_EQ(d, 28);
    EXPECT_EQ(m, 3);
}

TEST(Example, ZLCALLTHREAD) {
    auto call = fn<LongPtr(LongPtr, unsigned char)>("ZLCALLTHREAD");
    auto control = fn<int(LongPtr, unsigned char)>("ZLCONTROLTHREAD");
    workerRan = 0;
    const LongPtr t = call(ptr(&Worker), 1);
    ASSERT_NE(t, 0);
    EXPECT_EQ(control(t, 3), 259);
    EXPECT_EQ(control(t, 2), 1);
    ASSERT_EQ(WaitForSingleObject(at(t), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(workerRan.load(), 1);
    EXPECT_EQ(control(t, 3), 0);
    EXPECT_EQ(control(t, 0), -1);
}
TEST(Example, ZLCONTROLTHREAD) {
    auto call = fn<LongPtr(LongPtr, unsigned char)>("ZLCALLTHREAD");
    auto control = fn<int(LongPtr, unsigned char)>("ZLCONTROLTHREAD");
    const LongPtr t = call(ptr(&Worker), 0);
    ASSERT_NE(t, 0);
    EXPECT_EQ(control(t, 9), 0);
    ASSERT_EQ(WaitForSingleObject(at(t), 5000), WAIT_OBJECT_0);
    EXPECT_EQ(control(t, 3), 0);
    EXPECT_EQ(control(t, 0), -1);
    EXPECT_EQ(control(0, 1), -1);
}
TEST(Example, ZLTIMEINTERVAL) {
    auto interval = fn<BSTR(int)>("ZLTIMEINTERVAL");
    EXPECT_EQ(take(interval(3725)), "01:02:05");
    EXPECT_EQ(take(interval(360000)), "100:00:00");
    EXPECT_EQ(take(interval(-65)), "00:-1:-5");
}

// docs/enums.md's example.
TEST(Example, EnumsPage) {
    auto setbit = fn<void(int*, short, unsigned char)>("ZLSETBIT");
    int flags = 0;
    setbit(&flags, 3, 1);  // zlBitSet
    EXPECT_EQ(flags, 8);
    EXPECT_EQ(fn<int(int, short)>("ZLGETBIT")(flags, 3), 1);  // = zlYes
}
