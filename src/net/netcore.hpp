// The connection layer's socket-free logic: the receive buffer and how lines and
// byte runs are taken from it, the select wait made from a time-out, dotted
// address text and the layer's error numbers. The socket side is reached
// through Feed, so the stop rules can be tested against scripted input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "frame/trim.hpp"

namespace zl::net {

// Error numbers the layer notes for a failed operation.
enum Error : int {
    kOk = 0,
    kTimedOut = 24,     // a wait ended with nothing received, or a send could not start
    kNotOpen = 52,      // the number is not open (or negative)
    kWrongKind = 54,    // open, but not a connection of the kind asked for
    kInUse = 55,        // the number chosen for a new connection is taken
    kSocketFailed = 57, // a Windows Sockets call failed
    kNoWinsock = 68,    // Windows Sockets 2 could not be started
    kInProgress = 70,   // as 57, while a blocking call was in progress
};

constexpr int kBufferSize = 65536;
constexpr int kDefaultTimeout = 60000;

// The select wait for a time-out in milliseconds: the milliseconds are split by
// 1024, so 60000 waits 58 s and 622592 us. A negative time-out waits not at all.
struct WaitTime {
    long sec;
    long usec;
};
WaitTime waitTime(int timeoutMs);

// An IPv4 address as stored in memory (network order) written as a.b.c.d.
std::string DOTTED(std::uint32_t networkOrder);

// Spaces (byte 32 only) removed at both ends.
using zl::trimSpaces;

class ByteRun;

// The 65536-byte receive buffer of a connection: bytes fetched beyond what a
// read returned stay here for the next read.
class RecvBuffer {
public:
    RecvBuffer() : data_(std::make_unique_for_overwrite<char[]>(kBufferSize)) {}
    std::size_t held() const { return end_ - begin_; }
    bool empty() const { return begin_ == end_; }
    // Where a recv may write; only valid while the buffer is empty.
    char* fillArea() {
        begin_ = end_ = 0;
        return data_.get();
    }
    void filled(std::size_t count) { end_ = count; }
    // Moves up to n held bytes to the end of `out`.
    std::size_t moveTo(std::string& out, std::size_t n);
    std::size_t moveTo(ByteRun& out, std::size_t n);
    // Takes bytes for a line: CR dropped, LF consumed and ends the line. Stops
    // early once `budget` bytes have been taken (budget is lowered by the bytes
    // taken). True when the line ended with LF.
    bool takeLine(std::string& line, std::size_t& budget);
    std::string_view view() const { return {data_.get() + begin_, held()}; }

private:
    std::unique_ptr<char[]> data_;
    std::size_t begin_ = 0, end_ = 0;
};

// The socket side of a read.
class Feed {
public:
    static constexpr long kTimedOutFetch = -1;
    virtual ~Feed() = default;
    // Waits until readable (at most the time-out) and receives up to
    // `capacity` bytes: the count, 0 when the peer closed, kTimedOutFetch when
    // the wait ended with nothing, or a negated error number.
    virtual long fetch(char* into, long capacity) = 0;
};

struct ReadResult {
    std::string text;
    int error = kOk;         // noted by the layer when not 0
    bool endOfData = false;  // the peer closed, or a time-out cut the read short
};

// NETREADLINE over a buffer: one line without CR and LF, at most 65536 bytes
// taken from the stream. Time-out with bytes: the bytes (end of data); with
// none: "" and error 24. Peer closed: what was collected, end of data.
ReadResult readLine(RecvBuffer& buffer, Feed& feed);

// NETRECV over a buffer: up to n bytes; what was buffered plus at most one
// recv that brought less than a full buffer. n <= 0 gives "".
ReadResult receiveUpTo(RecvBuffer& buffer, Feed& feed, long n);

// Received bytes for a caller that reads in a loop: the storage is kept
// between reads and never cleared or zero-filled, so a read costs one copy.
class ByteRun {
public:
    const char* data() const { return lent_ ? lent_ : data_.get(); }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::string_view view() const { return {data(), size_}; }
    void clear() { size_ = 0; }
    // Room for k more bytes at the end; `grew` tells how many were written.
    char* room(std::size_t k);
    void grew(std::size_t k) { size_ += k; }
    void append(std::string_view bytes);
    // Gives back storage much larger than a read needs.
    void trim(std::size_t keep);
    // Storage of the caller's (the result string itself) that the next reads
    // fill, so that a full read needs no copy afterwards. Bytes that would not
    // fit move to the run's own storage and the loan ends; clear() keeps it.
    void lend(char* storage, std::size_t capacity) {
        lent_ = storage;
        lentCapacity_ = capacity;
        size_ = 0;
    }
    bool onLoan() const { return lent_ != nullptr; }
    void endLoan() {
        lent_ = nullptr;
        size_ = 0;
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0, capacity_ = 0;
    char* lent_ = nullptr;
    std::size_t lentCapacity_ = 0;
};

// The same, into `out` (cleared first). Returns the error number;
// `endOfData` is set when the read ended at the peer's close or a time-out.
int receiveUpTo(RecvBuffer& buffer, Feed& feed, long n, ByteRun& out, bool& endOfData);

}  // namespace zl::net
