#include "net/ftpreply.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace zl::ftp;

namespace {

// Milliseconds on a clock that moves only as lines are read.
struct FakeClock {
    long long ms = 0;
    long long now() const { return ms; }
};

// A server by script: each line takes `stepMs`; past the script it repeats it
// forever (`endless`) or says nothing more, which a reader sees as a time-out
// at its deadline.
struct Script {
    FakeClock& clock;
    std::vector<std::string> lines;
    bool endless = false;
    long long stepMs = 1000;
    std::size_t at = 0;
    int reads = 0;
    ReplyLine operator()(long long until) {
        ++reads;
        if (at == lines.size() && endless) at = 0;
        if (at == lines.size()) {
            clock.ms = std::max(clock.ms, until);
            return {{}, true};
        }
        clock.ms += stepMs;
        return {lines[at++], false};
    }
};

constexpr long long kWait = 58600;

struct Row {
    const char* name;
    std::vector<std::string> lines;
    bool endless;
    long long stepMs;
    const char* whole;      // wholeReply
    Search::Outcome found;  // searchCode for 250
    const char* foundLine;
    bool greeted;  // readGreeting
    const char* greeting;
};

}  // namespace

TEST(FtpReplyReading, EveryReadingEndsWithinOneWait) {
    const Row rows[] = {
        {"endless continuation", {"220-Welcome", "220-more"}, true, 10, "", Search::Failed, "", false, ""},
        {"endless noise", {"200 noise"}, true, 10, "200 noise", Search::Failed, "", false, "200 noise"},
        {"multi-line reply", {"220-Welcome", "220-to the host", "220 Ready", "250 Done"}, false, 1000,
         "220 Ready", Search::Found, "250 Done", true, "220 Ready"},
        {"silent", {}, false, 1000, "", Search::Failed, "", false, ""},
        {"refusal", {"200-a", "550 No such directory"}, false, 1000, "550 No such directory", Search::Refused,
         "550 No such directory", false, "200-a"},
        // A line that comes only after the wait ran out counts as none.
        {"too slow", {"250 Done"}, false, 60000, "", Search::Failed, "", false, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        auto run = [&](auto read) {
            FakeClock clock;
            Script source{clock, r.lines, r.endless, r.stepMs};
            ReplyReader<Script, FakeClock> reader(source, clock, kWait);
            auto result = read(reader);
            // Ended, and reading went no further than one line past the wait.
            EXPECT_LE(clock.ms, kWait + r.stepMs);
            EXPECT_LE(source.reads, kWait / r.stepMs + 1);
            return result;
        };
        EXPECT_EQ(run([](auto& rd) { return wholeReply(rd); }), r.whole);
        std::vector<std::string> seen;
        Search s = run([&](auto& rd) { return searchCode(rd, 250, [&](const std::string& l) { seen.push_back(l); }); });
        EXPECT_EQ(s.outcome, r.found);
        EXPECT_EQ(s.line, r.foundLine);
        ASSERT_FALSE(seen.empty());
        EXPECT_EQ(seen.back(), r.foundLine);
        Greeting g = run([](auto& rd) { return readGreeting(rd); });
        EXPECT_EQ(g.ok, r.greeted);
        EXPECT_EQ(g.line, r.greeting);
    }
}

TEST(FtpReplyReading, SearchRecordsEveryLineInOrder) {
    FakeClock clock;
    Script source{clock, {"200-one", "150 two", "257 \"/x\"", "250 after"}};
    ReplyReader<Script, FakeClock> reader(source, clock, kWait);
    std::vector<std::string> seen;
    Search s = searchCode(reader, 257, [&](const std::string& l) { seen.push_back(l); });
    EXPECT_EQ(s.outcome, Search::Found);
    EXPECT_EQ(s.line, "257 \"/x\"");
    EXPECT_EQ(seen, (std::vector<std::string>{"200-one", "150 two", "257 \"/x\""}));
    EXPECT_EQ(reader.text(), "250 after");  // the next reading starts after it
}

TEST(FtpReplyReading, FeatListsUtf8) {
    const struct {
        const char* name;
        std::vector<std::string> lines;
        bool utf8;
        const char* next;  // the line the next reading gets
    } rows[] = {
        {"listed", {"211-Features:", " MDTM", " UTF8", " SIZE", "211 End", "200 next"}, true, "200 next"},
        {"any case, with parameters", {"211-Extensions supported:", " utf8 on", "211 End", "200 next"}, true,
         "200 next"},
        {"not listed", {"211-Features:", " MDTM", " UTF8X", " LANG EN;UTF8", "211 End", "200 next"}, false, "200 next"},
        {"a line of the list that looks like the end", {"211-Features:", " 211 End", " UTF8", "211 End", "200 next"},
         true, "200 next"},
        {"single line", {"211 No features", "200 next"}, false, "200 next"},
        {"refused", {"500 Unknown command", "200 next"}, false, "200 next"},
        {"never ends", {"211-Features:", " UTF8"}, false, ""},
        {"silent", {}, false, ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        FakeClock clock;
        Script source{clock, r.lines};
        ReplyReader<Script, FakeClock> reader(source, clock, kWait);
        EXPECT_EQ(listsUtf8(reader), r.utf8);
        EXPECT_EQ(reader.text(), r.next);
    }
}
