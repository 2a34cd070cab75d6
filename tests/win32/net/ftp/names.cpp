// Names in other scripts on servers that name files in UTF-8 (UTF8 in FEAT):
// what goes over the wire, what the caller gets back in its code page, and
// what a code page cannot hold. The same tests run under every code page the
// suite runs in; each name's place in them is tabled below.
#include <algorithm>
#include <optional>

#include "codepage.hpp"
#include "peers.hpp"

using Lines = std::vector<std::string>;

namespace {

// A name as the server stores it (UTF-8), and the code pages besides 65001
// that hold it.
struct Name {
    const char* utf8;
    std::vector<unsigned> pages;
};

// 表 and ソ end in the byte "\" under 932 (0x95 0x5C, 0x83 0x5C).
const Name kJapanese{"表ソ", {932, 936, 949}};
const Name kRussian{"Отчёт", {932, 936, 949, 1251}};
const Name kLatin{"Café Zürich", {936, 1252}};
const Name kMixed{"表 Отчёт Café", {936}};
const Name kNames[] = {kJapanese, kRussian, kLatin, kMixed};

std::wstring wideOf(const std::string& utf8) {
    int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(n, L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    return w;
}

// Whether the code page in force holds the name; nothing for a code page
// these tests have no table for.
std::optional<bool> held(const Name& n) {
    const unsigned cp = GetACP();
    if (cp == CP_UTF8) return true;
    const unsigned known[] = {932, 936, 949, 1251, 1252};
    if (std::find(std::begin(known), std::end(known), cp) == std::end(known)) return std::nullopt;
    return std::find(n.pages.begin(), n.pages.end(), cp) != n.pages.end();
}

// The name as a VB String hands it over: in the code page's bytes.
std::string ansiOf(const std::string& utf8) {
    std::string a = cpt::bytes(wideOf(utf8));
    EXPECT_FALSE(a.empty()) << "the table says code page " << GetACP() << " holds " << utf8;
    return a;
}

// A JSON string body for the scripted server: the text as it stands, with
// quotes, CR and LF escaped (a backslash stays, for escapes of the test's own).
std::string json(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '"') out += "\\\"";
        else if (c == '\r') out += "\\r";
        else if (c == '\n') out += "\\n";
        else out += c;
    }
    return out;
}

const char* kFeatUtf8 = R"("FEAT": ["211-Features:", " MDTM", " UTF8", " SIZE", "211 End"])";

std::string fileLine(const std::string& name) { return "-rw-r--r--   1 u g   10 Jan 31 12:00 " + name; }
std::string folderLine(const std::string& name) { return "drwxr-xr-x   2 u g 4096 Jan 31 12:00 " + name; }

Lines sorted(Lines l) {
    std::sort(l.begin(), l.end());
    return l;
}

std::string leftOut(long n) {
    if (n == 0) return "";
    return " (" + std::to_string(n) + (n == 1 ? " name" : " names") + " left out: not in code page " +
           std::to_string(GetACP()) + ")";
}

}  // namespace

