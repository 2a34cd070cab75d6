/*
 * Turns numbered port settings into reads and changes of a DCB image, a modem status word, an
 * error report or a pair of queue sizes, without calling Windows itself. A caller first asks
 * readSource or writeTarget which of these an item belongs to, fetches it, and hands it to the
 * matching read or write function. For State items a write is fetch, writeState, then store, and
 * the store is skipped when writeState returns false. No state is kept between calls, so the
 * caller's fresh fetch is what preserves the settings an item does not touch.
 */
#include "serial/comitems.hpp"

namespace zl::serial {
namespace {

constexpr std::int32_t flag(bool on) { return on ? -1 : 0; }

// True if any bit of the mask is set, so it suits one-bit flags; the two-bit DTR and RTS modes go
// through field2.
bool has(const Dcb& d, std::uint32_t mask) { return (d.flags & mask) != 0; }

void put(Dcb& d, std::uint32_t mask, bool on) {
    if (on)
        d.flags |= mask;
    else
        d.flags &= ~mask;
}

std::uint32_t field2(const Dcb& d, int shift) { return (d.flags >> shift) & 3u; }

// Clears both bits before setting them, otherwise an old mode would mix with the new one: going
// from 1 to 2 by OR alone would give 3. The value is masked so it cannot spill into neighbouring
// flags.
void setField2(Dcb& d, int shift, std::uint32_t value) {
    d.flags = (d.flags & ~(3u << shift)) | ((value & 3u) << shift);
}

}  // namespace

Source readSource(std::int32_t item) {
    switch (item) {
        case 0: case 2: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11:
        case 12: case 13: case 16: case 19: case 22: case 23:
            return Source::State;
        case 1: case 18: case 21:
            return Source::Errors;
        case 3: case 14: case 15:
            return Source::Modem;
        case 17: case 20:
            return Source::Queues;
        default:
            return Source::None;
    }
}

// Differs from readSource where reading and writing take different routes; the remaining items,
// unknown ones included, fall through to it.
Source writeTarget(std::int32_t item) {
    switch (item) {
        case 1:
            return Source::Errors;  // the break line, through EscapeCommFunction
        case 17: case 20:
            return Source::Queues;
        case 3: case 14: case 15: case 18: case 21:
            return Source::None;  // lines and counts the port reports: read only
        default:
            return readSource(item);
    }
}

std::int32_t readState(const Dcb& d, std::int32_t item) {
    switch (item) {
        case 0: return static_cast<std::int32_t>(d.BaudRate);
        case 2: return d.ByteSize;
        case 4: return flag(has(d, bit::fOutxCtsFlow));
        case 5: return flag(has(d, bit::fOutxDsrFlow));
        case 6: return flag(has(d, bit::fDsrSensitivity));
        // Items 7 and 8 are two views of one DTR field, so at most one of them reads -1.
        case 7: return flag(field2(d, bit::fDtrControlShift) == kDtrControlHandshake);
        case 8: return flag(field2(d, bit::fDtrControlShift) == kDtrControlEnable);
        case 9: return flag(has(d, bit::fNull));
        case 10: return flag(has(d, bit::fParity));
        case 11: return static_cast<unsigned char>(d.ErrorChar);
        // Through unsigned char, so a character such as 0xFF reads as 255 rather than -1 where
        // char is signed.
        case 12: return flag(has(d, bit::fErrorChar));
        case 13: return d.Parity;
        case 16: return static_cast<std::int32_t>(field2(d, bit::fRtsControlShift));
        case 19: return d.StopBits;
        case 22: return flag(has(d, bit::fInX));
        case 23: return flag(has(d, bit::fOutX));
        default: return 0;
    }
}

std::int32_t readErrors(const Errors& r, std::int32_t item) {
    // One masked error blanks all three items, queue counts included. A break alone (0x10) lies
    // outside the mask and still reads -1, but 0x12 also carries 0x02 and gives 0.
    if (r.errors & kErrorMask) return 0;
    switch (item) {
        case 1: return flag((r.errors & kBreakError) != 0);
        case 18: return static_cast<std::int32_t>(r.inQueue);
        case 21: return static_cast<std::int32_t>(r.outQueue);
        default: return 0;
    }
}

std::int32_t readModem(std::uint32_t status, std::int32_t item) {
    switch (item) {
        case 3: case 15: return flag((status & kRlsdOn) != 0);
        case 14: return flag((status & kRingOn) != 0);
        default: return 0;
    }
}

std::int32_t readQueues(const Queues& q, std::int32_t item) {
    switch (item) {
        case 17: return static_cast<std::int32_t>(q.rx);
        case 20: return static_cast<std::int32_t>(q.tx);
        default: return 0;
    }
}

// Works on the image only, and leaves it unchanged whenever it returns false.
bool writeState(Dcb& d, std::int32_t item, std::int32_t value) {
    const bool on = value != 0;
    // One-byte fields take just the low byte: 256 is stored as 0.
    const auto low = static_cast<std::uint8_t>(value & 0xFF);
    switch (item) {
        case 0:
            // 0 is no rate: a driver that takes it hangs the line up (as a tty's
            // B0 does), and an open port would then read as not open.
            if (value == 0) return false;
            d.BaudRate = static_cast<std::uint32_t>(value);
            break;
        case 2:
            // Windows refuses 5 data bits with 2 stop bits, and 6 and up with 1.5;
            // 8 data bits leave no room for a parity bit in the usual frames.
            if (value == 5 && d.StopBits == 2) d.StopBits = 1;
            // StopBits is a code: 0 means 1 stop bit, 1 means 1.5, 2 means 2. Choosing 6 or more
            // data bits thus also drops a setting of 2 stop bits; a caller who wants it must write
            // item 19 after item 2.
            if (value >= 6) d.StopBits = 0;
            if (value >= 8) {
                put(d, bit::fParity, false);
                d.Parity = 0;
            }
            d.ByteSize = low;
            break;
        case 4: put(d, bit::fOutxCtsFlow, on); break;
        case 5: put(d, bit::fOutxDsrFlow, on); break;
        case 6: put(d, bit::fDsrSensitivity, on); break;
        // Writing 0 to item 7 or 8 clears the whole DTR field, whichever of the two modes was set.
        case 7: setField2(d, bit::fDtrControlShift, on ? kDtrControlHandshake : 0); break;
        case 8: setField2(d, bit::fDtrControlShift, on ? kDtrControlEnable : 0); break;
        case 9: put(d, bit::fNull, on); break;
        case 10: put(d, bit::fParity, on); break;
        case 11: d.ErrorChar = static_cast<char>(low); break;
        case 12: put(d, bit::fErrorChar, on); break;
        case 13: d.Parity = low; break;
        case 16: setField2(d, bit::fRtsControlShift, static_cast<std::uint32_t>(value) & 3u); break;
        case 19: d.StopBits = low; break;
        case 22:
            put(d, bit::fInX, on);
            // Cleared whether the flow control is being switched on or off.
            put(d, bit::fTXContinueOnXoff, false);
            break;
        case 23:
            put(d, bit::fOutX, on);
            put(d, bit::fTXContinueOnXoff, false);
            break;
        default: return false;
    }
    return true;
}

// SetupComm takes both sizes at once, so the current pair comes in and goes back with one
// replaced: {1024, 512} with item 20 and value 2048 gives {1024, 2048}.
Queues writeQueues(Queues current, std::int32_t item, std::int32_t value) {
    if (item == 17) current.rx = static_cast<std::uint32_t>(value);
    if (item == 20) current.tx = static_cast<std::uint32_t>(value);
    return current;
}

// For example, flags 0x1013 become 0x0003: the DTR and RTS modes go, fBinary and fParity stay.
void resetFlow(Dcb& d) { d.flags &= kResetMask; }

std::string deviceName(std::string_view port) {
    const std::string_view name = trimSpaces(port);
    std::string head(name.substr(0, 3));
    for (char& c : head)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    // Only the upper-cased copy is compared; the result keeps the caller's letters, so " com12 "
    // becomes "\\.\com12". At least one digit must follow, so a bare "COM" passes unchanged.
    bool dosPort = name.size() > 3 && (head == "COM" || head == "LPT");
    // A single non-digit ends the loop and rules the prefix out: "COM1:" is returned as given.
    for (std::size_t i = 3; dosPort && i < name.size(); ++i) dosPort = name[i] >= '0' && name[i] <= '9';
    // A name already in the device namespace ("\\.\COM12") passes as it is.
    return dosPort ? "\\\\.\\" + std::string(name) : std::string(name);
}

}  // namespace zl::serial
