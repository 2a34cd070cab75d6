// Folder and file lists against the real server and a scripted listing.
#include <algorithm>

#include "peers.hpp"

using Lines = std::vector<std::string>;

namespace {

// The parent folder is made first because CreateDirectoryA creates only the last level of a path.
// Its result is ignored, so folders left from an earlier run do no harm. Each file's content is
// its own name, which also fixes its size.
void makeTree(const std::string& dir, const Lines& folders, const Lines& files) {
    CreateDirectoryA(peers::root(dir).c_str(), nullptr);
    for (const auto& f : folders) CreateDirectoryA(peers::root(dir + "\\" + f).c_str(), nullptr);
    for (const auto& f : files) peers::writeFile(peers::root(dir + "\\" + f), f);
}

}  // namespace

TEST(FtpListings, RealServerFoldersAndFiles) {
    Ftp ftp;
    makeTree("lists", {"b", "A", "c"}, {"z.txt", "my file.txt", "B.bin"});
    makeTree("empty", {}, {});
    long h = ftp.connect(peers::real().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    const std::string host = peers::real();
    ASSERT_EQ(ftp.changeDir(h, "/lists"), 1);

    vbt::VbArray folders(VT_BSTR, 10);
    // The list calls return the highest entry index, not the count: three folders give 2, one
    // would give 0 and none gives -1.
    EXPECT_EQ(ftp.folderList(h, host.c_str(), folders.ref()), 2);
    EXPECT_EQ(ftp.statusCode(), 226);
    Lines got = elements(folders);
    // Order ignores case, so "A" comes before "b". The fourth element shows that places past the
    // last entry stay empty.
    EXPECT_EQ(Lines(got.begin(), got.begin() + 4), (Lines{"A", "b", "c", ""}));

    vbt::VbArray files(VT_BSTR, 10);
    EXPECT_EQ(ftp.fileList(h, host.c_str(), files.ref()), 2);
    got = elements(files);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 3), (Lines{"B.bin", "my file.txt", "z.txt"}));

    // Whole lines: folder lines start with "d", file lines end in their names.
    vbt::VbArray lines(VT_BSTR, 10);
    EXPECT_EQ(ftp.folderListEx(h, host.c_str(), lines.ref()), 2);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(elements(lines)[i][0], 'd') << elements(lines)[i];
    vbt::VbArray fileLines(VT_BSTR, 10);
    EXPECT_EQ(ftp.fileListEx(h, host.c_str(), fileLines.ref()), 2);
    // Whole lines are compared here, so the fields before the name take part in the order. B.bin
    // and z.txt are 5 bytes long and my file.txt 11, because makeTree writes each name as content;
    // other contents could put another line first.
    EXPECT_NE(elements(fileLines)[0].find(" B.bin"), std::string::npos) << elements(fileLines)[0];

    // An array smaller than the listing: the count of all, the elements filled, in order.
    vbt::VbArray two(VT_BSTR, 2);
    // The result is still 2, the last index of three files, although only two fit. Which two
    // arrive first is up to the server, so the checks below ask only for two different known names
    // in order.
    EXPECT_EQ(ftp.fileList(h, host.c_str(), two.ref()), 2);
    got = elements(two);
    EXPECT_TRUE(std::is_sorted(got.begin(), got.end(), [](auto& a, auto& b) { return _stricmp(a.c_str(), b.c_str()) < 0; }));
    EXPECT_NE(got[0], got[1]);
    const Lines names{"B.bin", "my file.txt", "z.txt"};
    for (const auto& g : got) EXPECT_NE(std::find(names.begin(), names.end(), g), names.end()) << g;

    // An empty folder: -1 and the array as it was.
    ASSERT_EQ(ftp.changeDir(h, "/empty"), 1);
    vbt::VbArray untouched(VT_BSTR, 2);
    untouched.data<BSTR>()[0] = vbt::ansi("keep");
    EXPECT_EQ(ftp.fileList(h, host.c_str(), untouched.ref()), -1);
    EXPECT_EQ(ftp.folderList(h, host.c_str(), untouched.ref()), -1);
    EXPECT_EQ(elements(untouched), (Lines{"keep", ""}));
    ftp.quit(h);
}

