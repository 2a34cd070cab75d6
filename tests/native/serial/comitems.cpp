/*
 * Checks how item numbers map to parts of a serial port's state, using plain values so that no
 * port is opened. readSource and writeTarget tell which group of data an item belongs to, and a
 * matching function does the work: readState and writeState on a Dcb, readErrors on an error
 * report, readModem on the modem lines, readQueues and writeQueues on the buffer sizes. The Dcb
 * tests start from fresh copies of sample(), so no state passes from one test to the next.
 */
#include "serial/comitems.hpp"

#include <gtest/gtest.h>

#include <cstring>

using namespace zl::serial;

namespace {

// A port as a real one might be set: 9600 7E2, binary, CTS flow, DTR enabled,
// RTS handshake, a replacement character of 0xFE.
Dcb sample() {
    Dcb d;
    d.BaudRate = 9600;
    d.ByteSize = 7;
    d.Parity = 2;
    d.StopBits = 2;
    d.ErrorChar = static_cast<char>(0xFE);
    // DTR and RTS control are two-bit fields, so their values are shifted into place, while the
    // other names are single-bit masks. fOutX, fNull and fErrorChar stay off, which gives the read
    // table both states to check.
    d.flags = bit::fBinary | bit::fParity | bit::fOutxCtsFlow | (kDtrControlEnable << bit::fDtrControlShift) |
              (2u << bit::fRtsControlShift) | bit::fInX | bit::fAbortOnError;
    return d;
}

// Comparing bytes also covers fields that no item reads, so a stray write anywhere in the
// structure is noticed.
bool same(const Dcb& a, const Dcb& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(SerialItems, ReadTable) {
    const Dcb d = sample();
    // On/off items read as -1 or 0, numeric ones as their value. ErrorChar is held in a char, yet
    // item 11 must give 254 for 0xFE and not a negative number.
    struct Row {
        int item;
        int expected;
    } rows[] = {{0, 9600}, {2, 7},  {4, -1}, {5, 0},   {6, 0},  {7, 0},  {8, -1},  {9, 0},
                {10, -1},  {11, 254}, {12, 0}, {13, 2}, {16, 2}, {19, 2}, {22, -1}, {23, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(readSource(r.item), Source::State) << "item " << r.item;
        EXPECT_EQ(readState(d, r.item), r.expected) << "item " << r.item;
    }
    // Items 7 and 8 share the two DTR bits: handshake turns 7 on and enable turns 8 on, so they
    // cannot both read -1. The old value is masked out first, since OR-ing 2 onto the 1 already
    // there would give 3.
    Dcb handshake = d;
    handshake.flags = (handshake.flags & ~(3u << bit::fDtrControlShift)) | (kDtrControlHandshake << bit::fDtrControlShift);
    EXPECT_EQ(readState(handshake, 7), -1);
    EXPECT_EQ(readState(handshake, 8), 0);
    // Items outside the table read 0 from nowhere.
    for (int item : {-1, 24, 25, 1000, INT32_MIN}) {
        EXPECT_EQ(readSource(item), Source::None) << "item " << item;
        EXPECT_EQ(writeTarget(item), Source::None) << "item " << item;
        EXPECT_EQ(readState(d, item), 0) << "item " << item;
    }
}

TEST(SerialItems, ReportedItemsAndTheErrorMask) {
    EXPECT_EQ(readSource(1), Source::Errors);
    EXPECT_EQ(readSource(18), Source::Errors);
    EXPECT_EQ(readSource(21), Source::Errors);
    // One bit within the mask makes all three items read 0, even the break item: 0x18 holds the
    // break bit 0x10, but the 0x08 beside it suppresses the -1.
    struct Row {
        unsigned errors;
        int breakState, waiting, toSend;
    } rows[] = {
        {0, 0, 5, 3},          {0x10, -1, 5, 3},   // CE_BREAK alone is no error
        {0x04, 0, 5, 3},                           // CE_RXPARITY is outside the mask
        {0x01, 0, 0, 0},       {0x02, 0, 0, 0},    // CE_RXOVER, CE_OVERRUN
        {0x08, 0, 0, 0},       {0x100, 0, 0, 0},   // CE_FRAME, CE_TXFULL
        {0x400, 0, 0, 0},      {0x14, -1, 5, 3},   // CE_IOE; break with parity error
        {0x18, 0, 0, 0},                           // break with a frame error
    };
    for (const Row& r : rows) {
        // Waiting and to-send get different counts, 5 and 3, so that mixing up items 18 and 21
        // would show.
        Errors e{r.errors, 5, 3};
        EXPECT_EQ(readErrors(e, 1), r.breakState) << "errors " << r.errors;
        EXPECT_EQ(readErrors(e, 18), r.waiting) << "errors " << r.errors;
        EXPECT_EQ(readErrors(e, 21), r.toSend) << "errors " << r.errors;
    }
}

TEST(SerialItems, ModemLinesAndQueues) {
    struct Row {
        unsigned status;
        int carrier, ring;
    } rows[] = {{0, 0, 0}, {kRlsdOn, -1, 0}, {kRingOn, 0, -1}, {kRlsdOn | kRingOn | 0x30, -1, -1}, {0x30, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(readModem(r.status, 3), r.carrier) << "status " << r.status;
        // Item 15 is a second number for the same carrier line as item 3.
        EXPECT_EQ(readModem(r.status, 15), r.carrier) << "status " << r.status;
        EXPECT_EQ(readModem(r.status, 14), r.ring) << "status " << r.status;
    }
    for (int item : {3, 14, 15, 18, 21}) EXPECT_EQ(writeTarget(item), Source::None) << "item " << item;

    Queues q{4096, 2048};
    EXPECT_EQ(readQueues(q, 17), 4096);
    EXPECT_EQ(readQueues(q, 20), 2048);
    // writeQueues returns a new pair and leaves q alone: the second call still finds 4096 for the
    // receive size, although the first one asked for 8192.
    Queues rx = writeQueues(q, 17, 8192), tx = writeQueues(q, 20, 512);
    EXPECT_EQ(rx.rx, 8192u);
    EXPECT_EQ(rx.tx, 2048u);  // the other size is kept
    EXPECT_EQ(tx.rx, 4096u);
    EXPECT_EQ(tx.tx, 512u);
    EXPECT_EQ(breakFunction(1), kSetBreak);
    // The low byte of 0x100 is zero, so the value must be tested whole and not cut to a byte
    // first.
    EXPECT_EQ(breakFunction(0x100), kSetBreak);  // any nonzero value
    EXPECT_EQ(breakFunction(0), kClrBreak);
}

// Each write changes exactly the fields named, checked by reading every item back.
TEST(SerialItems, WriteTable) {
    struct Row {
        int item, value;
        // Applies the row's expected change to a second DCB. The lambdas capture nothing, which
        // lets them convert to this plain function pointer.
        void (*expect)(Dcb&);
    } rows[] = {
        {0, 115200, [](Dcb& d) { d.BaudRate = 115200; }},
        {4, 0, [](Dcb& d) { d.flags &= ~bit::fOutxCtsFlow; }},
        {5, 256, [](Dcb& d) { d.flags |= bit::fOutxDsrFlow; }},  // any nonzero value is on
        {6, -1, [](Dcb& d) { d.flags |= bit::fDsrSensitivity; }},
        {7, 1, [](Dcb& d) { d.flags = (d.flags & ~(3u << 4)) | (2u << 4); }},
        {7, 0, [](Dcb& d) { d.flags &= ~(3u << 4); }},
        {8, 5, [](Dcb& d) { d.flags = (d.flags & ~(3u << 4)) | (1u << 4); }},
        {8, 0, [](Dcb& d) { d.flags &= ~(3u << 4); }},
        {9, 1, [](Dcb& d) { d.flags |= bit::fNull; }},
        {10, 0, [](Dcb& d) { d.flags &= ~bit::fParity; }},
        {11, 0x13F, [](Dcb& d) { d.ErrorChar = 0x3F; }},  // low byte
        {12, 1, [](Dcb& d) { d.flags |= bit::fErrorChar; }},
        {13, 0x103, [](Dcb& d) { d.Parity = 3; }},
        {16, 7, [](Dcb& d) { d.flags = (d.flags & ~(3u << 12)) | (3u << 12); }},  // value AND 3
        {16, 0, [](Dcb& d) { d.flags &= ~(3u << 12); }},
        {19, 0, [](Dcb& d) { d.StopBits = 0; }},
        {22, 0, [](Dcb& d) { d.flags &= ~bit::fInX; }},
        {23, 1, [](Dcb& d) { d.flags |= bit::fOutX; }},
    };
    for (const Row& r : rows) {
        Dcb d = sample(), want = sample();
        // sample() leaves this bit off, so it is set in both copies beforehand; otherwise the
        // clearing that goes with items 22 and 23 could not be seen.
        d.flags |= bit::fTXContinueOnXoff;
        want.flags |= bit::fTXContinueOnXoff;
        r.expect(want);
        if (r.item == 22 || r.item == 23) want.flags &= ~bit::fTXContinueOnXoff;
        EXPECT_EQ(writeTarget(r.item), Source::State) << "item " << r.item;
        EXPECT_TRUE(writeState(d, r.item, r.value)) << "item " << r.item;
        EXPECT_TRUE(same(d, want)) << "item " << r.item << " value " << r.value;
        EXPECT_EQ(readState(d, r.item), readState(want, r.item)) << "item " << r.item;
    }
    // Items that are not DCB fields leave the DCB alone; so does a baud rate of 0.
    struct Refused {
        // Item 0 is writable, so {0, 0} is turned down for its value, the other rows for their
        // item number. Items 17 and 20 are changed through writeQueues instead.
        int item, value;
    } refused[] = {{1, 5}, {3, 5}, {14, 5}, {15, 5}, {17, 5}, {18, 5}, {20, 5}, {21, 5}, {24, 5}, {-1, 5}, {0, 0}};
    for (const Refused& r : refused) {
        Dcb d = sample();
        EXPECT_FALSE(writeState(d, r.item, r.value)) << "item " << r.item << " value " << r.value;
        EXPECT_TRUE(same(d, sample())) << "item " << r.item << " value " << r.value;
    }
}

TEST(SerialItems, DataBitsRules) {
    // StopBits holds a code, not a count: 0 is one stop bit, 1 is one and a half, 2 is two. Hence
    // 7 data bits turn 2 into 0, while 5 data bits turn 2 into 1 and leave 0 as it is.
    struct Row {
        int bits;
        unsigned char stopBefore, stopAfter;
        bool parityKept;
    } rows[] = {
        {8, 2, 0, false}, {8, 1, 0, false}, {9, 2, 0, false},  // 8 and up: 1 stop bit, no parity
        {7, 2, 0, true},  {6, 1, 0, true},                     // 6 and 7: 1 stop bit
        {5, 2, 1, true},  {5, 0, 0, true},  {5, 1, 1, true},   // 5: two become one and a half
        {4, 2, 2, true},  {-8, 2, 2, true},
    };
    for (const Row& r : rows) {
        Dcb d = sample();  // 7 data bits, even parity with checking on
        d.StopBits = r.stopBefore;
        ASSERT_TRUE(writeState(d, 2, r.bits));
        // -8 is stored as the byte 248, but the rules go by the signed value: it lies below 5, so
        // stop bits and parity stay. Judged after the cast it would count as 8 and up and lose its
        // parity.
        EXPECT_EQ(d.ByteSize, static_cast<unsigned char>(r.bits)) << "bits " << r.bits;
        EXPECT_EQ(d.StopBits, r.stopAfter) << "bits " << r.bits << " stop " << int(r.stopBefore);
        EXPECT_EQ(d.Parity, r.parityKept ? 2 : 0) << "bits " << r.bits;
        EXPECT_EQ((d.flags & bit::fParity) != 0, r.parityKept) << "bits " << r.bits;
        EXPECT_EQ(d.flags & ~bit::fParity, sample().flags & ~bit::fParity) << "bits " << r.bits;
    }
}

TEST(SerialItems, ResetClearsFlowControlOnly) {
    Dcb d = sample();
    d.flags = 0xFFFFFFFFu;
    resetFlow(d);
    EXPECT_EQ(d.flags, kResetMask);
    // Both DTR items reading 0 shows that the two-bit field is 0, since a leftover enable would
    // make item 8 read -1 and a leftover handshake item 7.
    for (int item : {4, 5, 6, 7, 8, 16, 22, 23}) EXPECT_EQ(readState(d, item), 0) << "item " << item;
    for (int item : {9, 10, 12}) EXPECT_EQ(readState(d, item), -1) << "item " << item;
    EXPECT_NE(d.flags & bit::fBinary, 0u);
    EXPECT_NE(d.flags & bit::fAbortOnError, 0u);
    EXPECT_EQ(d.flags & bit::fTXContinueOnXoff, 0u);
    Dcb other = sample(), before = sample();
    resetFlow(other);
    EXPECT_EQ(other.BaudRate, before.BaudRate);
    EXPECT_EQ(other.ByteSize, before.ByteSize);
    EXPECT_EQ(other.flags, bit::fBinary | bit::fParity | bit::fAbortOnError);
}

TEST(SerialItems, DeviceNames) {
    // Outer spaces are dropped, and the device prefix is added to COM or LPT, in any letter case,
    // when only digits follow. A colon, a letter or a missing number leaves the name as given, and
    // so does a prefix already there. A tab is not trimmed, so the COM3 behind one is not
    // recognised. Windows needs the prefix to open ports above COM9.
    struct Row {
        const char* given;
        const char* opened;
    } rows[] = {
        {"COM1", "\\\\.\\COM1"},      {"  com12  ", "\\\\.\\com12"}, {"Lpt2", "\\\\.\\Lpt2"},
        {"COM255", "\\\\.\\COM255"},  {"\\\\.\\COM12", "\\\\.\\COM12"}, {"COM", "COM"},
        {"COM1:", "COM1:"},           {"COMX", "COMX"},              {"CON", "CON"},
        {"\tCOM3", "\tCOM3"},         {"", ""},                       {"   ", ""},
        {"AUX1", "AUX1"},
    };
    for (const Row& r : rows) EXPECT_EQ(deviceName(r.given), r.opened) << "name \"" << r.given << '"';
}
