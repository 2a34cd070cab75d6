#include "files/walk.hpp"

#include "../support/codepages.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <string>
#include <vector>

using namespace zl::walk;

TEST(Walk, MatchMask) {
    struct Row {
        const char* name;
        const char* mask;
        bool match;
    } rows[] = {
        {"README", "*.TXT", false},       // no full stop in the name
        {"A.B.TXT", "*.txt", true},       // "*" jumps to the last full stop
        {"a.b.txt", "*.TXT", true},
        {"AXB.TXT", "A*B.TXT", false},    // "B" is compared with the full stop
        {"X", "*Z", true},                // one character after "*" is not compared
        {"A", "*Z", true},
        {"ABC", "A*", true},
        {"BBC", "A*", false},
        {"AB", "A?", true},
        {"A", "A?", false},
        {"ABC", "A?", false},
        {"A.TXT", "?.TXT", true},
        {"README", "*.*", false},         // as a wildcard mask "*.*" needs a full stop
        {"A.B", "*.*", true},
        {"README", "README", true},       // no wildcard: equal bytes
        {"readme", "README", true},
        {"README ", "README", false},
        {"\x84rger.txt", "\x8E*.TXT", true},  // OEM a-umlaut folds to its capital
        {"\x87", "\x80", true},
        {"\xE4", "\xC4", false},          // ANSI a-umlaut does not fold
        {"", "*", false},                 // an empty name ends the test before the mask does
        {"", "?", false},
    };
    for (const Row& r : rows) EXPECT_EQ(MATCHMASK(r.name, r.mask), r.match) << r.name << " / " << r.mask;
}

// Under a double-byte code page "?" is one character of one or two bytes, and
// a letter that is the second byte of a character is no letter.
TEST(Walk, MatchMaskByCharacters) {
    const zl::CodePage& cp = cpn::shiftJis();
    struct Row {
        std::string name, mask;
        bool match;
    } rows[] = {
        {"\x95\x5C.TXT", "?.TXT", true},
        {"\x95\x5C.TXT", "??.TXT", false},
        {"\x95\x5C\x95\x5C.TXT", "??.TXT", true},
        {"\x88\x61", "\x88\x41", false},           // two characters, not one in two cases
        {"\x88\x61.txt", "\x88\x41*.txt", false},
        {"\x82\x81.txt", "\x82\x60.TXT", true},     // full-width a and A
        {"\x95\x5C\x95\x5C.txt", "\x95\x5C*.TXT", true},
        {"\x84rger.txt", "\x8E*.TXT", false},        // no 1252 fold of lead bytes
    };
    for (const Row& r : rows) EXPECT_EQ(MATCHMASK(r.name, r.mask, cp), r.match) << r.name << " / " << r.mask;
    EXPECT_TRUE(MATCHMASK("\x88\x61", "\x88\x41"));  // byte by byte (1252) they are a and A
}

TEST(Walk, StoredOrder) {
    std::vector<std::string> list = {"b", "A", "a_", "ab", "Sub\\x", "sub", "", "\x84", "Z", "a"};
    std::sort(list.begin(), list.end(), [](const std::string& x, const std::string& y) { return storedLess(x, y); });
    // a-z as A-Z, so "_" (0x5F) sorts after the letters; a beginning comes first.
    ASSERT_EQ(list.size(), 10u);
    EXPECT_EQ(list[0], "");
    EXPECT_TRUE(list[1] == "A" || list[1] == "a");
    EXPECT_TRUE(list[2] == "A" || list[2] == "a");
    std::vector<std::string> rest(list.begin() + 3, list.end());
    EXPECT_EQ(rest, (std::vector<std::string>{"ab", "a_", "b", "sub", "Sub\\x", "Z", "\x84"}));
    EXPECT_FALSE(storedLess("abc", "ABC"));
    EXPECT_FALSE(storedLess("ABC", "abc"));
    EXPECT_TRUE(storedLess("AB", "abc"));
}