// Every command's names go out in UTF-8, and replies and the PWD path come back
// in the code page, whether the server accepts OPTS UTF8 ON or, as pyftpdlib
// does, refuses it.
TEST(FtpNames, Utf8ServerTakesAndGivesUtf8) {
    const std::string dir = peers::localDir("names-scripted");
    peers::writeFile(dir + "\\a.txt", "names");
    for (const char* opts : {"200 Always in UTF8 mode.", "501 Invalid argument."}) {
        for (const Name& n : kNames) {
            SCOPED_TRACE(std::string(n.utf8) + ", OPTS answered " + opts);
            auto h0 = held(n);
            if (!h0) GTEST_SKIP() << "no table for code page " << GetACP();
            if (!*h0) continue;
            const std::string u = n.utf8, a = ansiOf(u);
            peers::scenario(R"({"utf8": true, "replies": {"USER zuser": ["230 Welcome, )" + json(u) + R"("], )" +
                            std::string(kFeatUtf8) + R"(, "OPTS UTF8 ON": [")" + opts + R"("], "MKD": ["257 \")" + json(u) +
                            R"(\" created"], "DELE": ["250 Gone: )" + json(u) +
                            R"("], "RNFR": ["350 Go on"], "RNTO": ["250 Renamed"], "PWD": ["257 \"/)" + json(u) + "/" +
                            json(u) + R"(\" is the current directory"], "SIZE": ["213 5"]}, "data": {"RETR": "names"}})");
            Ftp ftp;
            long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
            ASSERT_GT(h, 0) << ftp.status();
            EXPECT_EQ(ftp.status(), "230 Welcome, " + a);  // FEAT and OPTS leave the login's reply
            EXPECT_EQ(ftp.changeDir(h, a.c_str()), 1);
            EXPECT_EQ(ftp.makeDir(h, a.c_str()), 1);
            EXPECT_EQ(ftp.statusMsg(), "\"" + a + "\" created");
            EXPECT_EQ(ftp.fileDelete(h, (a + ".txt").c_str()), 1);
            EXPECT_EQ(ftp.statusMsg(), "Gone: " + a);
            EXPECT_EQ(ftp.fileRename(h, a.c_str(), (a + "2").c_str()), 1);
            EXPECT_EQ(ftp.curDir(h), "/" + a + "/" + a);
            EXPECT_EQ(ftp.upload(h, 0, peers::scripted().c_str(), ("/" + a + "/" + a + ".txt").c_str(),
                                 (dir + "\\a.txt").c_str(), 2),
                      1)
                << ftp.status();
            EXPECT_EQ(ftp.download(h, 0, peers::scripted().c_str(), (a + ".txt").c_str(), (dir + "\\b.txt").c_str(), 2),
                      1)
                << ftp.status();
            EXPECT_EQ(peers::readFile(dir + "\\b.txt"), "names");
            ftp.quit(h);
            EXPECT_EQ(peers::commands(),
                      (Lines{"USER zuser", "FEAT", "OPTS UTF8 ON", "CWD " + u, "MKD " + u, "DELE " + u + ".txt",
                             "RNFR " + u, "RNTO " + u + "2", "PWD", "CWD /", "CWD " + u, "TYPE I", "PASV",
                             "STOR " + u + ".txt", "PASV", "TYPE I", "SIZE " + u + ".txt", "RETR " + u + ".txt",
                             "QUIT"}));
        }
    }
}

// What the code page cannot hold is never handed over as another name: a PWD
// path gives "", a reply's text shows "?" in its place. Bytes that are no
// UTF-8 are no name under any code page.
TEST(FtpNames, WhatTheCodePageCannotHold) {
    if (!held(kLatin)) GTEST_SKIP() << "no table for code page " << GetACP();
    Lines texts{"bad\xFF"};
    for (const Name& n : kNames)
        if (!*held(n)) texts.push_back(n.utf8);
    for (const std::string& u : texts) {
        SCOPED_TRACE(u);
        peers::scenario(R"({"utf8": true, "replies": {"USER zuser": ["230 Welcome"], )" + std::string(kFeatUtf8) +
                        R"(, "PWD": ["257 \"/pub/)" + json(u) + R"(\" is the current directory"], "MKD": ["550 )" +
                        json(u) + R"(: exists"]}})");
        Ftp ftp;
        long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
        ASSERT_GT(h, 0) << ftp.status();
        EXPECT_EQ(ftp.curDir(h), "");
        EXPECT_EQ(ftp.statusCode(), 257);
        EXPECT_EQ(ftp.makeDir(h, "x"), 0);
        const std::string msg = ftp.statusMsg();
        const std::string tail = ": exists";
        EXPECT_TRUE(msg.size() > tail.size() && msg.compare(msg.size() - tail.size(), tail.size(), tail) == 0) << msg;
        if (u != texts[0]) {
            EXPECT_NE(msg.find('?'), std::string::npos) << msg;
        }
        ftp.quit(h);
    }
}

