// The TLS layer's socket-free logic: the framing of TLS records (what the
// layer checks before Windows sees the bytes) and the library's status lines
// for a failed TLS start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace zl::tls {

// A record's header: content type, version (2 bytes), length (2 bytes).
constexpr std::size_t kRecordHeader = 5;
// The longest record body a peer may send (TLS 1.2: 2^14 plus 2048 of expansion).
constexpr std::size_t kMaxRecordBody = 16384 + 2048;
constexpr std::size_t kMaxRecord = kRecordHeader + kMaxRecordBody;

enum ContentType : std::uint8_t {
    kChangeCipherSpec = 20,
    kAlert = 21,
    kHandshake = 22,
    kApplicationData = 23,
};

// What the first record of received bytes looks like.
struct Record {
    enum State {
        Incomplete,  // not all of it has arrived yet (or not even its header)
        Complete,    // `size` bytes (header included) form the whole record
        TooLong,     // its header names a body longer than any peer may send
        NotTls,      // the bytes are no TLS record at all (garbage)
    } state = Incomplete;
    std::size_t size = 0;
    std::uint8_t type = 0;
};
Record firstRecord(std::string_view bytes);

// Why a TLS start failed.
enum class Failure {
    None,
    Handshake,     // no TLS session came about (refused, cut off, garbage, too old)
    NotTrusted,    // the chain does not end at a trusted root, or is broken
    NameMismatch,  // the certificate is not for the host name
    Expired,       // the certificate (or one above it) is outside its dates
};

// The status line a failure is recorded with ("000 Certificate expired").
const char* failureLine(Failure f);

}  // namespace zl::tls
