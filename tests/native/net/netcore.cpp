#include "net/netcore.hpp"

#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <deque>
#include <string>
#include <vector>

using namespace zl::net;

namespace {

// A scripted socket: each step is one recv's bytes, or a time-out, a close or
// a failure. Waits and recvs past the script fail the test.
struct Step {
    enum What { Bytes, TimeOut, Close, Fail } what;
    // Filled only for a Bytes step; the other kinds leave it empty.
    std::string bytes;
};
Step bytes(std::string b) { return {Step::Bytes, std::move(b)}; }
const Step timeOut{Step::TimeOut, {}};
const Step closed{Step::Close, {}};
const Step failed{Step::Fail, {}};

// Stands in for the socket. A positive result is a byte count, 0 is a closed peer and a negative
// one is a time-out or a negated error code.
class Script final : public Feed {
public:
    explicit Script(std::vector<Step> steps) : steps_(steps.begin(), steps.end()) {}
    long fetch(char* into, long capacity) override {
        if (steps_.empty()) {
            // ADD_FAILURE does not end the test, so a time-out is returned to stop the reader and
            // keep front() off an empty deque.
            ADD_FAILURE() << "read past the end of the script";
            return kTimedOutFetch;
        }
        Step s = steps_.front();
        steps_.pop_front();
        switch (s.what) {
            case Step::TimeOut: return kTimedOutFetch;
            case Step::Fail: return -kSocketFailed;
            case Step::Close: return 0;
            case Step::Bytes: break;
        }
        // A step is delivered whole, so scripts must not hold one larger than the room the reader
        // offers.
        EXPECT_LE(static_cast<long>(s.bytes.size()), capacity);
        std::copy(s.bytes.begin(), s.bytes.end(), into);
        return static_cast<long>(s.bytes.size());
    }
    bool done() const { return steps_.empty(); }

private:
    std::deque<Step> steps_;
};

}  // namespace

// Seconds are ms / 1024 and the remainder is multiplied by 1024: 60000 gives 58 with 608 left, and
// 608 * 1024 = 622592 microseconds. Negative times become 0.
TEST(NetCore, WaitTimeSplitsBy1024) {
    struct {
        int ms;
        long sec, usec;
    } rows[] = {{60000, 58, 622592}, {0, 0, 0}, {1023, 0, 1047552}, {1024, 1, 0}, {2049, 2, 1024}, {-5, 0, 0}};
    for (auto& r : rows) {
        WaitTime w = waitTime(r.ms);
        EXPECT_EQ(w.sec, r.sec) << r.ms;
        EXPECT_EQ(w.usec, r.usec) << r.ms;
    }
}

// inet_aton reads a part with a leading zero as octal, so 010 comes back as 8. It stores the
// address in network byte order, which DOTTED has to follow.
TEST(NetCore, DottedAndTrimmed) {
    struct {
        const char* address;
        const char* dotted;
    } rows[] = {{"0.0.0.0", "0.0.0.0"}, {"127.0.0.1", "127.0.0.1"}, {"10.200.3.255", "10.200.3.255"},
                {"255.255.255.255", "255.255.255.255"}, {"192.168.010.1", "192.168.8.1"}};
    for (auto& r : rows) {
        in_addr a{};
        ASSERT_TRUE(inet_aton(r.address, &a)) << r.address;
        EXPECT_EQ(DOTTED(a.s_addr), r.dotted) << r.address;
    }
    EXPECT_EQ(trimSpaces("  a b  "), "a b");
    EXPECT_EQ(trimSpaces("\t a\r\n"), "\t a\r\n");  // spaces only
    EXPECT_EQ(trimSpaces("    "), "");
    EXPECT_EQ(trimSpaces(""), "");
}

// LF ends a line. A close or a time-out after some bytes hands out the partial line with the end
// flag set; a time-out with nothing is an error instead, and a socket failure discards the partial
// line.
TEST(NetCore, ReadLineRules) {
    struct Row {
        const char* name;
        std::vector<Step> script;
        std::vector<std::string> lines;  // what successive reads give
        std::string leftover;            // still buffered after them
        int lastError;
        bool lastEnd;
    };
    std::vector<Row> rows = {
        {"two lines in one recv", {bytes("abc\r\ndef\n")}, {"abc", "def"}, "", kOk, false},
        {"CR dropped anywhere", {bytes("a\rb\n")}, {"ab"}, "", kOk, false},
        {"bytes after LF stay", {bytes("one\ntwo")}, {"one"}, "two", kOk, false},
        {"line over several recvs", {bytes("ab"), bytes("c\r"), bytes("\nx")}, {"abc"}, "x", kOk, false},
        {"empty lines", {bytes("\n\r\n")}, {"", ""}, "", kOk, false},
        {"peer closes mid-line", {bytes("par"), closed}, {"par"}, "", kOk, true},
        {"peer closes before anything", {closed}, {""}, "", kOk, true},
        {"time-out with bytes", {bytes("par"), timeOut}, {"par"}, "", kOk, true},
        {"time-out with nothing", {timeOut}, {""}, "", kTimedOut, false},
        {"failure drops the part line", {bytes("par"), failed}, {""}, "", kSocketFailed, false},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecvBuffer buffer;
        Script feed(r.script);
        ReadResult last;
        for (auto& want : r.lines) {
            // Buffer and feed live through all reads of a row, so bytes after an LF reach the next
            // read. Error and end flag are checked for the last read only.
            last = readLine(buffer, feed);
            EXPECT_EQ(last.text, want);
        }
        EXPECT_EQ(last.error, r.lastError);
        EXPECT_EQ(last.endOfData, r.lastEnd);
        EXPECT_EQ(buffer.view(), r.leftover);
        EXPECT_TRUE(feed.done());
    }
}