TEST(Walk, FormatWhole) {
    struct Row {
        double v;
        int digits;
        const char* text;
    } rows[] = {{1, 3, "001"}, {42, 3, "042"}, {1234, 3, "1234"}, {0, 3, "000"}, {-4, 3, "-004"},
                {2.5, 3, "003"}, {7, 4, "0007"}, {65535, 4, "65535"},
                {0.49999999999999994, 3, "000"},
                {4503599627370497.0, 3, "4503599627370497"}, {-5999999299999997.0, 3, "-5999999299999997"}};
    for (const Row& r : rows) EXPECT_EQ(formatWhole(r.v, r.digits), r.text) << r.v;
}

namespace {

// A directory tree as FindFirstFileA shows it: folder path (ending in "\") ->
// entries, "." and ".." included below the root. Missing folders cannot be searched.
struct Tree {
    Tree() = default;
    Tree(const Tree&) = delete;  // the entries view names held here
    std::map<std::string, std::vector<Found>> folders;
    std::set<std::string> unreadable;
    std::vector<std::string> patterns;
    std::deque<std::string> names;  // the entries' names live here

    void add(const std::string& folder, const std::string& name, std::uint32_t attr, std::uint32_t size = 0) {
        names.push_back(name);
        folders[folder].push_back({names.back(), attr, size});
        if (attr & kDirectory) {
            std::string sub = folder + name + "\\";
            if (!folders.count(sub)) folders[sub] = {{".", kDirectory, 0}, {"..", kDirectory, 0}};
        }
    }
    Search search() {
        return [this](const std::string& pattern, const std::function<void(const Found&)>& on) {
            patterns.push_back(pattern);
            std::string folder = pattern.substr(0, pattern.rfind('\\') + 1);
            auto it = folders.find(folder);
            if (it == folders.end() || unreadable.count(folder)) return false;
            for (const Found& f : it->second) on(f);
            return true;
        };
    }
};

struct Listed {
    Outcome outcome;
    std::vector<std::string> stored;
};

Listed walkOver(Tree& t, const std::string& folder, Walker what, bool sub, const std::string& mask = "*.*",
                const zl::CodePage& cp = zl::CodePage::latin()) {
    Listed l;
    Request rq{what, sub, mask, &cp};
    l.outcome = run(folder, rq, t.search(), [&](std::string_view rel, const Found& f) {
        l.stored.push_back(what == Walker::Folders ? "\\" + std::string(rel) + std::string(f.name)
                                                   : std::string(rel) + std::string(f.name));
    });
    return l;
}

void sample(Tree& t) {
    const std::string r = "C:\\base\\";
    t.add(r, "a.txt", 32, 10);
    t.add(r, "README", 32, 5);
    t.add(r, "Sub", kDirectory);
    t.add(r, ".git", kDirectory);
    t.add(r, "Secret", kHiddenSystemFolder);
    t.add(r, "Shown", kHiddenSystemFolder | 32);  // 22 plus another bit: an ordinary folder
    t.add(r + "Sub\\", "b.TXT", 32, 0);
    t.add(r + "Sub\\", "Deeper", kDirectory);
    t.add(r + "Sub\\Deeper\\", "c.x.txt", 32, 4000000000u);
    t.add(r + ".git\\", "config", 32, 7);
    t.add(r + ".git\\", "x.txt", 32, 1);
    t.add(r + "Shown\\", "s.txt", 32, 2);
    t.add(r + "Secret\\", "hidden.txt", 32, 3);
}

}  // namespace

