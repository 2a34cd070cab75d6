// The TLS layer against the scripted TLS server: certificate checks, what goes
// out before the handshake, peers that misbehave around it, and how sessions end.
#include "tlspeers.hpp"

using Lines = std::vector<std::string>;
using tlspeers::scenario;

namespace {

Lines commands() {
    Lines out;
    std::istringstream in(tlspeers::log("commands.txt"));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

std::string scripted(bool implicit = false) {
    return implicit ? tlspeers::implicitHost("scripted") : tlspeers::explicitHost("scripted");
}

}  // namespace

TEST(FtpsCertificates, WindowsJudgesTheServersCertificate) {
    struct Row {
        const char* cert;
        const char* status;  // of a refused connect; "" when it logs in
    } rows[] = {
        {"good", ""},
        {"untrusted", "0 Certificate not trusted"},
        {"wrongname", "0 Certificate name mismatch"},
        {"expired", "0 Certificate expired"},
        // Chains Windows passes, too weak all the same; a root's own SHA-1 signature is no weakness.
        {"weak-md5", "0 Certificate too weak"},
        {"weak-sha1", "0 Certificate too weak"},
        {"weak-rsa1024", "0 Certificate too weak"},
        {"weak-inter-md5", "0 Certificate too weak"},
        {"weak-inter-sha1", "0 Certificate too weak"},
        {"weak-inter-rsa1024", "0 Certificate too weak"},
        {"sha1root", ""},
    };
    Ftp ftp;
    for (bool implicit : {false, true}) {
        for (const auto& r : rows) {
            SCOPED_TRACE(std::string(r.cert) + (implicit ? ", implicit" : ", explicit"));
            scenario(std::string(R"({"cert": ")") + r.cert + R"(", "implicit": )" + (implicit ? "true" : "false") + "}");
            long h = ftp.connect(scripted(implicit).c_str(), "zuser", "zpass");
            if (*r.status == 0) {
                EXPECT_GT(h, 0) << ftp.status();
                EXPECT_EQ(ftp.status(), "230 Logged in");
                ftp.quit(h);
                continue;
            }
            EXPECT_EQ(h, -1);
            EXPECT_EQ(ftp.status(), r.status);
            // Refused before the login: the server saw no user and no password.
            EXPECT_EQ(commands(), implicit ? Lines{} : Lines{"AUTH TLS"});
        }
    }
}

TEST(FtpsControl, NothingButAuthTlsInTheClear) {
    Ftp ftp;
    scenario("{}");
    long h = ftp.connect(scripted().c_str(), "zuser", "s3cret-Pa55");
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.status(), "230 Logged in");
    EXPECT_EQ(ftp.curDir(h), "/");
    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
    EXPECT_EQ(tlspeers::ending(), "close_notify");
    EXPECT_EQ(tlspeers::log("plain.bin"), "AUTH TLS\r\n");
    const std::string wire = tlspeers::log("wire.bin");
    EXPECT_EQ(wire.find("s3cret"), std::string::npos);
    EXPECT_EQ(wire.find("USER"), std::string::npos);
    EXPECT_EQ(commands(), (Lines{"AUTH TLS", "USER zuser", "PASS s3cret-Pa55", "PBSZ 0", "PROT P", "FEAT", "PWD", "QUIT"}));
}

TEST(FtpsControl, RefusalsEndTheConnect) {
    struct Row {
        const char* name;
        const char* replies;
        const char* status;
        Lines received;
    } rows[] = {
        // Nothing follows a refused AUTH TLS: above all not the password.
        {"AUTH TLS refused", R"("AUTH TLS": ["504 Security mechanism not understood"])",
         "504 Security mechanism not understood", {"AUTH TLS"}},
        {"AUTH TLS answered 334", R"("AUTH TLS": ["334 ADAT needed"])", "334 ADAT needed", {"AUTH TLS"}},
        // Without protected data connections no listing or file could be private.
        {"PROT P refused", R"("PROT P": ["536 Requested PROT level not supported"])",
         "536 Requested PROT level not supported", {"AUTH TLS", "USER zuser", "PASS zpass", "PBSZ 0", "PROT P"}},
        {"login refused", R"("PASS zpass": ["530 Login incorrect."])", "530 Login incorrect.",
         {"AUTH TLS", "USER zuser", "PASS zpass"}},
    };
    Ftp ftp;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        scenario(std::string(R"({"replies": {)") + r.replies + "}}");
        EXPECT_EQ(ftp.connect(scripted().c_str(), "zuser", "zpass"), -1);
        EXPECT_EQ(ftp.status(), r.status);
        tlspeers::ending();  // the server has read all there was
        EXPECT_EQ(commands(), r.received);
    }
}