TEST(NetCore, LongLineComesInPiecesOf65536) {
    std::string big(70000, 'x');
    // Marks byte 65536, so finding 'y' last proves that the cut falls right after it; the next
    // read brings the other 4464 bytes.
    big[65535] = 'y';
    RecvBuffer buffer;
    // The stream in full buffers, as recv would bring it.
    std::string stream = big + "\nz\n";
    std::vector<Step> script;
    for (std::size_t i = 0; i < stream.size(); i += kBufferSize) script.push_back(bytes(stream.substr(i, kBufferSize)));
    Script feed(script);
    ReadResult a = readLine(buffer, feed);
    EXPECT_EQ(a.text.size(), 65536u);
    EXPECT_EQ(a.text.back(), 'y');
    EXPECT_EQ(readLine(buffer, feed).text, std::string(70000 - 65536, 'x'));
    EXPECT_EQ(readLine(buffer, feed).text, "z");
    EXPECT_TRUE(feed.done());
    // CRs count against the 65536 bytes taken from the stream.
    RecvBuffer b2;
    Script crs({bytes(std::string(65536, '\r')), bytes("ab\n")});
    EXPECT_EQ(readLine(b2, crs).text, "");
    EXPECT_EQ(readLine(b2, crs).text, "ab");
}

TEST(NetCore, ReceiveStopRules) {
    std::string full(kBufferSize, 'f');
    struct Row {
        const char* name;
        std::string buffered;  // left by an earlier read
        std::vector<Step> script;
        long n;
        std::string want;
        int error;
        bool end;
        std::size_t leftover;
    };
    std::vector<Row> rows = {
        {"count cuts, rest stays", "", {bytes("hello world")}, 5, "hello", kOk, false, 6},
        {"buffer alone is enough", "abcdef", {}, 4, "abcd", kOk, false, 2},
        {"buffer then one short recv", "ab", {bytes("cd")}, 10, "abcd", kOk, false, 0},
        {"full recv asks for more", "", {bytes(full), bytes("x")}, 70000, full + "x", kOk, false, 0},
        {"full recv that meets n", "", {bytes(full)}, kBufferSize, full, kOk, false, 0},
        {"peer closed", "ab", {closed}, 10, "ab", kOk, true, 0},
        {"time-out after bytes", "", {bytes(full), timeOut}, 70000, full, kOk, true, 0},
        {"time-out with nothing", "", {timeOut}, 10, "", kTimedOut, false, 0},
        {"failure keeps what came", "ab", {failed}, 10, "ab", kSocketFailed, false, 0},
        {"n of 0", "ab", {}, 0, "", kOk, false, 2},
        {"negative n", "", {}, -1, "", kOk, false, 0},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecvBuffer buffer;
        if (!r.buffered.empty()) {
            char* area = buffer.fillArea();
            std::copy(r.buffered.begin(), r.buffered.end(), area);
            buffer.filled(r.buffered.size());
        }
        Script feed(r.script);
        ReadResult got = receiveUpTo(buffer, feed, r.n);
        EXPECT_TRUE(got.text == r.want) << got.text.size() << " bytes";
        EXPECT_EQ(got.error, r.error);
        EXPECT_EQ(got.endOfData, r.end);
        EXPECT_EQ(buffer.held(), r.leftover);
        EXPECT_TRUE(feed.done());
    }
    // The same reads into storage lent by the caller, of the count's size and
    // of less (the bytes then move to the run's own storage, none lost).
    for (auto& r : rows) {
        for (std::size_t capacity : {static_cast<std::size_t>(std::max(r.n, 0L)), std::size_t(3)}) {
            SCOPED_TRACE(std::string(r.name) + ", lent " + std::to_string(capacity));
            RecvBuffer buffer;
            if (!r.buffered.empty()) {
                char* area = buffer.fillArea();
                std::copy(r.buffered.begin(), r.buffered.end(), area);
                buffer.filled(r.buffered.size());
            }
            std::vector<char> lent(capacity + 1, '#');
            ByteRun run;
            run.lend(lent.data(), capacity);
            Script feed(r.script);
            bool end = false;
            EXPECT_EQ(receiveUpTo(buffer, feed, r.n, run, end), r.error);
            EXPECT_TRUE(run.view() == r.want) << run.size() << " bytes";
            if (r.want.size() > capacity) {
                EXPECT_FALSE(run.onLoan());
            } else if (r.n <= kBufferSize) {  // a read of up to one buffer stays where it was lent
                EXPECT_TRUE(run.onLoan());
                EXPECT_EQ(run.data(), lent.data());
            }
            EXPECT_EQ(lent[capacity], '#');  // nothing written past the lent storage
            run.endLoan();
            run.append("after");
            EXPECT_TRUE(run.view() == "after");
        }
    }
}
