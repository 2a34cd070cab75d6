// How data connections end, against the scripted server: over TLS only a close
// notify ends the data; a connection that closes without one, resets, stops in
// the middle of a record, brings a record that fails to decrypt, plain bytes or
// a fatal alert cuts the download or the listing short, and it fails. Over plain
// FTP the connection's end stays the end of the data, but a reset fails.
#include <algorithm>

#include "tlspeers.hpp"

using Lines = std::vector<std::string>;
using tlspeers::scenario;

namespace {

// Printable bytes (the scenario is JSON), no line ends.
std::string fileText(size_t size) {
    std::string s(size, 'a');
    for (size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    return s;
}

std::string listingLine(int n) {
    char name[64];
    wsprintfA(name, "name-%05d-xxxxxxxxx.txt", n);
    return std::string("-rw-r--r-- 1 u g 5 Jan 31 12:00 ") + name + "\r\n";
}

std::string listingText(int lines) {
    std::string s;
    for (int i = 1; i <= lines; ++i) s += listingLine(i);
    return s;
}

// Text as a JSON string's inside.
std::string json(const std::string& text) {
    std::string out;
    for (char c : text) out += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
    return out;
}

struct Ending {
    const char* end;  // the scripted server's data_end
    bool own;         // needs the server's own records (an alert of its choosing)
};

// Every way a TLS data connection can stop short of its close notify.
const Ending kCuts[] = {
    {"fin", false},   {"reset", false},      {"half", false},
    {"bad_tag", false}, {"plain", false},    {"fatal_alert", true},
    // A session that a fatal alert ended decrypts nothing more, even if the server sends on.
    {"fatal_alert_then_data", true},
};

std::string scenarioWith(const std::string& more, bool own) {
    return std::string("{") + (own ? R"("own_records": true, )" : "") + more + "}";
}

std::string tlsHost() { return tlspeers::explicitHost("scripted"); }
std::string plainHost() { return "localhost:" + tlspeers::port("scripted"); }

}  // namespace

TEST(FtpsEndings, CutDownloadsFailAndKeepTheLocalFile) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-endings");
    const std::string local = dir + "\\cut.txt";
    const std::string text = fileText(200000);
    for (const auto& e : kCuts) {
        for (bool sized : {false, true}) {
            for (long mode : {2L, 1L}) {
                SCOPED_TRACE(std::string(e.end) + (sized ? ", SIZE known" : ", size unknown") + ", mode " +
                             std::to_string(mode));
                scenario(scenarioWith(std::string(R"("replies": {"SIZE cut.txt": [")") +
                                          (sized ? "213 200000" : "550 No size") + R"("]}, "data": {"RETR": ")" +
                                          text + R"("}, "data_cut": 81920, "data_end": ")" + e.end +
                                          R"(", "after": {"RETR": ["226 Transfer complete"]})",
                                      e.own));
                peers::writeFile(local, "previous");
                long h = ftp.connect(tlsHost().c_str(), "zuser", "zpass");
                ASSERT_GT(h, 0) << ftp.status();
                DWORD start = GetTickCount();
                EXPECT_EQ(ftp.download(h, 0, "localhost", "cut.txt", local.c_str(), mode), 0);
                EXPECT_EQ(ftp.status(), "0 Transfer incomplete");
                EXPECT_EQ(peers::readFile(local), "previous");
                // The server's 226 was read: the next exchange is in step, at once.
                EXPECT_EQ(ftp.curDir(h), "/");
                EXPECT_LT(GetTickCount() - start, 10000u);
                ftp.quit(h);
                EXPECT_EQ(ftp.statusCode(), 221);
            }
        }
    }
}

