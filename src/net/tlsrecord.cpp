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
    case Failure::Handshake:
        break;
    }
    return "000 TLS handshake failed";
}

}  // namespace zl::tls
