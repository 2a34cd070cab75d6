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

TEST(TlsRecord, StatusLines) {
    EXPECT_STREQ(failureLine(Failure::Handshake), "000 TLS handshake failed");
    EXPECT_STREQ(failureLine(Failure::NotTrusted), "000 Certificate not trusted");
    EXPECT_STREQ(failureLine(Failure::NameMismatch), "000 Certificate name mismatch");
    EXPECT_STREQ(failureLine(Failure::Expired), "000 Certificate expired");
    EXPECT_STREQ(failureLine(Failure::TooWeak), "000 Certificate too weak");
}

TEST(TlsRecord, WeakCertificates) {
    const char* rsa = "1.2.840.113549.1.1.1";
    const char* ec = "1.2.840.10045.2.1";
    const char* dsa = "1.2.840.10040.4.1";
    const char* sha256Rsa = "1.2.840.113549.1.1.11";
    const char* sha1Rsa = "1.2.840.113549.1.1.5";
    struct Row {
        const char* what;
        CertFacts facts;
        bool weak;
    } rows[] = {
        {"RSA 2048, SHA-256", {sha256Rsa, rsa, 2048, false}, false},
        {"RSA 4096, SHA-256", {sha256Rsa, rsa, 4096, false}, false},
        {"RSA 2047", {sha256Rsa, rsa, 2047, false}, true},
        {"RSA 1024", {sha256Rsa, rsa, 1024, false}, true},
        {"RSA of unknown size", {sha256Rsa, rsa, 0, false}, true},
        {"a root's small key", {sha256Rsa, rsa, 1024, true}, true},
        {"MD2", {"1.2.840.113549.1.1.2", rsa, 2048, false}, true},
        {"MD5", {"1.2.840.113549.1.1.4", rsa, 2048, false}, true},
        {"SHA-1", {sha1Rsa, rsa, 2048, false}, true},
        {"SHA-1, OIW", {"1.3.14.3.2.29", rsa, 2048, false}, true},
        {"a root's own SHA-1", {sha1Rsa, rsa, 2048, true}, false},
        {"ECDSA SHA-1", {"1.2.840.10045.4.1", ec, 256, false}, true},
        {"ECDSA SHA-256, P-256", {"1.2.840.10045.4.3.2", ec, 256, false}, false},
        {"P-224", {"1.2.840.10045.4.3.2", ec, 224, false}, false},
        {"P-192", {"1.2.840.10045.4.3.2", ec, 192, false}, true},
        {"DSA 1024", {"2.16.840.1.101.3.4.3.2", dsa, 1024, false}, true},
        {"DSA 2048", {"2.16.840.1.101.3.4.3.2", dsa, 2048, false}, false},
        {"DSA with SHA-1", {"1.2.840.10040.4.3", dsa, 2048, false}, true},
        {"Ed25519", {"1.3.101.112", "1.3.101.112", 256, false}, false},
    };
    for (const auto& r : rows) EXPECT_EQ(tooWeak(r.facts), r.weak) << r.what;
}

TEST(TlsRecord, EcKeySizes) {
    EXPECT_EQ(ecKeyBits("\x04" + std::string(64, 'x')), 256u);   // P-256, uncompressed
    EXPECT_EQ(ecKeyBits("\x04" + std::string(48, 'x')), 192u);   // P-192
    EXPECT_EQ(ecKeyBits("\x02" + std::string(28, 'x')), 224u);   // P-224, compressed
    EXPECT_EQ(ecKeyBits("\x04" + std::string(132, 'x')), 528u);  // P-521 (66-byte coordinates)
    EXPECT_EQ(ecKeyBits("\x04" + std::string(63, 'x')), 0u);     // odd: no point
    EXPECT_EQ(ecKeyBits("\x05" + std::string(64, 'x')), 0u);
    EXPECT_EQ(ecKeyBits(""), 0u);
}
