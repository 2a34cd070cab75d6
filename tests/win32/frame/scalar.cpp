/*
 * Exercises the exports that work on plain values: bytes, words and bits, number texts, wrapping
 * arithmetic, swaps, raw memory and the date of Easter. Each test fetches its functions by name,
 * calls them with the types a VB program would pass and compares results or the variables passed
 * by reference. The first two tests instead cast the functions to 32-bit parameter or result
 * types, so that the unused upper bits can be set or seen. No state is carried from one test to
 * another.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "vbcall.hpp"

using namespace vbt;

// VB fills only the low 16 bits of an Integer's 32-bit slot (or 8 of a Byte's);
// these pointer types pass whole slots so the stale high half is really on the stack.
using SlotFn = int(__stdcall*)(unsigned);

TEST(Scalar, ReadsOnlyTheLowPartOfIntegerAndByteSlots) {
    // The export is looked up with its real signature and then cast, since a call through a short
    // parameter would not let the test choose the upper 16 bits.
    auto lobyte = reinterpret_cast<SlotFn>(fn<short(short)>("ZLLOBYTE"));
    auto hibyte = reinterpret_cast<SlotFn>(fn<short(short)>("ZLHIBYTE"));
    // Only 0x1234 of the slot counts: its low byte is 0x34 and its high byte 0x12. The cast to
    // short leaves the upper half of the result out of this test; the next one checks it.
    EXPECT_EQ(static_cast<short>(lobyte(0xABCD1234u)), 0x34);
    EXPECT_EQ(static_cast<short>(hibyte(0xABCD1234u)), 0x12);
    EXPECT_EQ(static_cast<short>(hibyte(0x0000FFFFu)), 0xFF);
    auto getbit = reinterpret_cast<int(__stdcall*)(int, unsigned)>(fn<int(int, short)>("ZLGETBIT"));
    EXPECT_EQ(getbit(5, 0x77770002u), 1);  // bit 2, whatever the slot's high half holds
    auto setbit = reinterpret_cast<void(__stdcall*)(int*, unsigned, unsigned)>(fn<void(int*, short, unsigned char)>("ZLSETBIT"));
    int v = 0;
    setbit(&v, 0x00010003u, 0x00000101u);  // bit 3, state 1 in the low byte
    EXPECT_EQ(v, 8);
    setbit(&v, 3, 0x100);  // a Byte of 256 in the slot reads as 0: clears
    EXPECT_EQ(v, 0);
    auto incr = reinterpret_cast<void(__stdcall*)(short*, unsigned)>(fn<void(short*, short)>("ZLINCR"));
    short s = 10;
    // The low half is 1, so 10 becomes 11; the 0xFFFF above it must not reach the sum.
    incr(&s, 0xFFFF0001u);
    EXPECT_EQ(s, 11);
}

// An Integer result is sign-extended in EAX, a Byte result zero-extended.
TEST(Scalar, ResultsFillAllOfEax) {
    // Seen as int, the result shows the whole register: 65535 must come back as -1, while the byte
    // 0xF0 below must come back as 240 and not as -16.
    auto loint = reinterpret_cast<int(__stdcall*)(int)>(fn<short(int)>("ZLLOINT"));
    auto hibyte = reinterpret_cast<int(__stdcall*)(int)>(fn<short(short)>("ZLHIBYTE"));
    auto peek = reinterpret_cast<int(__stdcall*)(LongPtr)>(fn<unsigned char(LongPtr)>("ZLPEEK"));
    EXPECT_EQ(loint(65535), -1);
    EXPECT_EQ(loint(0x7FFF), 0x7FFF);
    EXPECT_EQ(hibyte(-1), 255);
    unsigned char b = 0xF0;
    EXPECT_EQ(peek(ptr(&b)), 0xF0);
}

TEST(Scalar, BytesWordsAndBits) {
    auto lobyte = fn<short(short)>("ZLLOBYTE");
    auto hibyte = fn<short(short)>("ZLHIBYTE");
    auto loword = fn<int(int)>("ZLLOWORD");
    auto hiword = fn<int(int)>("ZLHIWORD");
    auto loint = fn<short(int)>("ZLLOINT");
    auto hiint = fn<short(int)>("ZLHIINT");
    EXPECT_EQ(lobyte(-1), 255);
    EXPECT_EQ(hibyte(-1), 255);
    EXPECT_EQ(loword(-1), 65535);
    EXPECT_EQ(hiword(-1), 65535);
    EXPECT_EQ(loint(65535), -1);
    EXPECT_EQ(hiint(static_cast<int>(0x80000000u)), -32768);
    EXPECT_EQ(hiword(0x12345678), 0x1234);

    auto getbit = fn<int(int, short)>("ZLGETBIT");
    auto setbit = fn<void(int*, short, unsigned char)>("ZLSETBIT");
    EXPECT_EQ(getbit(5, 2), 1);
    EXPECT_EQ(getbit(5, 1), 0);
    EXPECT_EQ(getbit(-1, 31), 1);
    // With every bit of the value set, a bit number taken modulo 32 would answer 1, for instance
    // 32 read as bit 0. Numbers outside 0 to 31 must give 0 instead.
    for (short bad : {-1, 32, 100, -32768}) EXPECT_EQ(getbit(-1, bad), 0) << bad;
    // Only state 1 sets a bit; 2 and 255 do not. Clearing bit 0 of -1 gives -2, and bit numbers 32
    // and -1 leave the value as it was.
    struct {
        int before;
        short bit;
        unsigned char state;
        int after;
    } rows[] = {{0, 3, 1, 8}, {8, 3, 0, 0}, {0, 3, 255, 0}, {0, 3, 2, 0}, {0, 31, 1, static_cast<int>(0x80000000u)},
                {-1, 0, 0, -2}, {5, 32, 1, 5}, {5, -1, 0, 5}};
    for (auto& r : rows) {
        int v = r.before;
        setbit(&v, r.bit, r.state);
        EXPECT_EQ(v, r.after) << "before " << r.before << " bit " << r.bit << " state " << int(r.state);
    }

    auto rotate = fn<void(BSTR*, int*, unsigned char)>("ZLROTATE");
    // The direction is matched without regard to case, and any other word, or none, leaves the
    // value alone. Counts wrap at 32: turning 2 right by 33 is a turn by 1 and gives 1.
    struct {
        const char* dir;
        int value;
        unsigned char count;
        int result;
    } rot[] = {{"right", 1, 4, 0x10000000}, {"LEFT", 1, 4, 16}, {"UP", 1, 4, 1}, {"RIGHT", 1, 32, 1}, {"Right", 2, 33, 1}, {"", 1, 1, 1}};
    for (auto& r : rot) {
        VbString d(r.dir);
        int v = r.value;
        rotate(d.ref(), &v, r.count);
        EXPECT_EQ(v, r.result) << r.dir << " " << int(r.count);
    }
}

TEST(Scalar, NumberTextAndColour) {
    auto bins = fn<BSTR(int)>("ZLBINS");
    auto oct = fn<BSTR(int)>("ZLOCT");
    EXPECT_EQ(take(bins(0)), std::string(32, '0'));
    EXPECT_EQ(take(bins(-1)), std::string(32, '1'));
    EXPECT_EQ(take(bins(6)), std::string(29, '0') + "110");
    // Octal reads the value as unsigned and drops leading zeros: 32 set bits make ten 7s under a
    // leading 3. The binary text keeps all 32 digits.
    EXPECT_EQ(take(oct(-1)), "37777777777");
    EXPECT_EQ(take(oct(8)), "10");
    EXPECT_EQ(take(oct(0)), "0");

    // The export fills three consecutive 32-bit integers through one pointer, so the order and
    // size of these fields must stay.
    struct Rgb {
        int r, g, b;
    };
    auto split = fn<void(int, Rgb*)>("ZLRGBSPLIT");
    Rgb p{9, 9, 9};
    // Red is the lowest byte: 0x40 is 64, 0x80 is 128 and 0xFF is 255 for blue.
    split(0xFF8040, &p);
    EXPECT_EQ(p.r, 64);
    EXPECT_EQ(p.g, 128);
    EXPECT_EQ(p.b, 255);
    // -1 is not split into bytes, which would give 255 three times; it comes out as pure red.
    split(-1, &p);
    EXPECT_EQ(p.r, 255);
    EXPECT_EQ(p.g, 0);
    EXPECT_EQ(p.b, 0);
    split(0, &p);
    EXPECT_EQ(p.r + p.g + p.b, 0);
}

TEST(Scalar, HexTextThroughTheExports) {
    auto toLong = fn<int(const char*)>("ZLSETHEXTOLONG");
    auto toInt = fn<short(const char*)>("ZLSETHEXTOINT");
    // Up to four digits are read as a 16-bit value and sign-extended, so "FFFF" is -1 and "8000"
    // is -32768. A fifth digit, even a leading zero, or a closing "&" makes "FFFF" 65535, while
    // "%" keeps it at -1. Reading stops at the first character that is no hex digit, so "1G" is 1
    // and "G1" is 0. The rows with more than 16 significant bytes' worth of F digits show that
    // oversized input gives 0.
    struct {
        const char* text;
        int asLong;
    } rows[] = {{"FF", 255},      {"FFFF", -1},        {"0FFFF", 65535}, {"10000", 65536}, {"FFFFFFFF", -1},
                {" 1A ", 26},     {"1G", 1},           {"G1", 0},        {"", 0},          {"FFFF&", 65535},
                {"FFFF%", -1},    {"FFFF?", 65535},    {"8000", -32768}, {"FFFFFFFFFFFFFFFF?", 0},
                {"FFFFFFFF&&", -1}, {"1FFFFFFFFFFFFFFFF", 0}};
    for (auto& r : rows) {
        VbString t(r.text);
        EXPECT_EQ(toLong(t.val()), r.asLong) << "\"" << r.text << "\"";
    }
    EXPECT_EQ(toLong(nullptr), 0);
    // The Integer form keeps the low 16 bits of 0x12345 and reports no overflow.
    EXPECT_EQ(toInt("12345"), 0x2345);
    // A VB string with an embedded zero byte: ByVal sees only the part before it.
    VbString z(std::string("1A\0FF", 5));
    EXPECT_EQ(toLong(z.val()), 26);
}

TEST(Scalar, IncrementDecrementWrap) {
    auto incr = fn<void(short*, short)>("ZLINCR");
    auto decr = fn<void(short*, short)>("ZLDECR");
    auto incrl = fn<void(int*, int)>("ZLINCRL");
    auto decrl = fn<void(int*, int)>("ZLDECRL");
    short s = 32767;
    incr(&s, 1);
    EXPECT_EQ(s, -32768);
    decr(&s, 1);
    EXPECT_EQ(s, 32767);
    int l = 2147483647;
    incrl(&l, 1);
    EXPECT_EQ(l, static_cast<int>(0x80000000u));
    // Taking 2 from the lowest Long passes the wrap again and lands one below the starting value.
    decrl(&l, 2);
    EXPECT_EQ(l, 2147483646);
}

TEST(Scalar, SwapsExchangeContents) {
    auto swaps = fn<void(BSTR*, BSTR*)>("ZLSWAPS");  // the whole handles, 8 bytes in 64 bits
    auto swapn = fn<void(int*, int*)>("ZLSWAPN");
    auto swapf = fn<void(double*, double*)>("ZLSWAPF");
    VbString a("first"), b("second");
    // The handles are noted before the call, as equal text alone would not tell an exchange of
    // handles from a copy.
    BSTR ha = a.b, hb = b.b;
    swaps(a.ref(), b.ref());
    EXPECT_EQ(a.b, hb);  // the handles changed places, nothing was copied
    EXPECT_EQ(b.b, ha);
    EXPECT_EQ(a.str(), "second");
    int x = 1, y = 2;
    swapn(&x, &y);
    EXPECT_EQ(x * 10 + y, 21);
    double p = 1.5, q = -2.25;
    swapf(&p, &q);
    EXPECT_EQ(p, -2.25);
    EXPECT_EQ(q, 1.5);
}

TEST(Scalar, PeekPokeAndMemoryBlock) {
    auto poke = fn<void(LongPtr, unsigned char)>("ZLPOKE");
    auto pokei = fn<void(LongPtr, short)>("ZLPOKEI");
    auto pokel = fn<void(LongPtr, int)>("ZLPOKEL");
    auto peek = fn<unsigned char(LongPtr)>("ZLPEEK");
    auto peeki = fn<short(LongPtr)>("ZLPEEKI");
    auto peekl = fn<int(LongPtr)>("ZLPEEKL");
    auto peeks = fn<BSTR(LongPtr*, int)>("ZLPEEKS");
    auto peekstr = fn<BSTR(LongPtr*, int)>("ZLPEEKSTR");
    auto pokes = fn<void(LongPtr*, BSTR*)>("ZLPOKES");
    unsigned char mem[16] = {};
    LongPtr a = ptr(mem);
    pokei(a, -2);
    EXPECT_EQ(peeki(a), -2);
    // The low byte comes first in memory: -2 is 0xFFFE, stored as FE then FF.
    EXPECT_EQ(mem[0], 0xFE);
    EXPECT_EQ(mem[1], 0xFF);
    pokel(a, 0x12345678);
    EXPECT_EQ(peek(a), 0x78);
    EXPECT_EQ(peekl(a), 0x12345678);
    // The second byte in memory is bits 8 to 15 of the Long, so 0x56 turns into 0xAB and the rest
    // stays.
    poke(a + 1, 0xAB);
    EXPECT_EQ(peekl(a), 0x1234AB78);
    std::memcpy(mem, "A\0B", 3);
    // This read leaves out the zero byte and goes on to the B behind it; the next one returns all
    // three bytes as they are.
    EXPECT_EQ(take(peekstr(&a, 3)), "AB");
    EXPECT_EQ(take(peeks(&a, 3)), std::string("A\0B", 3));
    EXPECT_EQ(peeks(&a, 0), nullptr);
    EXPECT_EQ(peeks(&a, -5), nullptr);
    VbString t(std::string("xy\0z", 4));
    // The dots make the byte after the four written ones recognisable, so an added terminator
    // would show.
    std::memset(mem, '.', sizeof mem);
    pokes(&a, t.ref());
    EXPECT_EQ(std::string(reinterpret_cast<char*>(mem), 5), std::string("xy\0z.", 5));  // no terminator added
    VbString empty;
    pokes(&a, empty.ref());
    // An empty string writes nothing, so the x of the earlier call is still there.
    EXPECT_EQ(mem[0], 'x');

    auto lock = fn<void(MemoryBlock*)>("ZLLOCKMEMORY");
    auto unlock = fn<void(MemoryBlock*)>("ZLUNLOCKMEMORY");
    auto block = [](std::int32_t size, LongPtr handle, LongPtr pointer) {
        MemoryBlock b{};
        b.Size = size;
        b.Handle = handle;
        b.Pointer = pointer;
        return b;
    };
    MemoryBlock none = block(0, 7, 7);
    lock(&none);
    EXPECT_EQ(none.Handle, 7);  // size 0: nothing happens
    MemoryBlock b = block(1000, 0, 0);
    lock(&b);
    ASSERT_NE(b.Handle, 0);
    ASSERT_NE(b.Pointer, 0);
    auto* p = at<unsigned char>(b.Pointer);
    bool zero = true;
    for (int i = 0; i < 1000; ++i) zero = zero && p[i] == 0;
    EXPECT_TRUE(zero);
    // Writing the last byte checks that the full 1000 bytes can be used, not only read.
    p[999] = 1;
    EXPECT_EQ(GlobalSize(at(b.Handle)), 1000u);
    unlock(&b);
    EXPECT_NE(b.Handle, 0);  // fields stay as they were
    // Unlike size 0, a size that cannot be had clears both fields, so the 5s must be gone.
    MemoryBlock huge = block(-1, 5, 5);
    lock(&huge);
    EXPECT_EQ(huge.Handle, 0);
    EXPECT_EQ(huge.Pointer, 0);
}

// An address arrives whole: in the 64-bit build memory taken from the top of the
// address space lies far above 4 GB, where a Long would cut it.
TEST(Scalar, PeekAndPokeAtAHighAddress) {
    void* mem = VirtualAlloc(nullptr, 4096, MEM_RESERVE | MEM_COMMIT | MEM_TOP_DOWN, PAGE_READWRITE);
    ASSERT_NE(mem, nullptr);
    const LongPtr a = ptr(mem);
    // A 32-bit address can never pass this limit, so the check applies to the 64-bit build alone.
    if (sizeof(LongPtr) == 8) {
        EXPECT_GT(static_cast<std::uint64_t>(a), 0xFFFFFFFFull);
    }
    fn<void(LongPtr, int)>("ZLPOKEL")(a + 8, 0x01020304);
    EXPECT_EQ(static_cast<unsigned char*>(mem)[8], 4);
    EXPECT_EQ(fn<int(LongPtr)>("ZLPEEKL")(a + 8), 0x01020304);
    // The string read takes the address by reference, so it needs a variable of its own.
    LongPtr at = a + 8;
    EXPECT_EQ(take(fn<BSTR(LongPtr*, int)>("ZLPEEKS")(&at, 2)), "\x04\x03");
    // MEM_RELEASE requires a size of 0 and gives back the whole reservation.
    VirtualFree(mem, 0, MEM_RELEASE);
}

TEST(Scalar, EasterThroughTheExport) {
    auto ostern = fn<void(short, unsigned char*, unsigned char*)>("ZLOSTERN");
    // 1954 and 1981 are the years in which the plain Gauss formula comes out a week late, on 25
    // and 26 April, so they test its exceptions. The other rows cover Easters in both March and
    // April.
    struct {
        short year;
        int day, month;
    } rows[] = {{2000, 23, 4}, {2008, 23, 3}, {1981, 19, 4}, {1954, 18, 4}, {2019, 21, 4}, {2024, 31, 3}, {2025, 20, 4}};
    for (auto& r : rows) {
        // Both start at 0, which is no valid day or month, so a result left unwritten fails.
        unsigned char d = 0, m = 0;
        ostern(r.year, &d, &m);
        EXPECT_EQ(d, r.day) << r.year;
        EXPECT_EQ(m, r.month) << r.year;
    }
}
