// The port settings items: what each item number reads and writes, over a
// portable image of the Windows DCB and the other results a port reports. The
// Windows side (exports.cpp) only fetches and stores these; all choices are here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "frame/trim.hpp"

namespace zl::serial {

// Byte for byte the Windows DCB (28 bytes), so the Windows side can copy it whole.
struct Dcb {
    std::uint32_t DCBlength = sizeof(Dcb);
    std::uint32_t BaudRate = 0;
    std::uint32_t flags = 0;  // the DCB's bit fields as one word, see the masks below
    std::uint16_t wReserved = 0;
    std::uint16_t XonLim = 0;
    std::uint16_t XoffLim = 0;
    std::uint8_t ByteSize = 0;
    std::uint8_t Parity = 0;
    std::uint8_t StopBits = 0;
    char XonChar = 0;
    char XoffChar = 0;
    char ErrorChar = 0;
    char EofChar = 0;
    char EvtChar = 0;
    std::uint16_t wReserved1 = 0;
};
static_assert(sizeof(Dcb) == 28);
static_assert(offsetof(Dcb, flags) == 8 && offsetof(Dcb, ByteSize) == 18 && offsetof(Dcb, ErrorChar) == 23);

// Bits of the flag word, in the DCB's bit-field order.
namespace bit {
constexpr std::uint32_t fBinary = 1u << 0;
constexpr std::uint32_t fParity = 1u << 1;
constexpr std::uint32_t fOutxCtsFlow = 1u << 2;
constexpr std::uint32_t fOutxDsrFlow = 1u << 3;
constexpr int fDtrControlShift = 4;  // two bits
constexpr std::uint32_t fDsrSensitivity = 1u << 6;
constexpr std::uint32_t fTXContinueOnXoff = 1u << 7;
constexpr std::uint32_t fOutX = 1u << 8;
constexpr std::uint32_t fInX = 1u << 9;
constexpr std::uint32_t fErrorChar = 1u << 10;
constexpr std::uint32_t fNull = 1u << 11;
constexpr int fRtsControlShift = 12;  // two bits
constexpr std::uint32_t fAbortOnError = 1u << 14;
}  // namespace bit

constexpr std::uint32_t kDtrControlEnable = 1;
constexpr std::uint32_t kDtrControlHandshake = 2;

// The flow-control reset keeps fBinary, fParity, fErrorChar, fNull, fAbortOnError
// (and the unused high bits) and clears every handshake and DTR/RTS control bit.
constexpr std::uint32_t kResetMask = 0xFFFFCC03u;

// ClearCommError errors under which its items read 0:
// CE_RXOVER | CE_OVERRUN | CE_FRAME | CE_TXFULL | CE_IOE.
constexpr std::uint32_t kErrorMask = 0x50Bu;
constexpr std::uint32_t kBreakError = 0x10u;  // CE_BREAK
constexpr std::uint32_t kRingOn = 0x40u;      // MS_RING_ON
constexpr std::uint32_t kRlsdOn = 0x80u;      // MS_RLSD_ON

constexpr std::uint32_t kSetBreak = 8;  // EscapeCommFunction SETBREAK
constexpr std::uint32_t kClrBreak = 9;  // EscapeCommFunction CLRBREAK

// Which Windows result an item is read from, or what a write goes to.
enum class Source { None, State, Errors, Modem, Queues };

// ClearCommError's report.
struct Errors {
    std::uint32_t errors = 0;
    std::uint32_t inQueue = 0;   // cbInQue
    std::uint32_t outQueue = 0;  // cbOutQue
};

// GetCommProperties' current queue sizes.
struct Queues {
    std::uint32_t rx = 0;  // dwCurrentRxQueue
    std::uint32_t tx = 0;  // dwCurrentTxQueue
};

Source readSource(std::int32_t item);
Source writeTarget(std::int32_t item);

// Item values; flags give -1 (on) or 0 (off). An item not read from that source gives 0.
std::int32_t readState(const Dcb& dcb, std::int32_t item);
std::int32_t readErrors(const Errors& report, std::int32_t item);
std::int32_t readModem(std::uint32_t modemStatus, std::int32_t item);
std::int32_t readQueues(const Queues& queues, std::int32_t item);

// Changes the DCB for a State item (with the data-bits rules); false when the
// item is not a State item, or the value is a baud rate of 0, so nothing is to
// be stored.
bool writeState(Dcb& dcb, std::int32_t item, std::int32_t value);

// The EscapeCommFunction code for the break item.
inline std::uint32_t breakFunction(std::int32_t value) { return value != 0 ? kSetBreak : kClrBreak; }

// The SetupComm sizes for a queue item: the given one changed, the other kept.
Queues writeQueues(Queues current, std::int32_t item, std::int32_t value);

// All flow control and handshaking off.
void resetFlow(Dcb& dcb);

// The name CreateFileA gets for a port: trimmed, and COMn/LPTn (any case) in
// the device namespace, so that COM10 and up open too.
std::string deviceName(std::string_view port);

// Spaces (byte 32 only) removed at both ends.
using zl::trimSpaces;

}  // namespace zl::serial