TEST(Walk, FoldersSkipDotNamesAndHiddenSystemFolders) {
    Tree t;
    sample(t);
    Listed l = walkOver(t, "C:\\base  ", Walker::Folders, true);
    EXPECT_TRUE(l.outcome.started);
    EXPECT_EQ(l.stored, (std::vector<std::string>{"\\Sub", "\\Shown", "\\Sub\\Deeper"}));
    EXPECT_EQ(l.outcome.taken, 3);
    EXPECT_EQ(t.patterns, (std::vector<std::string>{"C:\\base\\*", "C:\\base\\Sub\\*", "C:\\base\\Sub\\Deeper\\*",
                                                    "C:\\base\\Shown\\*"}));
    Tree flat;
    sample(flat);
    EXPECT_EQ(walkOver(flat, "C:\\base", Walker::Folders, false).stored, (std::vector<std::string>{"\\Sub", "\\Shown"}));
    EXPECT_EQ(flat.patterns.size(), 1u);
}

TEST(Walk, FilesEnterDotFoldersAndFilterByMask) {
    Tree t;
    sample(t);
    Listed all = walkOver(t, "C:\\base\\", Walker::Files, true);
    EXPECT_EQ(all.stored, (std::vector<std::string>{"a.txt", "README", "Sub\\b.TXT", "Sub\\Deeper\\c.x.txt",
                                                    ".git\\config", ".git\\x.txt", "Shown\\s.txt"}));
    EXPECT_EQ(all.outcome.bytes, 10u + 5 + 4000000000u + 7 + 1 + 2);

    Tree t2;
    sample(t2);
    Listed txt = walkOver(t2, "C:\\base", Walker::Files, true, "*.txt ");
    EXPECT_EQ(txt.stored, (std::vector<std::string>{"a.txt", "Sub\\b.TXT", "Sub\\Deeper\\c.x.txt", ".git\\x.txt",
                                                    "Shown\\s.txt"}));
    EXPECT_EQ(t2.patterns.front(), "C:\\base\\*.*");  // with subfolders every folder is searched whole

    Tree t3;
    sample(t3);
    Listed flat = walkOver(t3, "C:\\base", Walker::Files, false, "*.txt  ");
    EXPECT_EQ(flat.stored, (std::vector<std::string>{"a.txt"}));
    EXPECT_EQ(t3.patterns, (std::vector<std::string>{"C:\\base\\*.txt"}));

    Tree t4;
    sample(t4);  // "*.* " is not the literal "*.*": names without a full stop drop out
    EXPECT_EQ(walkOver(t4, "C:\\base", Walker::Files, false, "*.* ").stored, (std::vector<std::string>{"a.txt"}));
}

TEST(Walk, ManySubfoldersAreAllSearchedInFindOrder) {
    Tree t;
    const std::string r = "D:\\many\\";
    std::vector<std::string> expected;
    for (int i = 0; i < 600; ++i) {
        std::string name = "f" + std::to_string(i);
        t.add(r, name, kDirectory);
        t.add(r + name + "\\", "x.dat", 32, 1);
        t.add(r + name + "\\", "inner", kDirectory);
        t.add(r + name + "\\inner\\", "y.dat", 32, 1);
        expected.push_back(name + "\\x.dat");
        expected.push_back(name + "\\inner\\y.dat");
    }
    Listed l = walkOver(t, "D:\\many", Walker::Files, true);
    EXPECT_EQ(l.outcome.taken, 1200);
    EXPECT_EQ(l.stored, expected);
}

TEST(Walk, UnreadableFolders) {
    Tree t;
    sample(t);
    t.unreadable.insert("C:\\base\\Sub\\");
    Listed l = walkOver(t, "C:\\base", Walker::Files, true);
    // Sub and what lies below it are skipped; the walk goes on with the rest.
    EXPECT_EQ(l.stored, (std::vector<std::string>{"a.txt", "README", ".git\\config", ".git\\x.txt", "Shown\\s.txt"}));

    Tree gone;
    sample(gone);
    Listed none = walkOver(gone, "C:\\nothere", Walker::Files, true);
    EXPECT_FALSE(none.outcome.started);
    EXPECT_EQ(none.outcome.taken, 0);
    EXPECT_EQ(none.outcome.bytes, 0u);
}

