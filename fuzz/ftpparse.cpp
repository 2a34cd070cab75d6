// sources: src/net/ftpparse.cpp src/net/tlsrecord.cpp src/frame/numtext.cpp
// Every reading of server text the FTP client does, on arbitrary bytes: replies,
// PASV ports, quoted paths, byte counts, listing lines, paths and hosts; the
// TLS layer's look at the first record of received bytes; and the bound of a
// listing, which stops taking lines once past 64 MiB or 1,000,000.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "net/ftpparse.hpp"
#include "net/tlsrecord.hpp"

using namespace zl::ftp;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    int code = FTPREPLYCODE(text);
    if (code < 0 || code > 999) std::abort();
    (void)hasContinuation(text);
    (void)isRefusal(text);
    Status s = statusOf(text);
    if (s.text.size() > text.size()) std::abort();

    int port = passivePort(text);
    if (port < 0 || port > 65535) std::abort();
    if (quotedPath(text).size() > text.size()) std::abort();
    if (auto n = sizeReply(text); n && *n < 0) std::abort();
    if (retrCount(text).value < 0) std::abort();

    std::string name = lineName(text);
    std::string parsed = parseName(text);
    if (name.size() > text.size() || parsed.size() > text.size()) std::abort();
    (void)isDotEntry(text);
    (void)isFolderLine(text);
    auto half = text.substr(0, size / 2);
    auto rest = text.substr(size / 2);
    if (listLess(half, rest) && listLess(rest, half)) std::abort();

    RemotePath rp = splitRemote(text);
    for (const std::string& step : walkSteps(rp.folder))
        if (step.size() > text.size()) std::abort();
    HostPort hp = splitHost(text);
    if (hp.port != -1 && (hp.port < 1 || hp.port > 65535)) std::abort();
    (void)hasLineBreak(text);

    zl::tls::Record r = zl::tls::firstRecord(text);
    if (r.state == zl::tls::Record::Complete && (r.size > text.size() || r.size > zl::tls::kMaxRecord)) std::abort();

    // The text's lines as a listing, each counted as if it were `scale` times
    // as long, so the byte bound comes within reach.
    const std::uint64_t scale = size ? static_cast<std::uint8_t>(data[0]) * 4096ull + 1 : 1;
    ListingBound bound;
    std::uint64_t lines = 0, bytes = 0;
    for (std::size_t at = 0; at <= size;) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = size;
        const std::uint64_t length = (end - at) * scale;
        ++lines;
        bytes += length;
        // Taken while the totals are within the bound; once past, never again.
        const bool within = lines <= ListingBound::kMaxLines && bytes <= ListingBound::kMaxBytes;
        if (bound.take(static_cast<std::size_t>(length)) != within) std::abort();
        at = end + 1;
    }
    return 0;
}
