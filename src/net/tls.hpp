// The TLS layer: a client session of the Windows TLS stack (Schannel, through
// SSPI) over a connection of the connection layer. The connection layer owns
// the socket and hands the session a Wire; once a connection has a session,
// every send is encrypted and every read (lines and byte runs alike, with the
// same stop rules) takes decrypted bytes, so the FTP client above reads and
// writes as on a plain connection.
//
// Every wait is bounded as a plain read is: a handshake, and each piece of
// decrypted data, ends within one wait of the connection however the peer
// trickles its bytes, so a peer that stalls mid-record fails like a silent one.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "net/tlsrecord.hpp"

namespace zl::tls {

// The raw socket under a session.
class Wire {
public:
    virtual ~Wire() = default;
    // Up to `capacity` bytes, waiting at most `waitMs` for the first of them:
    // the count, 0 when the peer closed, kTimedOut when the wait passed with
    // nothing, or a negated error number of the connection layer.
    static constexpr long kTimedOut = -1;
    virtual long fetch(char* into, long capacity, long waitMs) = 0;
    // Sends every byte with the connection's send rules: 0 or the error number.
    virtual int put(std::string_view bytes) = 0;
    // What the socket takes at once of the bytes, without any wait (for the
    // close notify, which must not hold a caller up on a peer that stopped reading).
    virtual void putAtOnce(std::string_view bytes) = 0;
    // The length of one wait of the connection, in milliseconds.
    virtual long waitMs() const = 0;
};

class Session {
public:
    virtual ~Session() = default;
    // Decrypted bytes, as Feed::fetch gives plain ones: the count (up to
    // `capacity`), 0 when the peer ended the session with its close notify,
    // Wire::kTimedOut when `waitMs` passed without a whole record, or a negated
    // error number (a record that is garbage, too long or fails to decrypt, a
    // fatal alert, or a connection that closed without a close notify, which
    // cannot be told from one cut short).
    virtual long fetch(Wire& wire, char* into, long capacity, long waitMs) = 0;
    // Encrypts and sends every byte: 0 or the error number (after the peer's
    // close notify nothing is sent).
    virtual int send(Wire& wire, std::string_view bytes) = 0;
    // Ends the session with a close notify (best effort; the socket stays open).
    virtual void close(Wire& wire) = 0;
};

struct Started {
    std::unique_ptr<Session> session;  // null on failure
    Failure failure = Failure::Handshake;
};

// The client handshake with the server's certificate checked for `serverName`
// by Windows. `held` are bytes already received on the connection. With
// `sibling` (a session of the same server, the FTP control connection's), the
// new session offers to resume the sibling's TLS session and checks the
// certificate for the sibling's name.
Started handshake(Wire& wire, std::string_view held, std::string_view serverName, const Session* sibling);

}  // namespace zl::tls
