/*
 * Checks how the first TLS record is recognised at the front of received bytes, and the status
 * line given for each kind of failure. The rows grow a record byte by byte, from nothing to one
 * with extra bytes behind it, and then try lengths, types and versions at the limits.
 */
#include "net/tlsrecord.hpp"

#include <gtest/gtest.h>

#include <string>

using namespace zl::tls;

namespace {

// Builds the five header bytes, with the length high byte first: 4 becomes 00 04. The braces make
// a string from single characters, so zero bytes are kept.
std::string header(unsigned type, unsigned major, unsigned minor, std::size_t length) {
    return {static_cast<char>(type), static_cast<char>(major), static_cast<char>(minor),
            static_cast<char>(length >> 8), static_cast<char>(length & 0xFF)};
}

}  // namespace

TEST(TlsRecord, FirstRecordOfReceivedBytes) {
    // Five header bytes and four of body make the total of 9 expected below.
    const std::string hello = header(22, 3, 3, 4) + "abcd";
    struct Row {
        const char* what;
        std::string bytes;
        Record::State state;
        std::size_t size;
    } rows[] = {
        {"nothing yet", "", Record::Incomplete, 0},
        {"a type byte", "\x16", Record::Incomplete, 0},
        {"part of a header", hello.substr(0, 4), Record::Incomplete, 0},
        {"a header only", hello.substr(0, 5), Record::Incomplete, 9},
        {"all but one byte", hello.substr(0, 8), Record::Incomplete, 9},
        {"a whole record", hello, Record::Complete, 9},
        {"a record and the next one's start", hello + "\x17\x03", Record::Complete, 9},
        {"an empty record", header(23, 3, 3, 0), Record::Complete, 5},
        {"the longest allowed", header(23, 3, 3, kMaxRecordBody), Record::Incomplete, kMaxRecord},
        {"one byte longer", header(23, 3, 3, kMaxRecordBody + 1), Record::TooLong, 0},
        {"a length of 65535", header(22, 3, 3, 65535), Record::TooLong, 0},
        // Garbage shows from its first two bytes, before a header could be whole.
        {"a text reply", "220 Hello\r\n", Record::NotTls, 0},
        {"a text byte", "2", Record::NotTls, 0},
        {"type 19", header(19, 3, 3, 1) + "x", Record::NotTls, 0},
        {"type 25", header(25, 3, 3, 1) + "x", Record::NotTls, 0},
        {"version 2", std::string("\x16\x02"), Record::NotTls, 0},
        {"an alert", header(21, 3, 3, 2) + std::string("\x01\x00", 2), Record::Complete, 7},
        {"a heartbeat", header(24, 3, 3, 1) + "x", Record::Complete, 6},
    };
    for (const auto& r : rows) {
        Record got = firstRecord(r.bytes);
        EXPECT_EQ(got.state, r.state) << r.what;
        // Size and type are compared for complete records only. The size counts the header but not
        // bytes of a following record.
        if (r.state == Record::Complete) {
            EXPECT_EQ(got.size, r.size) << r.what;
            EXPECT_EQ(got.type, static_cast<unsigned char>(r.bytes[0])) << r.what;
        }
    }
}

// Each line starts with code 000 in three digits, the same form that statusLine gives to code 0.
TEST(TlsRecord, StatusLines) {
    EXPECT_STREQ(failureLine(Failure::Handshake), "000 TLS handshake failed");
    EXPECT_STREQ(failureLine(Failure::NotTrusted), "000 Certificate not trusted");
    EXPECT_STREQ(failureLine(Failure::NameMismatch), "000 Certificate name mismatch");
    EXPECT_STREQ(failureLine(Failure::Expired), "000 Certificate expired");
}