TEST(FtpListings, ScriptedListingLines) {
    Ftp ftp;
    // Each line tests a rule: "." and ".." are no folders, a link counts as a file, a capital "D"
    // still marks a folder, and a bare LF ends a line too. The line of blanks ends the listing, so
    // after-blank.txt appears in no result.
    const char* listing =
        "total 12\r\n"
        "drwxr-xr-x   2 u g 4096 Jan 31 12:00 .\r\n"
        "drwxr-xr-x   2 u g 4096 Jan 31 12:00 ..\r\n"
        "-rw-r--r--   1 u g   10 Jan 31 12:00 zeta.txt\r\n"
        "lrwxrwxrwx   1 u g    7 Jan 31 12:00 link -> target\r\n"
        "Drwxr-xr-x   2 u g 4096 Jan 31 12:00 Upper\r\n"
        "-rw-r--r--   1 ftp ftp   1024 Jan 31 12:00 my   file.txt\r\n"
        "-rw-r--r--   1 u g   10 Jan 31 12:00 alpha.txt\n"
        "   \r\n"
        "-rw-r--r--   1 u g   10 Jan 31 12:00 after-blank.txt\r\n";
    std::string scenario = std::string(R"({"replies": {"USER zuser": ["230 Welcome"]}, "data": {"LIST": ")");
    // Only CR and LF need escaping for the JSON string, since the listing holds no quotes or
    // backslashes. A listing that did would need more cases here.
    for (const char* p = listing; *p; ++p) {
        if (*p == '\r') scenario += "\\r";
        else if (*p == '\n') scenario += "\\n";
        else scenario += *p;
    }
    scenario += R"("}, "after": {"LIST": ["226 Listing sent"]}})";

    // Entry i, counted from 0 in the server's order, goes to index i if the array has it; then
    // only the filled elements are sorted. File names arrive as zeta, link, my file, alpha. With
    // bounds 1 to 3, zeta (index 0) is dropped and the rest are sorted. With bounds -1 to 1, zeta
    // and link fill 0 and 1, and element -1 stays empty.
    struct Row {
        const char* name;
        // A pointer to a member of Ftp that is itself a function pointer, so ftp.*(r.call) yields
        // the export to call.
        P<Ftp::ListFn> Ftp::*call;
        long count, lower;  // elements count and lower bound of the array
        long result;
        Lines elements;
    } rows[] = {
        {"file names", &Ftp::fileList, 6, 0, 3, {"alpha.txt", "link -> target", "my file.txt", "zeta.txt", "", ""}},
        {"file lines, with the total line", &Ftp::fileListEx, 2, 0, 4,
         {"-rw-r--r--   1 u g   10 Jan 31 12:00 zeta.txt", "total 12"}},
        {"folder names", &Ftp::folderList, 2, 0, 0, {"Upper", ""}},
        {"array smaller than the listing", &Ftp::fileList, 2, 0, 3, {"link -> target", "zeta.txt"}},
        {"lower bound 1: element 0 does not exist", &Ftp::fileList, 3, 1, 3, {"alpha.txt", "link -> target", "my file.txt"}},
        {"lower bound -1", &Ftp::fileList, 3, -1, 3, {"", "link -> target", "zeta.txt"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // Set anew for each row, because this also deletes the command log; otherwise the exact
        // comparison below would see earlier sessions.
        peers::scenario(scenario);
        long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
        ASSERT_GT(h, 0);
        vbt::VbArray list(VT_BSTR, r.count, r.lower);
        EXPECT_EQ((ftp.*(r.call))(h, peers::scripted().c_str(), list.ref()), r.result);
        EXPECT_EQ(elements(list), r.elements);
        EXPECT_EQ(ftp.status(), "226 Listing sent");
        ftp.quit(h);
        // No PASS appears because USER is already answered with 230. The log is read after quit so
        // that it includes QUIT.
        EXPECT_EQ(peers::commands(), (Lines{"USER zuser", "FEAT", "PASV", "TYPE A", "LIST", "QUIT"}));
    }

    // An undimensioned array gets nothing written, but the entries are counted.
    peers::scenario(scenario);
    long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
    SAFEARRAY* none = nullptr;
    EXPECT_EQ(ftp.fileList(h, peers::scripted().c_str(), &none), 3);
    EXPECT_EQ(none, nullptr);
    ftp.quit(h);

    // An array of another type with 4-byte elements is counted into, never written:
    // its values are not strings to be freed and replaced.
    peers::scenario(scenario);
    h = ftp.connect(peers::scripted().c_str(), "zuser", "");
    ASSERT_GT(h, 0);
    vbt::VbArray longs(VT_I4, 3);
    // Nonzero values make any write visible, and would be taken for string pointers if the element
    // type were ignored.
    for (int k = 0; k < 3; ++k) longs.data<LONG>()[k] = 0x100 + k;
    EXPECT_EQ(ftp.fileList(h, peers::scripted().c_str(), longs.ref()), 3);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(longs.data<LONG>()[k], 0x100 + k) << k;
    ftp.quit(h);
}

// An endless data stream is cut at 1,000,000 lines or 64 MiB of text: nothing is
// written, the data connection is closed and its number freed, and the server's
// answer to the cut is read, so the next command gets its own reply.
TEST(FtpListings, EndlessListingIsCutAndTheSessionGoesOn) {
    Ftp ftp;
    struct Row {
        const char* bound;
        // Each line must reach its own limit first. The short one has 42 characters, so a million
        // of them stay near 44 MB, below 64 MiB. The long one has 333, so the text limit comes
        // after about 200,000 lines.
        std::string line;
    } rows[] = {
        {"line count", "-rw-r--r-- 1 u g 10 Jan 31 12:00 again.txt"},
        {"text size", "-rw-r--r-- 1 u g 10 Jan 31 12:00 " + std::string(300, 'n')},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.bound);
        peers::scenario(R"({"replies": {"USER zuser": ["230 Welcome"], "PWD": ["257 \"/after\""]},)"
                        R"( "stream": {"LIST": ")" + r.line + R"(\r\n"},)"
                        R"( "after": {"LIST": ["426 Connection closed; transfer aborted"]}})");
        long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
        ASSERT_GT(h, 0) << ftp.status();
        // Counted after connecting, so the control connection is included and only a data
        // connection left open would change the number.
        const int open = peers::openNumbers();
        vbt::VbArray list(VT_BSTR, 2);
        list.data<BSTR>()[0] = vbt::ansi("keep");
        EXPECT_EQ(ftp.fileList(h, peers::scripted().c_str(), list.ref()), -1);
        // Code 0 marks a message from the library itself; the server's 426 is read but not shown.
        EXPECT_EQ(ftp.status(), "0 Listing too long");
        EXPECT_EQ(elements(list), (Lines{"keep", ""}));
        EXPECT_EQ(peers::openNumbers(), open);
        // If the 426 were still unread, PWD would take it as its own reply and the path would not
        // come back.
        EXPECT_EQ(ftp.curDir(h), "/after");
        ftp.quit(h);
        EXPECT_EQ(peers::commands(), (Lines{"USER zuser", "FEAT", "PASV", "TYPE A", "LIST", "PWD", "QUIT"}));
    }
}

TEST(FtpListings, ParseName) {
    Ftp ftp;
    // The name starts after eight fields separated by blanks, and runs of blanks inside it shrink
    // to one. A line with fewer fields gives "", except "..", which is returned without its
    // surrounding blanks.
    struct Row {
        const char* line;
        const char* name;
    } rows[] = {
        {"-rw-r--r--   1 ftp ftp   1024 Jan 31 12:00 my   file.txt", "my file.txt"},
        {"total 12", ""},
        {"..", ".."},
        {"  ..  ", ".."},
        {"lrwxrwxrwx 1 u g 7 Jan 31 12:00 link -> target", "link -> target"},
        {"", ""},
    };
    for (const auto& r : rows) EXPECT_EQ(ftp.parseName(r.line), r.name) << r.line;
    EXPECT_EQ(ftp.parseName(nullptr), "");
}