// The whole file arrives, the 226 follows, but the session never ended with a
// close notify: nothing tells this from a cut, so it fails too. The same file
// ended properly is a download.
TEST(FtpsEndings, OnlyACloseNotifyEndsAWholeFile) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-endings");
    const std::string local = dir + "\\whole.txt";
    const std::string text = fileText(30000);
    for (bool sized : {false, true}) {
        for (const char* end : {"fin", "close_notify"}) {
            SCOPED_TRACE(std::string(end) + (sized ? ", SIZE known" : ", size unknown"));
            scenario(std::string(R"({"replies": {"SIZE whole.txt": [")") + (sized ? "213 30000" : "550 No size") +
                     R"("]}, "data": {"RETR": ")" + text + R"("}, "data_end": ")" + end +
                     R"(", "after": {"RETR": ["226 Transfer complete"]}})");
            peers::writeFile(local, "previous");
            long h = ftp.connect(tlsHost().c_str(), "zuser", "zpass");
            ASSERT_GT(h, 0) << ftp.status();
            const bool clean = std::string(end) == "close_notify";
            EXPECT_EQ(ftp.download(h, 0, "localhost", "whole.txt", local.c_str(), 2), clean ? 1 : 0);
            EXPECT_EQ(ftp.status(), clean ? "226 Transfer complete" : "0 Transfer incomplete");
            EXPECT_EQ(peers::readFile(local) == text, clean);
            ftp.quit(h);
        }
    }
}

TEST(FtpsEndings, CutListingsFailAndLeaveTheArray) {
    Ftp ftp;
    const std::string text = listingText(3000);
    const size_t cut = 880 * listingLine(1).size() + 40;  // 880 lines and part of line 881
    for (const auto& e : kCuts) {
        SCOPED_TRACE(e.end);
        scenario(scenarioWith(std::string(R"("data": {"LIST": ")") + json(text) + R"("}, "data_cut": )" +
                                  std::to_string(cut) + R"(, "data_end": ")" + e.end + R"(")",
                              e.own));
        long h = ftp.connect(tlsHost().c_str(), "zuser", "zpass");
        ASSERT_GT(h, 0) << ftp.status();
        vbt::VbArray files(VT_BSTR, 4000);
        EXPECT_EQ(ftp.fileList(h, "localhost", files.ref()), -1);
        EXPECT_EQ(ftp.status(), "0 Listing incomplete");
        Lines got = elements(files);
        EXPECT_EQ(std::count(got.begin(), got.end(), std::string()), 4000);
        EXPECT_EQ(ftp.curDir(h), "/");
        ftp.quit(h);
    }
}

// A close notify inside a line ends the listing, but the cut line is no entry.
TEST(FtpsEndings, CloseNotifyInsideALineDropsThatLine) {
    Ftp ftp;
    const std::string text = listingText(3000);
    const size_t cut = 880 * listingLine(1).size() + 40;
    scenario(std::string(R"({"data": {"LIST": ")") + json(text.substr(0, cut)) + R"("}})");
    long h = ftp.connect(tlsHost().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    vbt::VbArray files(VT_BSTR, 4000);
    EXPECT_EQ(ftp.fileList(h, "localhost", files.ref()), 879);
    EXPECT_EQ(ftp.status(), "226 Listing sent");
    Lines got = elements(files);
    EXPECT_EQ(got[879], "name-00880-xxxxxxxxx.txt");
    EXPECT_EQ(got[880], "");
    ftp.quit(h);
}

// Plain FTP: the connection's end is the end of the data (the size unknown, the
// server's 226 is believed). (A reset fails there too where the system reports
// it; Wine reports a reset of a plain connection as its close.)
TEST(FtpsEndings, PlainFtpEndsAtTheClose) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-endings");
    const std::string local = dir + "\\plain.txt";
    const std::string text = fileText(200000);
    const std::string listing = listingText(3000);
    const size_t listCut = 880 * listingLine(1).size();
    scenario(std::string(R"({"replies": {"SIZE plain.txt": ["550 No size"]}, "data": {"RETR": ")") + text +
             R"(", "LIST": ")" + json(listing.substr(0, listCut)) + R"("}, "data_cut": 81920, "data_end": "fin",)"
             R"( "after": {"RETR": ["226 Transfer complete"], "LIST": ["226 Listing sent"]}})");
    long h = ftp.connect(plainHost().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    for (long mode : {2L, 1L}) {
        peers::writeFile(local, "previous");
        EXPECT_EQ(ftp.download(h, 0, "localhost", "plain.txt", local.c_str(), mode), 1);
        EXPECT_EQ(ftp.status(), "226 Transfer complete");
        EXPECT_TRUE(peers::readFile(local) == text.substr(0, 81920));
    }
    vbt::VbArray files(VT_BSTR, 4000);
    EXPECT_EQ(ftp.fileList(h, "localhost", files.ref()), 879);
    EXPECT_EQ(ftp.status(), "226 Listing sent");
    EXPECT_EQ(ftp.curDir(h), "/");
    ftp.quit(h);
}
