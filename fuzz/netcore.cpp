// sources: src/net/netcore.cpp
// The connection layer's reads against a peer scripted by the input: chunks of
// any size, time-outs, failures and the close, in any order. Every read ends;
// a line holds no CR or LF and at most one buffer; a receive at most what was
// asked; and unless the connection fails, no byte is lost or read twice.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "net/netcore.hpp"
#include "support/input.hpp"

using namespace zl::net;

namespace {

// Script bytes: 0xF0 a time-out, 0xF1 a failed recv, 0xF2 the close; any other
// byte k brings the next k + 1 bytes of the stream (fewer if the stream or the
// capacity ends sooner). After the script, and once the stream is sent, the
// peer has closed.
class Peer final : public Feed {
public:
    Peer(std::string_view script, std::string_view stream) : script_(script), stream_(stream) {}
    long fetch(char* into, long capacity) override {
        FUZZ_CHECK(capacity > 0);
        if (closed_) return 0;
        if (script_.empty() && sent_ == stream_.size()) {
            closed_ = true;
            return 0;
        }
        std::size_t want = stream_.size() - sent_;
        if (!script_.empty()) {
            const auto k = static_cast<unsigned char>(script_.front());
            script_.remove_prefix(1);
            if (k == 0xF0) return kTimedOutFetch;
            if (k == 0xF1) {
                failed_ = true;
                return -kSocketFailed;
            }
            if (k == 0xF2) {
                closed_ = true;
                return 0;
            }
            want = std::min<std::size_t>(want, k + 1u);
        }
        if (want == 0) return kTimedOutFetch;  // nothing left to send but the script goes on
        const std::size_t n = std::min<std::size_t>(want, static_cast<std::size_t>(capacity));
        std::memcpy(into, stream_.data() + sent_, n);
        sent_ += n;
        return static_cast<long>(n);
    }
    bool closed() const { return closed_; }
    bool failed() const { return failed_; }
    std::size_t sent() const { return sent_; }
    std::size_t events() const { return script_.size(); }

private:
    std::string_view script_, stream_;
    std::size_t sent_ = 0;
    bool closed_ = false, failed_ = false;
};

std::string without(std::string_view s, std::string_view drop) {
    std::string out;
    for (char c : s)
        if (drop.find(c) == std::string_view::npos) out += c;
    return out;
}

void lines(std::string_view script, std::string_view stream) {
    Peer peer(script, stream);
    RecvBuffer buffer;
    std::string all;
    // Each read takes a script event or a byte, or finds the peer closed.
    for (std::size_t reads = 0;; ++reads) {
        FUZZ_CHECK(reads <= script.size() + stream.size() + 2);
        ReadResult r = readLine(buffer, peer);
        FUZZ_CHECK(r.text.size() <= static_cast<std::size_t>(kBufferSize));
        FUZZ_CHECK(r.text.find_first_of("\r\n") == std::string::npos);
        FUZZ_CHECK(r.error == kOk || r.error == kTimedOut || r.error == kSocketFailed);
        if (r.error == kTimedOut) FUZZ_CHECK(r.text.empty());
        all += r.text;
        if (peer.closed() && buffer.empty() && r.text.empty()) break;
    }
    if (!peer.failed()) FUZZ_CHECK(all == without(stream.substr(0, peer.sent()), "\r\n"));
}

void receives(std::string_view script, std::string_view stream, fuzz::Choices& pick) {
    Peer peer(script, stream);
    RecvBuffer buffer;
    std::string all;
    for (std::size_t reads = 0;;) {
        // Mostly small counts, sometimes more than a buffer holds, sometimes none.
        const std::uint32_t c = pick.next();
        const long n = c % 16 == 0 ? static_cast<long>(c % 3) * kBufferSize + 7 - 7 * (c % 2) : static_cast<long>(c % 40);
        if (n > 0) FUZZ_CHECK(++reads <= script.size() + stream.size() + 2);
        ReadResult r = receiveUpTo(buffer, peer, n);
        FUZZ_CHECK(r.text.size() <= static_cast<std::size_t>(std::max(n, 0L)));
        FUZZ_CHECK(r.error == kOk || r.error == kTimedOut || r.error == kSocketFailed);
        all += r.text;
        if (peer.closed() && buffer.empty() && r.text.empty() && n > 0) break;
    }
    if (!peer.failed()) FUZZ_CHECK(all == stream.substr(0, peer.sent()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Input in(data, size);
    const auto seed = in.number<std::uint32_t>();
    const std::string_view script = in.text();
    const std::string_view stream = in.rest();
    lines(script, stream);
    fuzz::Choices pick(seed);
    receives(script, stream, pick);
    return 0;
}
