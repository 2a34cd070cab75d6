#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "vbcall.hpp"
#include "wholefile.hpp"

using namespace vbt;
using namespace std::string_literals;

namespace {

// A fresh folder under the temp folder for each test, removed afterwards.
class TextFiles : public ::testing::Test {
protected:
    void SetUp() override {
        char tmp[MAX_PATH];
        GetTempPathA(MAX_PATH, tmp);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps runs side by side (the code-page runs) apart.
        dir_ = std::string(tmp) + "zltext-" + info->name() + "-" + std::to_string(GetCurrentProcessId());
        TearDown();  // what an interrupted run left behind
        CreateDirectoryA(dir_.c_str(), nullptr);
    }
    void TearDown() override {
        for (const auto& n : entries()) {
            std::string p = dir_ + "\\" + n;
            SetFileAttributesA(p.c_str(), FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(p.c_str());
        }
        RemoveDirectoryA(dir_.c_str());
    }
    std::string path(const char* name) const { return dir_ + "\\" + name; }

    static void put(const std::string& p, const std::string& bytes) { ASSERT_TRUE(writeFile(p, bytes)) << p; }
    // The file's bytes, or "<missing>".
    static std::string get(const std::string& p) { return readFile(p); }
    // The names in the test folder.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA d;
        HANDLE h = FindFirstFileA((dir_ + "\\*").c_str(), &d);
        if (h == INVALID_HANDLE_VALUE) return names;
        do {
            std::string n = d.cFileName;
            if (n != "." && n != "..") names.push_back(n);
        } while (FindNextFileA(h, &d));
        FindClose(h);
        return names;
    }

