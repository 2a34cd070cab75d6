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
    TooWeak,       // a certificate of the chain is signed or keyed too weakly
};

// What the weakness rule needs to know of one certificate of a chain.
struct CertFacts {
    std::string_view signatureOid;   // the algorithm its issuer signed it with
    std::string_view keyOid;         // its public key's algorithm
    unsigned keyBits = 0;            // its key's size (an EC key: its curve's); 0 unknown
    bool rootsOwnSignature = false;  // the chain's root, signed by itself
};

// True when the certificate is too weak to trust, as current browsers judge:
// signed with MD2, MD4, MD5 or SHA-1 (a root's signature on itself aside), or
// an RSA or DSA key under 2048 bits, or an EC key under 224 bits.
bool tooWeak(const CertFacts& c);

// The size in bits of an EC public key given as its point (uncompressed 04 X Y,
// or compressed 02/03 X); 0 when the bytes are no such point.
unsigned ecKeyBits(std::string_view point);

// The status line a failure is recorded with ("000 Certificate expired").
const char* failureLine(Failure f);

}  // namespace zl::tls