// A listing from a UTF-8 server comes in the code page; lines it cannot hold
// (or that are no UTF-8) are left out of each list and counted in the last
// reply's text, each list counting only the entries it would have shown.
TEST(FtpNames, ListingsLeaveOutWhatTheCodePageCannotHold) {
    if (!held(kLatin)) GTEST_SKIP() << "no table for code page " << GetACP();
    std::string data;
    Lines files{"plain.txt"}, folders, fileLines{fileLine("plain.txt"), "total 12"}, folderLines;
    long filesOut = 1, foldersOut = 0;  // the line that is no UTF-8
    for (const Name& n : kNames) {
        const std::string u = n.utf8;
        data += fileLine(u + ".txt") + "\r\n" + folderLine(u) + "\r\n";
        if (*held(n)) {
            const std::string a = ansiOf(u);
            files.push_back(a + ".txt");
            fileLines.push_back(fileLine(a + ".txt"));
            folders.push_back(a);
            folderLines.push_back(folderLine(a));
        } else {
            ++filesOut;
            ++foldersOut;
        }
    }
    data += "total 12\r\n" + fileLine("plain.txt") + "\r\n" + fileLine("bad\\udcff.txt") + "\r\n";
    peers::scenario(R"({"utf8": true, "replies": {"USER zuser": ["230 Welcome"], )" + std::string(kFeatUtf8) +
                    R"(}, "data": {"LIST": ")" + json(data) + R"("}, "after": {"LIST": ["226 Listing sent"]}})");
    struct Row {
        const char* name;
        P<Ftp::ListFn> Ftp::*call;
        const Lines& entries;
        long out;
    } rows[] = {
        {"file names", &Ftp::fileList, files, filesOut},
        {"file lines", &Ftp::fileListEx, fileLines, filesOut},
        {"folder names", &Ftp::folderList, folders, foldersOut},
        {"folder lines", &Ftp::folderListEx, folderLines, foldersOut},
    };
    Ftp ftp;
    long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
    ASSERT_GT(h, 0) << ftp.status();
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        vbt::VbArray list(VT_BSTR, 10);
        EXPECT_EQ((ftp.*r.call)(h, peers::scripted().c_str(), list.ref()), static_cast<long>(r.entries.size()) - 1);
        Lines got = elements(list);
        got.resize(r.entries.size());
        EXPECT_EQ(sorted(got), sorted(r.entries));
        EXPECT_EQ(ftp.status(), "226 Listing sent" + leftOut(r.out));
    }
    ftp.quit(h);
}

// A server that does not list UTF8 (or refuses FEAT) gets the caller's bytes
// as they are, and its bytes come back as they are, whatever the code page.
TEST(FtpNames, OtherServersGetTodaysBytes) {
    const char* feats[] = {
        "",  // FEAT unknown: "500 Unknown command"
        R"(, "FEAT": ["211-Features:", " MDTM", " SIZE", "211 End"])",
        R"(, "FEAT": ["211 No features"])",
    };
    const std::string bytes = "caf\xE9 \x95\x5C";  // sent and received unchanged
    for (const char* feat : feats) {
        SCOPED_TRACE(feat);
        // latin-1 mode: each of these characters is one byte on the wire.
        peers::scenario(std::string(R"({"replies": {"USER zuser": ["230 Welcome"])") + feat +
                        R"(, "PWD": ["257 \"/caf\u00e9 \u0095\\\" is here"]}, "data": {"LIST": ")" +
                        json(fileLine("caf\\u00e9 \\u0095\\\\.txt")) + R"("}})");
        Ftp ftp;
        long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
        ASSERT_GT(h, 0) << ftp.status();
        EXPECT_EQ(ftp.changeDir(h, bytes.c_str()), 1);
        EXPECT_EQ(ftp.curDir(h), "/" + bytes);
        vbt::VbArray list(VT_BSTR, 2);
        EXPECT_EQ(ftp.fileList(h, peers::scripted().c_str(), list.ref()), 0);
        EXPECT_EQ(elements(list)[0], bytes + ".txt");
        EXPECT_EQ(ftp.status(), "226 Transfer complete");
        ftp.quit(h);
        EXPECT_EQ(peers::commands(), (Lines{"USER zuser", "FEAT", "CWD " + bytes, "PWD", "PASV", "TYPE A", "LIST", "QUIT"}));
    }
}

