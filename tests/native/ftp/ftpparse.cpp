/*
 * Fixes how FTP text is taken apart: reply lines, directory listings, remote paths and the host
 * field. The functions are called on plain strings, with no connection, and malformed input has a
 * defined answer such as 0, an empty string, -1 or no value. Some tests also join two functions,
 * for example building a status line and splitting it again, or splitting a path and walking its
 * folder, because the output of the first must suit the second.
 */
#include "net/ftpparse.hpp"

#include <gtest/gtest.h>

using namespace zl::ftp;

// The code is read from the digits that start the first three characters, so "55x No" gives 55.
// The text is what follows those three characters, trimmed of spaces, which is why a continuation
// keeps its dash and "Login successful." loses "Log". A refusal needs a code from the 400s or 500s
// and no continuation mark: 550 with a dash is not final yet.
TEST(FtpReply, CodeMarkAndRecordedText) {
    struct Row {
        const char* line;
        int code;
        bool more;
        bool refusal;
        const char* text;
    } rows[] = {
        {"230 Login successful.", 230, false, false, "Login successful."},
        {"230-Welcome", 230, true, false, "-Welcome"},
        {"", 0, false, false, ""},
        {"Login successful.", 0, false, false, "in successful."},
        {" Welcome", 0, false, false, "lcome"},
        {"5", 5, false, false, ""},
        {"55x No", 55, false, false, "No"},
        {"550", 550, false, true, ""},
        {"550 No such directory", 550, false, true, "No such directory"},
        {"550-Not yet", 550, true, false, "-Not yet"},
        {"421 Too many users   ", 421, false, true, "Too many users"},
        {"399 x", 399, false, false, "x"},
        {"600 x", 600, false, false, "x"},
        {"257   \"/a\"  ", 257, false, false, "\"/a\""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(FTPREPLYCODE(r.line), r.code);
        EXPECT_EQ(hasContinuation(r.line), r.more);
        EXPECT_EQ(isRefusal(r.line), r.refusal);
        Status s = statusOf(r.line);
        EXPECT_EQ(s.code, r.code);
        EXPECT_EQ(s.text, r.text);
    }
}

// Padding to three digits matters because statusOf cuts exactly three characters. Code 0 written
// as a single digit would cost the text its first letter.
TEST(FtpReply, StatusLinesHaveAtLeastThreeDigits) {
    EXPECT_EQ(statusLine(57, "Unable to open socket"), "057 Unable to open socket");
    EXPECT_EQ(statusLine(1, "Local File Not Found"), "001 Local File Not Found");
    EXPECT_EQ(statusLine(241, "Local File Access Error"), "241 Local File Access Error");
    EXPECT_EQ(statusLine(10036, "x"), "10036 x");
    EXPECT_EQ(statusOf(statusLine(0, "Line break in argument")).text, "Line break in argument");
}

// The port is field 5 times 256 plus field 6, so 19 and 137 give 5001. Fields are reduced to one
// byte first: 257 and 258 become 1 and 2, which makes 258. Without brackets the answer is 0.
TEST(FtpReply, PassivePort) {
    struct Row {
        const char* line;
        int port;
    } rows[] = {
        {"227 Entering Passive Mode (192,168,0,10,19,137).", 19 * 256 + 137},
        {"227 Entering Passive Mode (127,0,0,1,200,1)", 200 * 256 + 1},
        {"227 =127,0,0,1,4,1", 0},                     // no parentheses
        {"227 (1,2,3,4,5)", 5 * 256},                  // field 6 missing
        {"227 (1,2,3,4,257,258)", 1 * 256 + 2},        // each field modulo 256
        {"227 (1,2,3,4,-1,x)", 255 * 256},             // negatives wrap, text reads 0
        {"227 (1,2,3,4,1e300,99999999999999999999)", 0},
        {"227 (", 0},
        {"227 )7,7,7,7,1,2(", 1 * 256 + 2},            // either bracket splits
        {"227 ( 1, 2, 3, 4, 10, 20 )", 10 * 256 + 20},
    };
    for (const auto& r : rows) EXPECT_EQ(passivePort(r.line), r.port) << r.line;
}

// The path lies between the first two quotes. If either is missing the result is empty, so a
// caller cannot tell that case from an empty quoted path.
TEST(FtpReply, QuotedPathOfPwd) {
    struct Row {
        const char* line;
        const char* path;
    } rows[] = {
        {"257 \"/pub\" is the current directory.", "/pub"},
        {"257 \"/\"", "/"},
        {"257 /pub", ""},
        {"257 \"/unterminated", ""},
        {"257 \"/a \"\"quoted\"\" b\" is current", "/a "},  // cut at the doubled quote
        {"257 \"\"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(quotedPath(r.line), r.path) << r.line;
}

// Only a 213 reply carries a size. A missing or negative number still counts as an answer of 0,
// while another code gives no value at all, which is what the EXPECT_FALSE lines test. Huge
// numbers are capped at 9000000000000000000, which fits a signed 64-bit integer.
TEST(FtpReply, ByteCountsOfSizeAndRetr) {
    EXPECT_EQ(sizeReply("213 5000"), 5000);
    EXPECT_EQ(sizeReply("213 5000000000"), 5000000000LL);
    EXPECT_EQ(sizeReply("213"), 0);
    EXPECT_EQ(sizeReply("213 -4"), 0);
    EXPECT_EQ(sizeReply("213 1e99"), 9000000000000000000LL);
    EXPECT_FALSE(sizeReply("500 Unknown command"));
    EXPECT_FALSE(sizeReply("550 SIZE not allowed in ASCII mode"));

    struct Row {
        const char* line;
        long long value;
        // Tells a count found in the line from the 0 that is given when there is none; a negative
        // count is treated as none.
        bool named;
    } rows[] = {
        {"150 Opening BINARY mode data connection for a.bin (1234 bytes)", 1234, true},
        {"150 Opening data connection (1234 bytes).", 1234, true},
        {"150 File status okay. About to open data connection.", 0, false},
        {"150 Opening (a.txt) (99 bytes)", 0, false},  // the second field is the name
        {"150 ( 77 bytes)", 77, true},
        {"150 (", 0, false},
        {"150 (-3 bytes)", 0, false},
    };
    for (const auto& r : rows) {
        RetrCount c = retrCount(r.line);
        EXPECT_EQ(c.value, r.value) << r.line;
        EXPECT_EQ(c.named, r.named) << r.line;
    }
}

// The name is everything from the ninth field on, with runs of spaces counted as one separator, so
// eight fields give an empty name. The bare entries "." and ".." are names by themselves. In an
// untrimmed line the leading space makes an empty first field, which moves the ninth field back to
// "12:00".
TEST(FtpListing, NameOfALine) {
    struct Row {
        const char* line;
        const char* parsed;  // ZLFTPFILEPARSENAME: trimmed first
        const char* name;    // the list functions: untrimmed
    } rows[] = {
        {"-rw-r--r--   1 ftp ftp   1024 Jan 31 12:00 my   file.txt", "my file.txt", "my file.txt"},
        {"drwxr-xr-x   2 owner    group        4096 Jan 31 12:00 Some Folder", "Some Folder", "Some Folder"},
        {"total 12", "", ""},
        {"..", "..", ".."},
        {".", ".", "."},
        {"  ..  ", "..", ""},
        {"", "", ""},
        {"lrwxrwxrwx 1 u g 7 Jan 31 12:00 link -> target", "link -> target", "link -> target"},
        {"-rw-r--r-- 1 u g 7 Jan 31 12:00 trailing   ", "trailing", "trailing"},
        {"  -rw-r--r-- 1 u g 7 Jan 31 12:00 lead", "lead", "12:00 lead"},  // a leading space is a field
        {"a b c d e f g h", "", ""},
        {"a b c d e f g h i", "i", "i"},
        {"-rw 1 u g 7 Jan 31 12:00                 x", "x", "x"},  // a run of 17 spaces
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        EXPECT_EQ(parseName(r.line), r.parsed);
        EXPECT_EQ(lineName(r.line), r.name);
    }
    // A very long run of spaces leaves what the longest-first passes leave,
    // whatever it is, without reading past the text.
    std::string wide = "a b c d e f g h " + std::string(300, ' ') + "z";
    EXPECT_EQ(lineName(wide).back(), 'z');
}

TEST(FtpListing, LineKindsAndOrder) {
    EXPECT_TRUE(isDotEntry("drwxr-xr-x 2 u g 4096 Jan 31 12:00 ."));
    EXPECT_TRUE(isDotEntry("drwxr-xr-x 2 u g 4096 Jan 31 12:00 .."));
    EXPECT_FALSE(isDotEntry("-rw-r--r-- 1 u g 1 Jan 31 12:00 .profile"));
    EXPECT_FALSE(isDotEntry("-rw-r--r-- 1 u g 1 Jan 31 12:00 a.."));
    // A dot entry has to be the name at the end of a full listing line; a bare ".." does not count
    // here, although lineName returns it as a name.
    EXPECT_FALSE(isDotEntry(".."));
    EXPECT_TRUE(isFolderLine("drwx"));
    EXPECT_TRUE(isFolderLine("Dx"));
    EXPECT_FALSE(isFolderLine("-rw"));
    EXPECT_FALSE(isFolderLine(""));

    // Case is ignored, so "a" and "A" are equivalent and neither is less. Letters compare as
    // capitals: '_' (0x5F) lies after 'Z' (0x5A) but before 'z' (0x7A), so folding to small
    // letters would turn the "z" and "_" row round.
    struct Row {
        const char* a;
        const char* b;
        bool less;
    } rows[] = {
        {"A", "b", true}, {"b", "A", false}, {"a", "A", false}, {"A", "a", false},
        {"ab", "abc", true}, {"abc", "ab", false}, {"", "a", true}, {"Z", "_", true},  // '_' sorts after 'Z'
        {"z", "_", true},   {"\x84", "\x94", true}, {"\x94", "\x84", false},
    };
    for (const auto& r : rows) EXPECT_EQ(listLess(r.a, r.b), r.less) << r.a << " < " << r.b;
}

// A listing may bring 1,000,000 lines or 64 MiB of text; the line or byte past
// either is the first refused.
TEST(FtpListing, BoundOnLinesAndText) {
    ListingBound lines;
    // ASSERT stops at the first refusal instead of reporting up to a million failures.
    for (std::uint64_t i = 0; i < ListingBound::kMaxLines; ++i) ASSERT_TRUE(lines.take(1)) << i;
    // An empty line adds no bytes, so only the line count can refuse it.
    EXPECT_FALSE(lines.take(0));

    struct Row {
        std::vector<std::size_t> sizes;
        bool last;  // what the last take answers
    } rows[] = {
        {{64u << 20}, true},
        {{(64u << 20) + 1}, false},
        {{32u << 20, 32u << 20}, true},
        {{32u << 20, 32u << 20, 1}, false},
        {{0}, true},
    };
    for (const auto& r : rows) {
        // The bound adds up over its takes, so each row needs a fresh one. Two takes of 32 MiB
        // fill it exactly and one more byte is refused.
        ListingBound bytes;
        bool answer = true;
        for (std::size_t k : r.sizes) answer = bytes.take(k);
        EXPECT_EQ(answer, r.last) << r.sizes.size() << " lines, last " << r.sizes.back();
    }
}

// The split is at the last slash, which belongs to neither part, so "/a.txt" and "a.txt" both give
// an empty folder. In the walk a leading slash becomes a step "/" of its own. An empty part in the
// middle stays as an empty step, while one at the end is dropped: "a/b/" walks a, then b.
TEST(FtpPaths, RemoteSplitAndWalk) {
    struct Row {
        const char* path;
        const char* folder;
        const char* name;
        std::vector<std::string> steps;  // of the folder
    } rows[] = {
        {"/pub/in/a.txt", "/pub/in", "a.txt", {"/", "pub", "in"}},
        {"/a.txt", "", "a.txt", {}},
        {"a.txt", "", "a.txt", {}},
        {"a//b/c.txt", "a//b", "c.txt", {"a", "", "b"}},
        {"pub/", "pub", "", {"pub"}},
        {"//x", "/", "x", {"/"}},
        {"a/b//x", "a/b/", "x", {"a", "b"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.path);
        RemotePath p = splitRemote(r.path);
        EXPECT_EQ(p.folder, r.folder);
        EXPECT_EQ(p.name, r.name);
        EXPECT_EQ(walkSteps(p.folder), r.steps);
    }
}

TEST(FtpText, ArgumentsProgressAndTrimming) {
    // An FTP command ends at its line break, so an argument like this one would send DELE as a
    // second command. A lone CR or LF is enough to be reported.
    EXPECT_TRUE(hasLineBreak("a\r\nDELE b"));
    EXPECT_TRUE(hasLineBreak("a\n"));
    EXPECT_TRUE(hasLineBreak("\r"));
    EXPECT_FALSE(hasLineBreak("a b\tc"));
    // The two directions use different words, "of" and "von", and both are part of the expected
    // text.
    EXPECT_EQ(uploadProgress(8192, 20000), "8192 of 20000");
    EXPECT_EQ(downloadProgress(5000, 5000), "5000 von 5000");
    EXPECT_EQ(downloadProgress(0, 0), "0 von 0");
    // Only spaces are trimmed: the last one goes, and the tab before it stops the trimming.
    EXPECT_EQ(trimSpaces("  a b \t "), "a b \t");
    EXPECT_EQ(trimSpaces("   "), "");
}

TEST(FtpText, HostWithPortAndProtection) {
    using S = Security;
    struct Row {
        const char* host;
        const char* name;
        int port;
        Security security;
    } rows[] = {
        {"ftp.example.com", "ftp.example.com", 21, S::Plain},
        {"127.0.0.1:2121", "127.0.0.1", 2121, S::Plain},
        {"h:1", "h", 1, S::Plain},
        {"h:65535", "h", 65535, S::Plain},
        {"h:65536", "h", -1, S::Plain},
        {"h:0", "h", -1, S::Plain},
        {"h:", "h", -1, S::Plain},
        {"h:21x", "h", -1, S::Plain},
        {"h:-5", "h", -1, S::Plain},
        {"h:000021", "h", -1, S::Plain},
        {":2121", "", 2121, S::Plain},
        {"", "", 21, S::Plain},
        {"ftpes://ftp.example.com", "ftp.example.com", 21, S::Explicit},
        {"ftpes://localhost:2121", "localhost", 2121, S::Explicit},
        {"FtPeS://h", "h", 21, S::Explicit},
        {"ftps://ftp.example.com", "ftp.example.com", 990, S::Implicit},
        {"FTPS://h:2990", "h", 2990, S::Implicit},
        {"ftps://h:0", "h", -1, S::Implicit},
        {"ftps://", "", 990, S::Implicit},
        // Only the two prefixes, whole, at the very start.
        {"ftp://h", "ftp", -1, S::Plain},
        {" ftps://h", " ftps", -1, S::Plain},
        {"ftps:/h", "ftps", -1, S::Plain},
        {"ftpes:h", "ftpes", -1, S::Plain},
    };
    for (const auto& r : rows) {
        HostPort hp = splitHost(r.host);
        EXPECT_EQ(hp.name, r.name) << r.host;
        EXPECT_EQ(hp.port, r.port) << r.host;
        EXPECT_EQ(hp.security, r.security) << r.host;
    }
}
