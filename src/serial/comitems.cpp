#include "serial/comitems.hpp"

#include "serial/codes.hpp"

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
        case zlComBaudRate: case zlComDataBits: case zlComCtsHandshake: case zlComDsrHandshake:
        case zlComDsrSensitivity: case zlComDtrHandshake: case zlComDtrOn: case zlComDiscardNull:
        case zlComParityCheck: case zlComParityChar: case zlComParityReplace: case zlComParity:
        case zlComRtsControl: case zlComStopBits: case zlComXonXoffIn: case zlComXonXoffOut:
            return Source::State;
        case zlComBreak: case zlComInWaiting: case zlComOutWaiting:
            return Source::Errors;
        case zlComCarrierDetect: case zlComRing: case zlComRlsd:
            return Source::Modem;
        case zlComInBufferSize: case zlComOutBufferSize:
            return Source::Queues;
        default:
            return Source::None;
    }
}

Source writeTarget(std::int32_t item) {
    switch (item) {
        case zlComBreak:
            return Source::Errors;  // the break line, through EscapeCommFunction
        case zlComInBufferSize: case zlComOutBufferSize:
            return Source::Queues;
        case zlComCarrierDetect: case zlComRing: case zlComRlsd: case zlComInWaiting: case zlComOutWaiting:
            return Source::None;  // lines and counts the port reports: read only
        default:
            return readSource(item);
    }
}

std::int32_t readState(const Dcb& d, std::int32_t item) {
    switch (item) {
        case zlComBaudRate: return static_cast<std::int32_t>(d.BaudRate);
        case zlComDataBits: return d.ByteSize;
        case zlComCtsHandshake: return flag(has(d, bit::fOutxCtsFlow));
        case zlComDsrHandshake: return flag(has(d, bit::fOutxDsrFlow));
        case zlComDsrSensitivity: return flag(has(d, bit::fDsrSensitivity));
        case zlComDtrHandshake: return flag(field2(d, bit::fDtrControlShift) == kDtrControlHandshake);
        case zlComDtrOn: return flag(field2(d, bit::fDtrControlShift) == kDtrControlEnable);
        case zlComDiscardNull: return flag(has(d, bit::fNull));
        case zlComParityCheck: return flag(has(d, bit::fParity));
        case zlComParityChar: return static_cast<unsigned char>(d.ErrorChar);
        case zlComParityReplace: return flag(has(d, bit::fErrorChar));
        case zlComParity: return d.Parity;
        case zlComRtsControl: return static_cast<std::int32_t>(field2(d, bit::fRtsControlShift));
        case zlComStopBits: return d.StopBits;
        case zlComXonXoffIn: return flag(has(d, bit::fInX));
        case zlComXonXoffOut: return flag(has(d, bit::fOutX));
        default: return 0;
    }
}

std::int32_t readErrors(const Errors& r, std::int32_t item) {
    if (r.errors & kErrorMask) return 0;
    switch (item) {
        case zlComBreak: return flag((r.errors & kBreakError) != 0);
        case zlComInWaiting: return static_cast<std::int32_t>(r.inQueue);
        case zlComOutWaiting: return static_cast<std::int32_t>(r.outQueue);
        default: return 0;
    }
}

std::int32_t readModem(std::uint32_t status, std::int32_t item) {
    switch (item) {
        case zlComCarrierDetect: case zlComRlsd: return flag((status & kRlsdOn) != 0);
        case zlComRing: return flag((status & kRingOn) != 0);
        default: return 0;
    }
}

std::int32_t readQueues(const Queues& q, std::int32_t item) {
    switch (item) {
        case zlComInBufferSize: return static_cast<std::int32_t>(q.rx);
        case zlComOutBufferSize: return static_cast<std::int32_t>(q.tx);
        default: return 0;
    }
}

bool writeState(Dcb& d, std::int32_t item, std::int32_t value) {
    const bool on = value != 0;
    const auto low = static_cast<std::uint8_t>(value & 0xFF);
    switch (item) {
        case zlComBaudRate:
            // 0 is no rate: a driver that takes it hangs the line up (as a tty's
            // B0 does), and an open port would then read as not open.
            if (value == 0) return false;
            d.BaudRate = static_cast<std::uint32_t>(value);
            break;
        case zlComDataBits:
            // Windows refuses 5 data bits with 2 stop bits, and 6 and up with 1.5;
            // 8 data bits leave no room for a parity bit in the usual frames.
            if (value == 5 && d.StopBits == 2) d.StopBits = 1;
            if (value >= 6) d.StopBits = 0;
            if (value >= 8) {
                put(d, bit::fParity, false);
                d.Parity = 0;
            }
            d.ByteSize = low;
            break;
        case zlComCtsHandshake: put(d, bit::fOutxCtsFlow, on); break;
        case zlComDsrHandshake: put(d, bit::fOutxDsrFlow, on); break;
        case zlComDsrSensitivity: put(d, bit::fDsrSensitivity, on); break;
        case zlComDtrHandshake: setField2(d, bit::fDtrControlShift, on ? kDtrControlHandshake : 0); break;
        case zlComDtrOn: setField2(d, bit::fDtrControlShift, on ? kDtrControlEnable : 0); break;
        case zlComDiscardNull: put(d, bit::fNull, on); break;
        case zlComParityCheck: put(d, bit::fParity, on); break;
        case zlComParityChar: d.ErrorChar = static_cast<char>(low); break;
        case zlComParityReplace: put(d, bit::fErrorChar, on); break;
        case zlComParity: d.Parity = low; break;
        case zlComRtsControl: setField2(d, bit::fRtsControlShift, static_cast<std::uint32_t>(value) & 3u); break;
        case zlComStopBits: d.StopBits = low; break;
        case zlComXonXoffIn:
            put(d, bit::fInX, on);
            put(d, bit::fTXContinueOnXoff, false);
            break;
        case zlComXonXoffOut:
            put(d, bit::fOutX, on);
            put(d, bit::fTXContinueOnXoff, false);
            break;
        default: return false;
    }
    return true;
}

Queues writeQueues(Queues current, std::int32_t item, std::int32_t value) {
    if (item == zlComInBufferSize) current.rx = static_cast<std::uint32_t>(value);
    if (item == zlComOutBufferSize) current.tx = static_cast<std::uint32_t>(value);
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
