#include "net/tlsrecord.hpp"

namespace zl::tls {

Record firstRecord(std::string_view bytes) {
    Record r;
    auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
    // The type and the version's first byte are known from the first two bytes:
    // garbage shows before a whole header has arrived.
    if (!bytes.empty()) {
        r.type = byte(0);
        if (r.type < kChangeCipherSpec || r.type > kApplicationData + 1) r.state = Record::NotTls;
    }
    if (bytes.size() >= 2 && byte(1) != 3) r.state = Record::NotTls;
    if (r.state == Record::NotTls || bytes.size() < kRecordHeader) return r;
    std::size_t body = (std::size_t{byte(3)} << 8) | byte(4);
    if (body > kMaxRecordBody) {
        r.state = Record::TooLong;
        return r;
    }
    r.size = kRecordHeader + body;
    if (bytes.size() >= r.size) r.state = Record::Complete;
    return r;
}

namespace {

constexpr std::string_view kRsaKey = "1.2.840.113549.1.1.1";
constexpr std::string_view kDsaKey = "1.2.840.10040.4.1";
constexpr std::string_view kOiwDsaKey = "1.3.14.3.2.12";
constexpr std::string_view kEcKey = "1.2.840.10045.2.1";

// Signatures over MD2, MD4, MD5 or SHA-1, with RSA, DSA or ECDSA.
constexpr std::string_view kWeakSignatures[] = {
    "1.2.840.113549.1.1.2",  // md2WithRSAEncryption
    "1.2.840.113549.1.1.3",  // md4WithRSAEncryption
    "1.2.840.113549.1.1.4",  // md5WithRSAEncryption
    "1.2.840.113549.1.1.5",  // sha1WithRSAEncryption
    "1.2.840.10040.4.3",     // dsa-with-sha1
    "1.2.840.10045.4.1",     // ecdsa-with-SHA1
    "1.3.14.3.2.2",          // md4WithRSA (OIW)
    "1.3.14.3.2.3",          // md5WithRSA (OIW)
    "1.3.14.3.2.4",          // md4WithRSAEncryption (OIW)
    "1.3.14.3.2.13",         // dsaWithSHA (OIW)
    "1.3.14.3.2.27",         // dsaWithSHA1 (OIW)
    "1.3.14.3.2.29",         // sha1WithRSASignature (OIW)
};

}  // namespace

bool tooWeak(const CertFacts& c) {
    if (!c.rootsOwnSignature) {
        for (std::string_view weak : kWeakSignatures)
            if (c.signatureOid == weak) return true;
    }
    if (c.keyOid == kRsaKey || c.keyOid == kDsaKey || c.keyOid == kOiwDsaKey) return c.keyBits < 2048;
    if (c.keyOid == kEcKey) return c.keyBits < 224;
    return false;
}

unsigned ecKeyBits(std::string_view point) {
    if (point.size() < 2) return 0;
    const auto form = static_cast<std::uint8_t>(point[0]);
    if (form == 4 && point.size() % 2 == 1) return static_cast<unsigned>((point.size() - 1) / 2 * 8);
    if (form == 2 || form == 3) return static_cast<unsigned>((point.size() - 1) * 8);
    return 0;
}

const char* failureLine(Failure f) {
    switch (f) {
    case Failure::None:
        return "";
    case Failure::NotTrusted:
        return "000 Certificate not trusted";
    case Failure::NameMismatch:
        return "000 Certificate name mismatch";
    case Failure::Expired:
        return "000 Certificate expired";
    case Failure::TooWeak:
        return "000 Certificate too weak";
    case Failure::Handshake:
        break;
    }
    return "000 TLS handshake failed";
}

}  // namespace zl::tls