    std::string dir_;
};

const auto ZLFILEAPPEND = [] { return fn<int32_t(const char*, const char*)>("ZLFILEAPPEND"); };
const auto ZLFILEDELETEBYLINENUMBER = [] { return fn<int32_t(const char*, int32_t*)>("ZLFILEDELETEBYLINENUMBER"); };
const auto ZLFILEDELETELINEBYTEXT = [] { return fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILEDELETELINEBYTEXT"); };
const auto ZLFILESEARCHLINE = [] { return fn<int32_t(const char*, const char*, uint8_t*)>("ZLFILESEARCHLINE"); };
const auto ZLSTRINGINFILE = [] { return fn<BSTR(BSTR*, BSTR*, BSTR*, int32_t)>("ZLSTRINGINFILE"); };

std::string show(const std::string& s) {
    std::string o;
    for (unsigned char c : s) o += (c < 32 || c > 126) ? "\\x" + std::to_string(c) : std::string(1, char(c));
    return o;
}

}  // namespace

TEST_F(TextFiles, AppendCreatesAndAddsLines) {
    auto append = ZLFILEAPPEND();
    std::string f = path("log.txt");
    EXPECT_EQ(append(f.c_str(), "abc"), -1);
    EXPECT_EQ(get(f), "abc\r\n");
    EXPECT_EQ(append(f.c_str(), "def"), -1);
    EXPECT_EQ(append(f.c_str(), nullptr), -1);  // a null text is an empty line
    EXPECT_EQ(get(f), "abc\r\ndef\r\n\r\n");
    put(f, "no terminator");
    EXPECT_EQ(append(f.c_str(), "x"), -1);
    EXPECT_EQ(get(f), "no terminatorx\r\n");
}

TEST_F(TextFiles, AppendFailures) {
    auto append = ZLFILEAPPEND();
    EXPECT_EQ(append(path("no such folder\\x.txt").c_str(), "abc"), 0);
    EXPECT_EQ(append(dir_.c_str(), "abc"), 0);  // a folder
    EXPECT_EQ(append("", "abc"), 0);
    // Opens, but the write fails (no space left): not reported as appended.
    EXPECT_EQ(append("Z:\\dev\\full", "abc"), 0);
}

TEST_F(TextFiles, DeleteByLineNumberBytes) {
    auto del = ZLFILEDELETEBYLINENUMBER();
    struct Row {
        std::string before;
        int32_t line;
        int32_t result;
        std::string after;
        bool only1252 = false;  // the bytes mean these letters in 1252 alone
    } rows[] = {
        {"a\r\nb\r\nc\r\n", 2, -1, "a\r\nc\r\n"},
        {"a\r\nb\r\nc\r\n", 9, -1, "a\r\nb\r\nc\r\n"},      // no such line: rewritten unchanged
        {"a\r\nb\r\nc", 3, -1, "a\r\nb\r\n"},
        {"a\rb\nc\r\nd", 0, -1, "a\r\nb\nc\r\nd\r\n"},       // terminators normalised to CR LF
        {"a\r\n\r\nb\r\n", 2, -1, "a\r\nb\r\n"},           // an empty line is a line
        // Lines end at a Ctrl+Z, but every byte from it on is kept as it was.
        {"a\r\nb\x1a" "c\r\nd", 1, -1, "b\r\n\x1a" "c\r\nd"},
        {"alpha\r\nbeta\x1agamma\r\ndelta\r\n", 9, -1, "alpha\r\nbeta\r\n\x1agamma\r\ndelta\r\n"},
        {"a\r\nb\r\n\x1a", 1, -1, "b\r\n\x1a"},
        {"a\r\x1a\nb", 9, -1, "a\r\n\x1a\nb"},              // the LF after Ctrl+Z is the tail's
        {"a\r\n\x1a", 1, 0, "\x1a"},                        // no line left, but the tail: kept
        {"\x1a" "abc\r\n", 1, 0, "\x1a" "abc\r\n"},
        {"a\r\nb\r\n\r\n", 3, -1, "a\r\nb\r\n"},
        {"only\r\n", 1, 0, "<missing>"},                    // no line left: the file is deleted
        {"a\nb\nc\n", 1, 0, "<missing>"},                   // bare LFs: one line
        {"", 1, 0, "<missing>"},
    };
    std::string f = path("lines.txt");
    for (const Row& r : rows) {
        SCOPED_TRACE("before '" + show(r.before) + "' line " + std::to_string(r.line));
        put(f, r.before);
        int32_t line = r.line;
        EXPECT_EQ(del(f.c_str(), &line), r.result);
        EXPECT_EQ(show(get(f)), show(r.after));
        EXPECT_EQ(line, r.line);
    }
    int32_t one = 1;
    EXPECT_EQ(del(path("missing.txt").c_str(), &one), 0);
    EXPECT_EQ(del(dir_.c_str(), &one), 0);  // a folder is no text file
    EXPECT_EQ(GetFileAttributesA(dir_.c_str()) & FILE_ATTRIBUTE_DIRECTORY, DWORD(FILE_ATTRIBUTE_DIRECTORY));
    EXPECT_EQ(entries(), std::vector<std::string>{});  // no file left behind
}

TEST_F(TextFiles, DeleteByTextBytes) {
    auto del = ZLFILEDELETELINEBYTEXT();
    struct Row {
        std::string before, text;
        uint8_t matchCase;
        int32_t result;
        std::string after;
        bool only1252 = false;  // the bytes mean these letters in 1252 alone
    } rows[] = {
        {"Hello\r\nhello\r\nHELLO\r\nhello world\r\n", "Hello", 0, 3, "hello world\r\n"},
        {"Hello\r\nhello\r\nHELLO\r\nhello world\r\n", "Hello", 1, 1, "hello\r\nHELLO\r\nhello world\r\n"},
        {"Hello\r\nhello\r\n", "Hello", 255, 1, "hello\r\n"},          // any nonzero byte is match-case
        {"x\ry\nz", "nothing", 0, 0, "x\r\ny\nz\r\n"},                 // nothing matched: still rewritten
        {"a\r\n\r\nb\r\n\r\n", "", 1, 2, "a\r\nb\r\n"},                // empty text removes empty lines
        {"\x84rger\r\nx\r\n", "\x8ERGER", 0, 1, "x\r\n", true},             // OEM bytes fold
        {"\x8ERGER\r\nx\r\n", "\x84rger", 0, 1, "x\r\n", true},
        {"\xE4rger\r\nx\r\n", "\xC4RGER", 0, 0, "\xE4rger\r\nx\r\n", true},  // other bytes do not
        {"same\r\nsame", "SAME", 0, 2, "<missing>"},                   // no line left: deleted
        {"alpha\r\nbeta\x1agamma\r\ndelta\r\n", "gamma", 0, 0, "alpha\r\nbeta\r\n\x1agamma\r\ndelta\r\n"},
        {"x\r\n\x1atail", "x", 0, 1, "\x1atail"},                   // what follows Ctrl+Z keeps the file
    };
    std::string f = path("text.txt");
    for (const Row& r : rows) {
        if (r.only1252 && GetACP() != 1252) continue;
        SCOPED_TRACE("before '" + show(r.before) + "' text '" + show(r.text) + "' case " + std::to_string(r.matchCase));
        put(f, r.before);
        uint8_t mc = r.matchCase;
        EXPECT_EQ(del(f.c_str(), r.text.c_str(), &mc), r.result);
        EXPECT_EQ(show(get(f)), show(r.after));
    }
    uint8_t zero = 0;
    EXPECT_EQ(del(path("missing.txt").c_str(), "x", &zero), 0);
}

// The rewrite goes to a new file that replaces the original only when complete:
// when the replacement fails the original keeps every byte and nothing is left over.
TEST_F(TextFiles, FailedRewriteLeavesTheOriginal) {
    auto byNumber = ZLFILEDELETEBYLINENUMBER();
    auto byText = ZLFILEDELETELINEBYTEXT();
    const std::string original = "one\r\ntwo\nthree\rfour\r\n";
    std::string f = path("keep.txt");
    uint8_t mc = 1;

    // Another handle holds the file open (others may read and write, but not
    // delete or rename it): the new file cannot take its place.
    put(f, original);
    HANDLE holder = CreateFileA(f.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    int32_t two = 2;
    EXPECT_EQ(byNumber(f.c_str(), &two), 0);
    EXPECT_EQ(byText(f.c_str(), "one", &mc), 0);
    CloseHandle(holder);
    EXPECT_EQ(show(get(f)), show(original));
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});