TEST(FtpsControl, BrokenHandshakesFailAtOnce) {
    struct Row {
        const char* afterAuth;
        const char* what;
    } rows[] = {
        {"garbage", "a text line instead of the server's hello"},
        {"cut", "the connection closed after the client's hello"},
        {"too_long", "a record longer than any TLS peer may send"},
    };
    Ftp ftp;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.what);
        scenario(std::string(R"({"after_auth": ")") + r.afterAuth + R"("})");
        DWORD start = GetTickCount();
        EXPECT_EQ(ftp.connect(scripted().c_str(), "zuser", "zpass"), -1);
        EXPECT_LT(GetTickCount() - start, 10000u);
        EXPECT_EQ(ftp.status(), "0 TLS handshake failed");
        EXPECT_EQ(commands(), Lines{"AUTH TLS"});
    }
}

TEST(FtpsControl, ServerOlderThanTls12IsRefused) {
    Ftp ftp;
    scenario(R"({"tls_max": "1.1"})");
    EXPECT_EQ(ftp.connect(scripted().c_str(), "zuser", "zpass"), -1);
    EXPECT_EQ(ftp.status(), "0 TLS handshake failed");
    EXPECT_EQ(commands(), Lines{"AUTH TLS"});
}

TEST(FtpsControl, CloseTcpEndsTheSessionToo) {
    Ftp ftp;
    auto closeTcp = vbt::fn<void(long)>("ZLCLOSETCP");
    scenario("{}");
    long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    closeTcp(h);
    EXPECT_EQ(tlspeers::ending(), "close_notify");
    EXPECT_EQ(commands().back(), "FEAT");
    EXPECT_EQ(ftp.curDir(h), "");  // the handle is closed
}

TEST(FtpsData, CloseNotifyEndsAListing) {
    Ftp ftp;
    // Two lines and the start of a third, then the session's end mid-stream;
    // bytes after it are no TLS, and the server keeps the socket open a while.
    scenario(R"({"data": {"LIST": "-rw-r--r-- 1 u g 5 Jan 31 12:00 one.txt\r\n-rw-r--r-- 1 u g 5 Jan 31 12:00 two.txt\r\n-rw-r--r-- 1 u g 5 Jan 31"},)"
             R"( "list_close_notify": true})");
    long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    vbt::VbArray files(VT_BSTR, 5);
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.fileList(h, "localhost", files.ref()), 1);
    EXPECT_LT(GetTickCount() - start, 4000u);
    EXPECT_EQ(ftp.status(), "226 Listing sent");
    // The control connection is still in step, at once.
    EXPECT_EQ(ftp.curDir(h), "/");
    EXPECT_LT(GetTickCount() - start, 4000u);
    Lines got = elements(files);
    EXPECT_EQ(Lines(got.begin(), got.begin() + 3), (Lines{"one.txt", "two.txt", ""}));
    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
}

TEST(FtpsData, BrokenDataHandshakeKeepsTheLocalFile) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-data");
    const std::string local = dir + "\\d.txt";
    peers::writeFile(local, "previous");
    scenario(R"({"data_garbage": true, "data": {"RETR": "new"}})");
    long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.download(h, 0, "localhost", "d.txt", local.c_str(), 2), 0);
    EXPECT_EQ(ftp.status(), "0 TLS handshake failed");
    EXPECT_EQ(peers::readFile(local), "previous");
    // The server's reply to the failed transfer was read: the next one is in step, at once.
    EXPECT_EQ(ftp.curDir(h), "/");
    EXPECT_LT(GetTickCount() - start, 4000u);
    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
}

TEST(FtpsData, DataConnectionCertificateIsJudgedToo) {
    struct Row {
        const char* cert;
        const char* status;
    } rows[] = {
        {"wrongname", "0 Certificate name mismatch"},
        {"untrusted", "0 Certificate not trusted"},
        {"weak-inter-sha1", "0 Certificate too weak"},
    };
    Ftp ftp;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.cert);
        scenario(std::string(R"({"data_cert": ")") + r.cert +
                 R"(", "data": {"LIST": "-rw-r--r-- 1 u g 5 Jan 31 12:00 one.txt\r\n"}})");
        long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
        ASSERT_GT(h, 0) << ftp.status();
        vbt::VbArray files(VT_BSTR, 2);
        EXPECT_EQ(ftp.fileList(h, "localhost", files.ref()), -1);
        EXPECT_EQ(ftp.status(), r.status);
        EXPECT_EQ(elements(files)[0], "");
        ftp.quit(h);
    }
}

TEST(FtpsSystemClient, RefusesTlsHosts) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-wininet");
    peers::writeFile(dir + "\\a.txt", "never sent");
    short binary = 2;
    for (const std::string& host : {scripted(false), scripted(true), "FTPES://localhost:" + tlspeers::port("scripted")}) {
        SCOPED_TRACE(host);
        scenario("{}");
        EXPECT_EQ(ftp.fileUpload(host.c_str(), "zuser", "zpass", (dir + "\\a.txt").c_str(), "a.txt", &binary), 1);
        Sleep(200);
        EXPECT_FALSE(peers::exists(tlspeers::path("wire.bin")));  // no connection at all
    }
}

// The waits: a TLS peer that stalls mid-record, or trickles, fails like a
// silent one, after one wait of the connection (58.6 s), however far it got.
// Own CTest entries.
namespace {

void expectOneWait(DWORD start) {
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 50000u);
    EXPECT_LT(took, 75000u);
}

}  // namespace