TEST(Walk, LongPatterns) {
    // A long mask is cut to what the 255 characters hold.
    Tree t;
    t.add("C:\\f\\", "a.txt", 32);
    walkOver(t, "C:\\f", Walker::Files, false, std::string(300, 'x'));
    EXPECT_EQ(t.patterns, (std::vector<std::string>{"C:\\f\\" + std::string(250, 'x')}));

    // A folder path of 254 characters still takes the "*"; one of 255 or more is
    // not searched, below the start or as the start.
    Tree d;
    const std::string root = "C:\\r\\";
    const std::string a(254 - root.size() - 1, 'a'), b(255 - root.size() - 1, 'b');
    d.add(root, a, kDirectory);
    d.add(root, b, kDirectory);
    d.add(root + a + "\\", "x", kDirectory);
    d.add(root + b + "\\", "y", kDirectory);
    Listed l = walkOver(d, "C:\\r", Walker::Folders, true);
    EXPECT_EQ(l.stored, (std::vector<std::string>{"\\" + a, "\\" + b, "\\" + a + "\\x"}));
    EXPECT_EQ(d.patterns, (std::vector<std::string>{root + "*", root + a + "\\*"}));
    Listed start = walkOver(d, root + b, Walker::Folders, true);
    EXPECT_FALSE(start.outcome.started);
    EXPECT_EQ(start.outcome.taken, 0);

    // With subfolders "*.*" that would be cut becomes "*", never "*.".
    Tree f;
    const std::string c(253 - root.size() - 1, 'c');
    f.add(root + c + "\\", "a.txt", 32, 1);
    Listed deep = walkOver(f, root + c, Walker::Files, true);
    EXPECT_EQ(f.patterns, (std::vector<std::string>{root + c + "\\*"}));
    EXPECT_EQ(deep.stored, (std::vector<std::string>{"a.txt"}));
}

TEST(Walk, LongPatternsKeepCharactersWhole) {
    // The mask is cut before a character that the 255 bytes would split.
    Tree t;
    std::string mask;
    for (int i = 0; i < 150; ++i) mask += "\x95\x5C";
    walkOver(t, "C:\\fx", Walker::Files, false, mask, cpn::shiftJis());
    std::string kept;
    for (int i = 0; i < 124; ++i) kept += "\x95\x5C";
    EXPECT_EQ(t.patterns, (std::vector<std::string>{"C:\\fx\\" + kept}));
}

TEST(Walk, NextFileName) {
    struct Row {
        const char* name;
        std::set<std::string> taken;
        const char* expected;
    } rows[] = {
        {"C:\\Logs\\run.txt", {}, "C:\\Logs\\run.001"},
        {"C:\\Logs\\run.007", {"C:\\Logs\\run.008", "C:\\Logs\\run.009"}, "C:\\Logs\\run.010"},
        {"data", {}, "\\data.001"},
        {"  C:\\x\\log.999 ", {}, "C:\\x\\log.1000"},
        {"C:\\a.d\\file", {}, "C:\\a.d\\.001"},  // the "extension" d\file is longer than the file part
        {"C:\\x\\v.2.5", {}, "C:\\x\\v.2.006"},  // 5 + 1
        {"C:\\x\\n.-3", {}, "C:\\x\\n.-002"},
        {"C:\\x\\big.4503599627370496", {}, "C:\\x\\big.4503599627370497"},  // 2^52 + 1, not + 2
    };
    for (const Row& r : rows)
        EXPECT_EQ(nextFileName(r.name, [&](const std::string& c) { return r.taken.count(c) > 0; }), r.expected)
            << r.name;
    // A number too large to grow cannot loop for ever.
    EXPECT_EQ(nextFileName("C:\\x\\big.1E300", [](const std::string&) { return true; }), "");
}