    // A read-only file is not rewritten.
    ASSERT_TRUE(SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(byNumber(f.c_str(), &two), 0);
    EXPECT_EQ(byText(f.c_str(), "one", &mc), 0);
    EXPECT_EQ(show(get(f)), show(original));
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
    // Nor deleted when no line would be left.
    std::string single = path("single.txt");
    put(single, "one\r\n");
    ASSERT_TRUE(SetFileAttributesA(single.c_str(), FILE_ATTRIBUTE_READONLY));
    int32_t one = 1;
    EXPECT_EQ(byNumber(single.c_str(), &one), 0);
    EXPECT_EQ(byText(single.c_str(), "one", &mc), 0);
    EXPECT_EQ(get(single), "one\r\n");
    SetFileAttributesA(single.c_str(), FILE_ATTRIBUTE_NORMAL);
    DeleteFileA(single.c_str());
    SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_NORMAL);

    // With nothing in the way the same call succeeds.
    EXPECT_EQ(byNumber(f.c_str(), &two), -1);
    EXPECT_EQ(get(f), "one\r\nfour\r\n");  // line 2 is "two", LF, "three"
    EXPECT_EQ(entries(), std::vector<std::string>{"keep.txt"});
}

TEST_F(TextFiles, RewriteKeepsAttributes) {
    auto byNumber = ZLFILEDELETEBYLINENUMBER();
    std::string f = path("hidden.txt");
    put(f, "a\r\nb\r\n");
    ASSERT_TRUE(SetFileAttributesA(f.c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    DWORD before = GetFileAttributesA(f.c_str());
    int32_t one = 1;
    EXPECT_EQ(byNumber(f.c_str(), &one), -1);
    EXPECT_EQ(get(f), "b\r\n");
    EXPECT_EQ(GetFileAttributesA(f.c_str()), before);
}

TEST_F(TextFiles, SearchLineModes) {
    auto search = ZLFILESEARCHLINE();
    std::string f = path("search.txt");
    put(f, "alpha\r\nBeta\r\n\r\ngamma beta\n\x84q\r\nlast\x1ahidden\r\n");
    struct Row {
        const char* text;
        uint8_t mode;
        int32_t line;
        bool only1252 = false;  // 0x84 and 0x8E are one letter in two cases in 1252 alone
    } rows[] = {
        {"beta", 0, 2},   {"beta", 1, 0},    {"beta", 2, 2},   {"beta", 255, 2},   {"BETA", 1, 0},
        {"Beta", 1, 2},   {"GAMMA BETA\n\x8EQ", 0, 4, true},  // bare LF inside the line
        {"", 0, 3},       {"", 1, 3},        {"", 255, 1},     // substring: the first non-empty line
        {"\x8E", 255, 4, true}, {"last", 1, 5},    {"hidden", 255, 0}, {"missing", 255, 0},
    };
    for (const Row& r : rows) {
        if (r.only1252 && GetACP() != 1252) continue;
        SCOPED_TRACE("text '" + show(r.text) + "' mode " + std::to_string(r.mode));
        uint8_t mode = r.mode;
        EXPECT_EQ(search(f.c_str(), r.text, &mode), r.line);
    }
    uint8_t mode = 255;
    EXPECT_EQ(search(path("missing.txt").c_str(), "a", &mode), 0);
    EXPECT_EQ(search(dir_.c_str(), "a", &mode), 0);
}

TEST_F(TextFiles, LinesAcrossTheReadBuffer) {
    // Lines longer than any buffer, and a CR LF split wherever the buffer ends.
    auto search = ZLFILESEARCHLINE();
    auto byNumber = ZLFILEDELETEBYLINENUMBER();
    std::string f = path("long.txt");
    std::string big(3 << 20, 'x');
    std::string bytes;
    for (int i = 0; i < 3; ++i) bytes += big + char('a' + i) + "\r\n";
    bytes += "end";
    put(f, bytes);
    uint8_t exact = 1;
    EXPECT_EQ(search(f.c_str(), (big + "c").c_str(), &exact), 3);
    EXPECT_EQ(search(f.c_str(), "end", &exact), 4);
    int32_t two = 2;
    EXPECT_EQ(byNumber(f.c_str(), &two), -1);
    EXPECT_EQ(get(f), big + "a\r\n" + big + "c\r\nend\r\n");
    // A Ctrl+Z deep in the file, followed by more than a buffer: all of that stays.
    const std::string tail = "\x1a" + big + "\r\ntail";
    put(f, big + "a\r\n" + big + "b" + tail);
    int32_t one = 1;
    EXPECT_EQ(byNumber(f.c_str(), &one), -1);
    EXPECT_TRUE(get(f) == big + "b\r\n" + tail);
}

TEST_F(TextFiles, StringInFile) {
    auto find = ZLSTRINGINFILE();
    put(path("abc.txt"), "abcabcabca");
    put(path("x.txt"), "xabc");
    put(path("empty.txt"), "");
    put(path("big.txt"), "abcdefabc");
    struct Row {
        std::string file, search, separator;
        int32_t block;
        std::string expected;
    } rows[] = {
        {"abc.txt", "abc", ";", 100, "1;4;7"},
        {"abc.txt", "abc", ";", 4, "1"},          // occurrences straddling blocks are missed
        {"abc.txt", "abc", ";", 1, "1;4;7"},      // block below the search length: raised to it
        {"abc.txt", "abc", ", ", 100, "1, 4, 7"},
        {"abc.txt", "a", "", 100, "14710"},
        {"big.txt", "abc", ";", 6, "1;7"},        // the remainder block
        {"x.txt", "abc", ";", 100, "2"},
        {"x.txt", "", ";", 100, "1"},             // empty search: the first position of the block
        {"x.txt", "", ";", 0, ""},                // and no block size: nothing to search
        {"empty.txt", "abc", ";", 100, ""},
        {"none.txt", "abc", ";", 100, ""},
        {"", "abc", ";", 100, ""},                // the folder itself
        {"*.txt", "abc", ";", 100, ""},           // a wildcard finds files, but none opens under that name
        {"abc.txt", "zzz", ";", 100, ""},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE("file '" + r.file + "' search '" + r.search + "' block " + std::to_string(r.block));
        VbString name(r.file.empty() ? dir_ : path(r.file.c_str())), search(r.search), sep(r.separator);
        EXPECT_EQ(take(find(name.ref(), search.ref(), sep.ref(), r.block)), r.expected);
        EXPECT_EQ(search.str(), r.search);
    }
    // Searching neither creates nor changes a file.
    EXPECT_EQ(get(path("none.txt")), "<missing>");
    EXPECT_EQ(get(path("abc.txt")), "abcabcabca");
    VbString none, s("a"), sep(";");
    EXPECT_EQ(find(none.ref(), s.ref(), sep.ref(), 10), nullptr);
    // A hidden file is not searched.
    std::string hidden = path("hidden.txt");
    put(hidden, "abc");
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    VbString hn(hidden);
    EXPECT_EQ(take(find(hn.ref(), s.ref(), sep.ref(), 10)), "");
    // A read-only file is still searched (opened for reading only).
    std::string ro = path("ro.txt");
    put(ro, "xxa");
    SetFileAttributesA(ro.c_str(), FILE_ATTRIBUTE_READONLY);
    VbString rn(ro);
    EXPECT_EQ(take(find(rn.ref(), s.ref(), sep.ref(), 10)), "3");
    // A log file another program holds open for writing (sharing reading only) is
    // scanned as it stands.
    std::string log = path("log.txt");
    HANDLE writer = CreateFileA(log.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    DWORD w = 0;
    WriteFile(writer, "xaxa", 4, &w, nullptr);
    VbString ln(log);
    EXPECT_EQ(take(find(ln.ref(), s.ref(), sep.ref(), 10)), "2;4");
    CloseHandle(writer);
}

TEST_F(TextFiles, ManyLinesAcrossReadsKeepEveryByte) {
    // About 9 MB of short lines with mixed terminators, so that reads end inside
    // lines and between CR and LF, and the new file is large enough to be sent to
    // disk while it is written; deleting one line must keep all the others.
    auto byNumber = ZLFILEDELETEBYLINENUMBER();
    auto search = ZLFILESEARCHLINE();
    std::vector<std::string> lines;
    std::string bytes;
    const char* terminators[] = {"\r\n", "\r", "\r\n", "\r\n"};
    for (int i = 0; bytes.size() < (9u << 20) + 12345; ++i) {
        std::string line = "line " + std::to_string(i) + std::string(static_cast<size_t>(i % 37), 'x');
        if (i % 101 == 0) line += "\nwith LF";
        lines.push_back(line);
        bytes += line + terminators[i % 4];
    }
    std::string f = path("many.txt");
    put(f, bytes);
    const int32_t target = static_cast<int32_t>(lines.size()) - 3;
    uint8_t exact = 1;
    EXPECT_EQ(search(f.c_str(), lines[static_cast<size_t>(target) - 1].c_str(), &exact), target);
    int32_t n = target;
    EXPECT_EQ(byNumber(f.c_str(), &n), -1);
    std::string expected;
    for (size_t i = 0; i < lines.size(); ++i)
        if (static_cast<int32_t>(i) + 1 != target) expected += lines[i] + "\r\n";
    std::string after = get(f);
    EXPECT_EQ(after.size(), expected.size());
    EXPECT_TRUE(after == expected);
}

TEST_F(TextFiles, StringInFileSmallBlocksOverALargeFile) {
    // Blocks of a few bytes over a file of some megabytes: the blocks stay where
    // the block size puts them, wherever the file is read in larger pieces, so an
    // occurrence is found exactly when it lies inside one block.
    auto find = ZLSTRINGINFILE();
    const size_t size = (5u << 19) + 3;
    struct Row {
        int32_t block;
        std::vector<size_t> at;  // 0-based starts of "abc" in a file of "x"
        std::string expected;
    } rows[] = {
        {3, {1048572, 1048575, 2097151, size - 3}, "1048573;1048576"},
        {4, {1048572, 1048578, 2097150, size - 3}, "1048573;2621441"},
        {7, {0, 1048573, 1048579, size - 3}, "1;1048574;1048580;2621441"},
        {1048575, {1048572, 1048575, 2097149, size - 3}, "1048573;1048576;2621441"},
        {1048577, {1048574, 2097153, size - 3}, "1048575;2621441"},
    };
    std::string f = path("large.txt");
    for (const Row& r : rows) {
        SCOPED_TRACE("block " + std::to_string(r.block));
        std::string bytes(size, 'x');
        for (size_t a : r.at) bytes.replace(a, 3, "abc");
        put(f, bytes);
        VbString name(f), search("abc"), sep(";");
        EXPECT_EQ(take(find(name.ref(), search.ref(), sep.ref(), r.block)), r.expected);
    }
}

TEST_F(TextFiles, NothingIsReadFromAPipe) {
    // A pipe whose writer sends nothing would keep a read waiting for ever: the
    // functions that read a file give their neutral result at once instead.
    auto search = ZLFILESEARCHLINE();
    auto byNumber = ZLFILEDELETEBYLINENUMBER();
    auto byText = ZLFILEDELETELINEBYTEXT();
    auto find = ZLSTRINGINFILE();
    const std::string pipeName = "\\\\.\\pipe\\zltext-lines-" + std::to_string(GetCurrentProcessId());
    const char* name = pipeName.c_str();
    struct Call {
        const char* what;
        std::function<int32_t()> run;
    } calls[] = {
        {"ZLFILESEARCHLINE", [&] { uint8_t m = 255; return search(name, "x", &m); }},
        {"ZLFILEDELETEBYLINENUMBER", [&] { int32_t n = 1; return byNumber(name, &n); }},
        {"ZLFILEDELETELINEBYTEXT", [&] { uint8_t m = 0; return byText(name, "x", &m); }},
        {"ZLSTRINGINFILE", [&] {
             VbString file(name), what("x"), sep(";");
             return static_cast<int32_t>(take(find(file.ref(), what.ref(), sep.ref(), 100)).size());
         }},
    };
    for (Call& c : calls) {
        SCOPED_TRACE(c.what);
        HANDLE pipe = CreateNamedPipeA(name, PIPE_ACCESS_OUTBOUND, PIPE_TYPE_BYTE, 1, 4096, 4096, 0, nullptr);
        ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
        std::atomic<bool> done{false};
        int32_t result = -7;
        std::thread t([&] {
            result = c.run();
            done = true;
        });
        for (int i = 0; i < 100 && !done; ++i) Sleep(100);
        EXPECT_TRUE(done) << "still reading after 10 s";
        CloseHandle(pipe);  // ends a read that is still waiting
        t.join();
        EXPECT_EQ(result, 0);
    }
}

TEST_F(TextFiles, ClearFileBufferLeavesOtherHandlesAlone) {
    auto clear = fn<void(int16_t)>("ZLCLEARFILEBUFFER");
    auto openUdp = fn<int32_t(int32_t)>("ZLOPENUDPCONNECT");
    auto sendUdp = fn<void(int32_t, const char*, const char*, int32_t)>("ZLSENDUDP");
    auto receiveUdp = fn<BSTR(int32_t, const char*, int32_t)>("ZLRECEIVEUDP");
    auto closeUdp = fn<void(int32_t)>("ZLCLOSEUDP");
    for (int16_t n : {int16_t(0), int16_t(-1), int16_t(32767), int16_t(-32768)}) clear(n);  // numbers not in use
    const int32_t port = 40000 + static_cast<int32_t>(GetCurrentProcessId() % 20000);
    int32_t udp = openUdp(port);
    ASSERT_GT(udp, 0);
    clear(static_cast<int16_t>(udp));
    sendUdp(udp, "still open", "127.0.0.1", port);
    EXPECT_EQ(take(receiveUdp(udp, "127.0.0.1", port)), "still open");
    closeUdp(udp);
}
