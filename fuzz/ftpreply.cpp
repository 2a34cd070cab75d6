// sources: src/net/ftpparse.cpp src/frame/numtext.cpp
// The reply readings of the FTP client (a whole reply, a search for a code,
// the greeting) against a scripted server: the input after two bytes is what
// it sends, cut into lines at LF, either once and then silence or over and over
// (bit 0 of the first byte); the second byte sets how long each line takes on a
// clock that moves only as lines come. Whatever it sends, every reading ends
// within one wait; one whose wait ran out fails exactly as against a silent
// server; before that it gives what the lines say.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "net/ftpreply.hpp"

using namespace zl::ftp;

namespace {

constexpr long long kWait = 58600;

struct FakeClock {
    long long ms = 0;
    long long now() const { return ms; }
};

struct Server {
    FakeClock& clock;
    const std::vector<std::string>& lines;
    bool endless;
    long long stepMs;
    std::size_t at = 0;
    long long reads = 0;
    ReplyLine operator()(long long until) {
        ++reads;
        if (at == lines.size() && endless) at = 0;
        if (at == lines.size()) {  // silence: the wait runs out
            clock.ms = std::max(clock.ms, until);
            return {{}, true};
        }
        clock.ms += stepMs;
        return {lines[at++], false};
    }
};

// The same readings told straight from the script: line k (from 1) comes at
// k * step and counts only before the wait is out; after the script, silence.
struct Model {
    const std::vector<std::string>& lines;
    bool endless;
    long long stepMs;
    long long k = 0;
    std::string next() {
        if (lines.empty() || (!endless && k >= static_cast<long long>(lines.size()))) return {};
        ++k;
        if (k * stepMs >= kWait) return {};
        return lines[(k - 1) % lines.size()];
    }
};

struct Results {
    std::string whole;
    Search found;
    Greeting greeting;
    bool over[3];
};

template <class Read>
auto reading(const std::vector<std::string>& lines, bool endless, long long step, bool& over, Read read) {
    FakeClock clock;
    Server server{clock, lines, endless, step};
    ReplyReader<Server, FakeClock> reader(server, clock, kWait);
    auto result = read(reader);
    // It ended, and read no line it had to wait past the bound for.
    if (server.reads > kWait / step + 1) std::abort();
    over = clock.ms >= kWait;
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const bool endless = data[0] & 1;
    const long long step = (data[1] + 1) * 50ll;
    std::string_view sent(reinterpret_cast<const char*>(data) + 2, size - 2);
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < sent.size();) {
        std::size_t end = std::min(sent.find('\n', at), sent.size());
        std::string_view line = sent.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.emplace_back(line);
        at = end + 1;
    }

    Results got;
    got.whole = reading(lines, endless, step, got.over[0], [](auto& r) { return wholeReply(r); });
    std::vector<std::string> seen;
    got.found = reading(lines, endless, step, got.over[1],
                        [&](auto& r) { return searchCode(r, 250, [&](const std::string& l) { seen.push_back(l); }); });
    got.greeting = reading(lines, endless, step, got.over[2], [](auto& r) { return readGreeting(r); });

    // Past the bound: as a silent server.
    if (got.over[0] && !got.whole.empty()) std::abort();
    if (got.over[1] && (got.found.outcome != Search::Failed || !got.found.line.empty())) std::abort();
    if (got.over[2] && (got.greeting.ok || !got.greeting.line.empty())) std::abort();

    // Every reading against the model of the script.
    Model m{lines, endless, step};
    std::string line = m.next();
    while (hasContinuation(line)) line = m.next();
    if (got.whole != line) std::abort();

    m.k = 0;
    std::vector<std::string> expectSeen;
    Search expect;
    for (;;) {
        line = m.next();
        expectSeen.push_back(line);
        expect.line = line;
        if (line.empty()) {
            expect.outcome = Search::Failed;
            break;
        }
        if (FTPREPLYCODE(line) == 250) {
            expect.outcome = Search::Found;
            break;
        }
        if (isRefusal(line)) {
            expect.outcome = Search::Refused;
            break;
        }
    }
    if (got.found.outcome != expect.outcome || got.found.line != expect.line || seen != expectSeen) std::abort();

    m.k = 0;
    for (;;) {
        line = m.next();
        const bool ok = FTPREPLYCODE(line) == 220;
        if (!ok || !hasContinuation(line)) {
            if (got.greeting.ok != ok || got.greeting.line != line) std::abort();
            break;
        }
    }
    return 0;
}