TEST(Stall, DISABLED_InTheHandshake) {
    Ftp ftp;
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.connect(tlspeers::explicitHost("stall").c_str(), "zuser", "zpass"), -1);
    expectOneWait(start);
    EXPECT_EQ(ftp.status(), "0 TLS handshake failed");
}

TEST(Stall, DISABLED_InAReply) {
    Ftp ftp;
    long h = ftp.connect(tlspeers::explicitHost("stall-reply").c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.curDir(h), "");
    expectOneWait(start);
    EXPECT_EQ(ftp.status(), "0 ");
    vbt::fn<void(long)>("ZLCLOSETCP")(h);  // no QUIT: its reply would take another wait
}

// A data connection that goes silent mid-download is no end of the data,
// whatever the server says afterwards.
TEST(Stall, DISABLED_InADownload) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-stall");
    const std::string local = dir + "\\s.bin";
    peers::writeFile(local, "previous");
    long h = ftp.connect(tlspeers::explicitHost("stall-data").c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.download(h, 0, "localhost", "s.bin", local.c_str(), 2), 0);
    DWORD took = GetTickCount() - start;
    EXPECT_GE(took, 50000u);
    EXPECT_LT(took, 100000u);  // one wait, then the server's late 226
    EXPECT_EQ(ftp.status(), "0 Transfer incomplete");
    EXPECT_EQ(peers::readFile(local), "previous");
    vbt::fn<void(long)>("ZLCLOSETCP")(h);
}

// Every record comes within a wait, but the reply never ends: the reply's one
// wait holds over the records as it holds over lines.
TEST(Stall, DISABLED_TrickledReply) {
    Ftp ftp;
    long h = ftp.connect(tlspeers::explicitHost("trickle").c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.curDir(h), "");
    expectOneWait(start);
    EXPECT_EQ(ftp.status(), "0 ");
    vbt::fn<void(long)>("ZLCLOSETCP")(h);
}

// A reply line that the end of the session cuts off is no reply, and nothing
// goes out after the server's close notify: above all not the password. (A
// whole reply line that came with the close notify is a reply, but the
// session has ended all the same.)
TEST(FtpsControl, NothingAfterTheServersCloseNotify) {
    Ftp ftp;
    for (const char* ending : {"cut", "whole"}) {
        SCOPED_TRACE(ending);
        scenario(std::string(R"({"own_records": true, "end_after": {"USER": ")") + ending +
                 R"("}, "replies": {"USER": ["331 Pass"]}})");
        DWORD start = GetTickCount();
        EXPECT_EQ(ftp.connect(scripted().c_str(), "zuser", "zpass"), -1);
        EXPECT_LT(GetTickCount() - start, 10000u);
        EXPECT_EQ(ftp.status(), "0 ");  // as against a server gone silent
        EXPECT_EQ(tlspeers::ending(), "close_notify");
        EXPECT_EQ(commands(), (Lines{"AUTH TLS", "USER zuser"}));
    }
}

// A server's request for a new handshake is declined and the session goes on,
// with no wait: on the control connection (answered at once, or with the reply
// behind it) and in the middle of a download.
TEST(FtpsControl, RenegotiationRequestsAreDeclined) {
    struct Row {
        const char* name;
        const char* scenario;
    } rows[] = {
        {"after USER", R"("hello_request": {"USER": "wait"})"},
        {"after USER, with the reply", R"("hello_request": {"USER": "now"})"},
        {"after 50,000 bytes of a download", R"("data_cut": 50000, "data_end": "hello_request")"},
    };
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-hello");
    const std::string local = dir + "\\h.bin";
    const std::string text(200000, 'h');
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        scenario(std::string(R"({"own_records": true, "data": {"RETR": ")") + text + R"("}, )" + r.scenario + "}");
        peers::writeFile(local, "previous");
        DWORD start = GetTickCount();
        long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
        ASSERT_GT(h, 0) << ftp.status();
        EXPECT_EQ(ftp.download(h, 0, "localhost", "h.bin", local.c_str(), 2), 1) << ftp.status();
        EXPECT_TRUE(peers::readFile(local) == text);
        EXPECT_EQ(ftp.curDir(h), "/");
        EXPECT_LT(GetTickCount() - start, 10000u);
        ftp.quit(h);
        EXPECT_EQ(ftp.statusCode(), 221);
    }
}

// A warning alert is passed over, on the control connection and on a data
// connection; the session goes on.
TEST(FtpsControl, WarningAlertsArePassedOver) {
    Ftp ftp;
    const std::string dir = peers::localDir("ftps-warning");
    const std::string local = dir + "\\w.bin";
    const std::string text(100000, 'w');
    scenario(std::string(R"({"own_records": true, "warning_before": "PWD", "data": {"RETR": ")") + text +
             R"("}, "data_cut": 30000, "data_end": "warning"})");
    long h = ftp.connect(scripted().c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.curDir(h), "/");
    EXPECT_EQ(ftp.download(h, 0, "localhost", "w.bin", local.c_str(), 2), 1) << ftp.status();
    EXPECT_TRUE(peers::readFile(local) == text);
    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
}
