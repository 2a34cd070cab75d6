// sources: src/serial/comitems.cpp
// The port settings items over any DCB image and any sequence of writes: what a
// write stores reads back as the table keeps it (the whole value, its low byte,
// its low two bits or a flag), nothing outside the item and its stated side
// effects changes, and items that are not DCB fields leave it alone. Also the
// other reports and the device name of a port text.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "serial/comitems.hpp"
#include "support/input.hpp"

using namespace zl::serial;

namespace {

// What reading the item gives after writing `value`, for the State items.
std::int32_t keptValue(std::int32_t item, std::int32_t value) {
    switch (item) {
        case 0: return value;
        case 2: case 11: case 13: case 19: return value & 0xFF;
        case 16: return value & 3;
        default: return value != 0 ? -1 : 0;  // flags
    }
}

// Items whose reading a write of `item` may change besides its own.
bool mayChange(std::int32_t item, std::int32_t value, std::int32_t other) {
    if (item == other) return true;
    if (item == 2) return other == 19 || (value >= 8 && (other == 10 || other == 13));
    if (item == 7 || item == 8) return other == 7 || other == 8;  // one DTR control field
    return false;
}

bool sameBytes(const Dcb& a, const Dcb& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void write(Dcb& d, std::int32_t item, std::int32_t value) {
    const Dcb before = d;
    const bool stored = writeState(d, item, value);
    if (writeTarget(item) != Source::State || (item == 0 && value == 0)) {
        FUZZ_CHECK(!stored && sameBytes(d, before));
        return;
    }
    FUZZ_CHECK(stored);
    FUZZ_CHECK(readSource(item) == Source::State);
    FUZZ_CHECK(readState(d, item) == keptValue(item, value));
    for (std::int32_t other = -1; other <= 24; ++other)
        if (!mayChange(item, value, other)) FUZZ_CHECK(readState(d, other) == readState(before, other));
    // Fields no item names stay as the port had them.
    FUZZ_CHECK(d.DCBlength == before.DCBlength && d.wReserved == before.wReserved && d.XonLim == before.XonLim &&
               d.XoffLim == before.XoffLim && d.XonChar == before.XonChar && d.XoffChar == before.XoffChar &&
               d.EofChar == before.EofChar && d.EvtChar == before.EvtChar && d.wReserved1 == before.wReserved1);
    constexpr std::uint32_t unnamed = bit::fBinary | bit::fAbortOnError | 0xFFFF8000u;
    FUZZ_CHECK((d.flags & unnamed) == (before.flags & unnamed));
    if (item == 2) {
        if (value == 5 && before.StopBits == 2) FUZZ_CHECK(d.StopBits == 1);
        else if (value >= 6) FUZZ_CHECK(d.StopBits == 0);
        else FUZZ_CHECK(d.StopBits == before.StopBits);
        if (value >= 8) FUZZ_CHECK(d.Parity == 0 && readState(d, 10) == 0);
    }
    const bool xonItem = item == 22 || item == 23;
    FUZZ_CHECK((d.flags & bit::fTXContinueOnXoff) == (xonItem ? 0 : (before.flags & bit::fTXContinueOnXoff)));
}

void reports(std::int32_t item, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const Source from = readSource(item);
    const Errors errors{a, b, c};
    const std::int32_t e = readErrors(errors, item);
    if (from != Source::Errors || (a & kErrorMask)) FUZZ_CHECK(e == 0);
    else if (item == 1) FUZZ_CHECK(e == ((a & kBreakError) ? -1 : 0));
    else FUZZ_CHECK(e == static_cast<std::int32_t>(item == 18 ? b : c));

    const std::int32_t m = readModem(a, item);
    if (from != Source::Modem) FUZZ_CHECK(m == 0);
    else FUZZ_CHECK(m == ((a & (item == 14 ? kRingOn : kRlsdOn)) ? -1 : 0));

    const Queues sizes = writeQueues(Queues{b, c}, item, static_cast<std::int32_t>(a));
    const std::int32_t q = readQueues(sizes, item);
    if (from != Source::Queues) {
        FUZZ_CHECK(q == 0 && sizes.rx == b && sizes.tx == c);
    } else {
        FUZZ_CHECK(q == static_cast<std::int32_t>(a));
        FUZZ_CHECK(item == 17 ? sizes.tx == c : sizes.rx == b);  // the other size is kept
    }
    if (from != Source::State) {
        Dcb any;
        std::memset(static_cast<void*>(&any), 0xFF, sizeof any);
        FUZZ_CHECK(readState(any, item) == 0);
    }
}

void portName(std::string_view port) {
    std::string_view t = port;
    while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
    while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
    std::string head(t.substr(0, 3));
    for (char& c : head) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    bool dos = t.size() > 3 && (head == "COM" || head == "LPT");
    for (std::size_t i = 3; dos && i < t.size(); ++i) dos = t[i] >= '0' && t[i] <= '9';
    FUZZ_CHECK(deviceName(port) == (dos ? "\\\\.\\" + std::string(t) : std::string(t)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    portName(in.text());
    std::string_view raw = in.rest();

    Dcb d;
    std::memcpy(&d, raw.data(), std::min(raw.size(), sizeof d));
    raw.remove_prefix(std::min(raw.size(), sizeof d));

    Dcb reset = d;
    resetFlow(reset);
    FUZZ_CHECK(reset.flags == (d.flags & kResetMask));
    for (std::int32_t item : {4, 5, 6, 7, 8, 16, 22, 23}) FUZZ_CHECK(readState(reset, item) == 0);
    for (std::int32_t item : {0, 2, 9, 10, 11, 12, 13, 19}) FUZZ_CHECK(readState(reset, item) == readState(d, item));

    // Each write: one byte of item (a signed number, so items below 0 and past
    // the table come up) and four of value.
    while (raw.size() >= 5) {
        const std::int32_t item = static_cast<std::int8_t>(raw[0]);
        std::int32_t value;
        std::memcpy(&value, raw.data() + 1, sizeof value);
        raw.remove_prefix(5);
        write(d, item, value);
        reports(item, static_cast<std::uint32_t>(value), d.BaudRate, d.flags);
    }
    return 0;
}
