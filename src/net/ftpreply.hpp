// The reading of replies on an FTP control connection, apart from the sockets:
// over any line source and any clock, so that the bound on a reply's wait can
// be tested and fuzzed without a server.
//
// A source is called as `source(until)` and gives a ReplyLine, waiting no
// later than `until`; a clock has `now()`. All lines of one reply must come
// within one wait from its start, however many of them arrive: a server that
// keeps sending continuation lines or noise is given up on then, and the step
// fails as it does against a silent server (a "" line).
#pragma once

#include <string>
#include <utility>

#include "net/ftpparse.hpp"

namespace zl::ftp {

struct ReplyLine {
    std::string text;
    bool failed = false;  // the source noted an error (time-out, not open)
};

template <class Source, class Clock>
class ReplyReader {
public:
    using Deadline = decltype(std::declval<Clock&>().now());
    ReplyReader(Source& source, Clock& clock, Deadline until) : source_(source), clock_(clock), until_(until) {}

    // A line that comes after the wait ran out counts as none.
    ReplyLine line() {
        if (over()) return {{}, true};
        ReplyLine r = source_(until_);
        if (over()) return {{}, true};
        return r;
    }
    std::string text() { return line().text; }

private:
    bool over() { return !(clock_.now() < until_); }
    Source& source_;
    Clock& clock_;
    Deadline until_;
};

// The last line of a whole reply: lines are read while the one read last has
// the continuation mark.
template <class Reader>
std::string wholeReply(Reader& reply) {
    std::string line = reply.text();
    while (hasContinuation(line)) line = reply.text();
    return line;
}

// Lines are read until one with the wanted code (Found), a refusal (4xx/5xx
// without continuation, Refused: no need to wait out the time-out) or an
// empty line (Failed). `seen` is called with every line read.
struct Search {
    enum Outcome { Found, Refused, Failed } outcome = Failed;
    std::string line;  // the line that ended the search
};

template <class Reader, class Seen>
Search searchCode(Reader& reply, int wanted, Seen seen) {
    for (;;) {
        std::string line = reply.text();
        seen(std::as_const(line));
        if (line.empty()) return {Search::Failed, std::move(line)};
        if (FTPREPLYCODE(line) == wanted) return {Search::Found, std::move(line)};
        if (isRefusal(line)) return {Search::Refused, std::move(line)};
    }
}

template <class Reader>
Search searchCode(Reader& reply, int wanted) {
    return searchCode(reply, wanted, [](const std::string&) {});
}

// The greeting: 220 lines while they have the continuation mark. `ok` is false
// at the first line with another code (or none), which is then `line`.
struct Greeting {
    bool ok = false;
    std::string line;
};

template <class Reader>
Greeting readGreeting(Reader& reply) {
    for (;;) {
        std::string line = reply.text();
        if (FTPREPLYCODE(line) != 220) return {false, std::move(line)};
        if (!hasContinuation(line)) return {true, std::move(line)};
    }
}

// The FEAT reply, read whole: true when it lists UTF8. Its feature lines carry
// no code, so it ends only at the line that starts with its code and a space;
// a single-line answer (a refusal, "211 No features") lists nothing, and so
// does a reply that never ends within the wait.
template <class Reader>
bool listsUtf8(Reader& reply) {
    std::string first = reply.text();
    if (FTPREPLYCODE(first) != 211 || !hasContinuation(first)) return false;
    const std::string end = first.substr(0, 3) + " ";
    bool utf8 = false;
    for (;;) {
        ReplyLine r = reply.line();
        if (r.failed) return false;
        if (r.text.compare(0, end.size(), end) == 0) return utf8;
        utf8 = utf8 || isUtf8Feature(r.text);
    }
}

}  // namespace zl::ftp