namespace {

std::wstring wideAscii(const std::string& ascii) { return std::wstring(ascii.begin(), ascii.end()); }

bool isFolderW(const std::wstring& path) {
    DWORD a = GetFileAttributesW(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> readFileW(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (f == INVALID_HANDLE_VALUE) return std::nullopt;
    std::string out(1 << 16, '\0');
    DWORD got = 0;
    ReadFile(f, out.data(), static_cast<DWORD>(out.size()), &got, nullptr);
    CloseHandle(f);
    out.resize(got);
    return out;
}

void makeFileW(const std::wstring& path) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE) << "error " << GetLastError();
    CloseHandle(f);
}

// One real server, and every name the code page holds: a folder made, entered
// and removed, a file up, listed, down, renamed and deleted; on the server's
// disk each name is the one in UTF-8 the server shows. Files whose names the
// code page cannot hold, made on the server's disk, are left out of the list
// and counted. `disk`: the local path of the server's `base` folder.
void roundTrip(const std::string& host, const char* user, const std::string& base, const std::string& disk) {
    Ftp ftp;
    long h = ftp.connect(host.c_str(), user, user ? "zpass" : "");
    ASSERT_GT(h, 0) << ftp.status();
    ftp.makeDir(h, base.c_str());  // there already after an earlier run
    ASSERT_EQ(ftp.changeDir(h, base.c_str()), 1) << ftp.status();
    const std::wstring diskW = wideAscii(disk);
    const std::string local = peers::localDir("names-real");
    const std::string content = "contents of a file with a name in another script";
    peers::writeFile(local + "\\src.bin", content);
    for (const Name& n : kNames) {
        SCOPED_TRACE(n.utf8);
        if (!*held(n)) continue;
        const std::string a = ansiOf(n.utf8);
        const std::wstring w = wideOf(n.utf8);
        ASSERT_EQ(ftp.changeDir(h, base.c_str()), 1);
        ASSERT_EQ(ftp.makeDir(h, a.c_str()), 1) << ftp.status();
        EXPECT_TRUE(isFolderW(diskW + L"\\" + w));
        ASSERT_EQ(ftp.changeDir(h, a.c_str()), 1) << ftp.status();
        EXPECT_EQ(ftp.curDir(h), base + "/" + a);
        ASSERT_EQ(ftp.upload(h, 0, host.c_str(), (a + ".txt").c_str(), (local + "\\src.bin").c_str(), 2), 1)
            << ftp.status();
        EXPECT_EQ(readFileW(diskW + L"\\" + w + L"\\" + w + L".txt"), content);
        vbt::VbArray list(VT_BSTR, 4);
        EXPECT_EQ(ftp.fileList(h, host.c_str(), list.ref()), 0);
        EXPECT_EQ(elements(list)[0], a + ".txt");
        EXPECT_EQ(ftp.statusCode(), 226);
        DeleteFileA((local + "\\dst.bin").c_str());
        ASSERT_EQ(ftp.download(h, 0, host.c_str(), (a + ".txt").c_str(), (local + "\\dst.bin").c_str(), 2), 1)
            << ftp.status();
        EXPECT_EQ(peers::readFile(local + "\\dst.bin"), content);
        ASSERT_EQ(ftp.fileRename(h, (a + ".txt").c_str(), (a + "2.txt").c_str()), 1) << ftp.status();
        EXPECT_TRUE(readFileW(diskW + L"\\" + w + L"\\" + w + L"2.txt").has_value());
        EXPECT_EQ(ftp.fileDelete(h, (a + "2.txt").c_str()), 1) << ftp.status();
        ASSERT_EQ(ftp.changeDir(h, base.c_str()), 1);
        EXPECT_EQ(ftp.removeDir(h, a.c_str()), 1) << ftp.status();
        EXPECT_FALSE(isFolderW(diskW + L"\\" + w));
    }
    long out = 0;
    for (const Name& n : kNames) {
        if (*held(n)) continue;
        makeFileW(diskW + L"\\" + wideOf(n.utf8) + L".txt");
        ++out;
    }
    makeFileW(diskW + L"\\plain.txt");
    ASSERT_EQ(ftp.changeDir(h, base.c_str()), 1);
    vbt::VbArray list(VT_BSTR, 4);
    EXPECT_EQ(ftp.fileList(h, host.c_str(), list.ref()), 0);
    EXPECT_EQ(elements(list)[0], "plain.txt");
    const std::string status = ftp.status(), note = leftOut(out);
    EXPECT_EQ(status.substr(0, 4), "226 ");
    EXPECT_TRUE(status.size() >= note.size() && status.compare(status.size() - note.size(), note.size(), note) == 0)
        << status;
    ftp.quit(h);
}

std::string codePageFolder() { return "names-" + std::to_string(GetACP()); }

}  // namespace

// Wine stores names in other scripts only under a UTF-8 Unix locale, as every
// code-page run has; an ordinary run under plain "C" leaves these to them.
#define SKIP_UNLESS_NAMES_ON_DISK()                                                       \
    if (!held(kLatin)) GTEST_SKIP() << "no table for code page " << GetACP();             \
    if (!cpt::unixHoldsNames()) GTEST_SKIP() << "Wine cannot store names in other scripts here"

TEST(FtpNames, PyftpdlibRoundTrip) {
    SKIP_UNLESS_NAMES_ON_DISK();
    roundTrip(peers::real(), "zuser", "/" + codePageFolder(), peers::root(codePageFolder()));
}

TEST(FtpNames, VsftpdRoundTrip) {
    SKIP_UNLESS_NAMES_ON_DISK();
    if (!peers::exists(peers::path("vsftpd.port")))
        GTEST_SKIP() << "vsftpd did not start (it needs root, the ftp user and the vsftpd package)";
    roundTrip(peers::host("vsftpd"), nullptr, "/pub/" + codePageFolder(),
              peers::path("vsroot") + "\\pub\\" + codePageFolder());
}
