// FTP over TLS against real servers: vsftpd and pyftpdlib, explicit and
// implicit TLS, every command, lists and transfers through protected data
// connections.
#include <algorithm>

#include "rootstore.hpp"
#include "tlspeers.hpp"

using Lines = std::vector<std::string>;

// The fixture's first and last steps (own CTest entries): the test CA among
// the prefix's trusted roots while the tests run, and gone afterwards.
// A second root signed itself with SHA-1 (see tlspeers.py).
constexpr const char* kSha1Root = "Zorlit Test SHA-1 Root";

TEST(RootStore, DISABLED_Trust) {
    const std::string der = tlspeers::log("certs\\ca.der");
    ASSERT_FALSE(der.empty()) << "no test CA in " << tlspeers::state();
    ASSERT_TRUE(rootstore::trust(der));
    ASSERT_TRUE(rootstore::trust(tlspeers::log("certs\\sha1ca.der"), kSha1Root));
}

TEST(RootStore, DISABLED_Forget) {
    EXPECT_TRUE(rootstore::forget());
    EXPECT_TRUE(rootstore::forget(kSha1Root));
}

namespace {

struct Server {
    const char* name;
    bool implicit;
    const char* user;
    const char* password;
    const char* folder;  // a remote folder the user may write in
    const char* local;   // the same folder on this computer, under the state folder
};

// vsftpd logs in anonymously (a local login would need a system account).
const Server kServers[] = {
    {"vsftpd", false, "anonymous", "zorlit@example.com", "/pub", "vsroot\\pub"},
    {"vsftpd-implicit", true, "anonymous", "zorlit@example.com", "/pub", "vsroot\\pub"},
    {"pyftpd", false, "zuser", "zpass", "/", "pyroot"},
    {"pyftpd-implicit", true, "zuser", "zpass", "/", "pyroot"},
};

std::string hostOf(const Server& s) {
    return s.implicit ? tlspeers::implicitHost(s.name) : tlspeers::explicitHost(s.name);
}

std::string remote(const Server& s, const std::string& name) {
    return std::string(s.folder) + (std::string(s.folder) == "/" ? "" : "/") + name;
}

std::string local(const Server& s, const std::string& name) { return tlspeers::path(s.local) + "\\" + name; }

class FtpsServer : public ::testing::TestWithParam<Server> {
protected:
    void SetUp() override {
        if (!tlspeers::has(GetParam().name)) GTEST_SKIP() << GetParam().name << " is not running (vsftpd needs root)";
    }
};

}  // namespace

TEST_P(FtpsServer, CommandsListsAndTransfers) {
    const Server& srv = GetParam();
    Ftp ftp;
    const std::string host = hostOf(srv);
    long h = ftp.connect(host.c_str(), srv.user, srv.password);
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.statusCode(), 230);

    const std::string made = std::string("made-") + srv.name;
    RemoveDirectoryA(local(srv, made).c_str());
    EXPECT_EQ(ftp.curDir(h), "/");
    EXPECT_EQ(ftp.changeDir(h, srv.folder), 1) << ftp.status();
    EXPECT_EQ(ftp.makeDir(h, made.c_str()), 1) << ftp.status();
    EXPECT_TRUE(peers::exists(local(srv, made)));
    EXPECT_EQ(ftp.changeDir(h, made.c_str()), 1);
    EXPECT_EQ(ftp.curDir(h), remote(srv, made));
    EXPECT_EQ(ftp.changeDir(h, srv.folder), 1);

    // Every size, both modes, up and back byte for byte; the host given to the
    // transfers may carry the prefix or not.
    const std::string dir = peers::localDir(std::string("ftps-") + srv.name);
    const std::string bare = "localhost";
    Lines uploaded;
    for (long mode : {2L, 1L}) {
        for (size_t size : {0u, 1u, 8192u, 20000u, 5000000u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(size) + " bytes");
            const std::string bytes = peers::pattern(size, mode == 1);
            const std::string name = "t" + std::to_string(mode) + "_" + std::to_string(size) + ".bin";
            peers::writeFile(dir + "\\" + name, bytes);
            const std::string& xferHost = size % 2 ? bare : host;
            ASSERT_EQ(ftp.upload(h, 0, xferHost.c_str(), (made + "/" + name).c_str(), (dir + "\\" + name).c_str(), mode),
                      1)
                << ftp.status();
            EXPECT_EQ(ftp.statusCode(), 226);
            EXPECT_TRUE(peers::readFile(local(srv, made + "\\" + name)) == bytes);
            const std::string back = dir + "\\back-" + name;
            peers::writeFile(back, "old contents");
            // The upload left the remote folder at `made`.
            ASSERT_EQ(ftp.download(h, 0, host.c_str(), name.c_str(), back.c_str(), mode), 1) << ftp.status();
            EXPECT_EQ(ftp.statusCode(), 226);
            EXPECT_TRUE(peers::readFile(back) == bytes);
            uploaded.push_back(name);
            ASSERT_EQ(ftp.changeDir(h, srv.folder), 1);
        }
    }

    ASSERT_EQ(ftp.changeDir(h, made.c_str()), 1);
    vbt::VbArray files(VT_BSTR, 20);
    EXPECT_EQ(ftp.fileList(h, host.c_str(), files.ref()), static_cast<long>(uploaded.size()) - 1) << ftp.status();
    EXPECT_EQ(ftp.statusCode(), 226);
    Lines got = elements(files);
    got.resize(uploaded.size());
    std::sort(uploaded.begin(), uploaded.end());
    EXPECT_EQ(got, uploaded);
    ASSERT_EQ(ftp.changeDir(h, srv.folder), 1);
    vbt::VbArray folders(VT_BSTR, 20);
    long last = ftp.folderList(h, bare.c_str(), folders.ref());
    Lines names = elements(folders);
    EXPECT_NE(std::find(names.begin(), names.begin() + std::max(last + 1, 0L), made), names.end()) << last;

    for (const auto& name : uploaded)
        EXPECT_EQ(ftp.fileDelete(h, (made + "/" + name).c_str()), 1) << name << ": " << ftp.status();
    EXPECT_EQ(ftp.removeDir(h, made.c_str()), 1) << ftp.status();
    EXPECT_FALSE(peers::exists(local(srv, made)));

    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
}

INSTANTIATE_TEST_SUITE_P(Servers, FtpsServer, ::testing::ValuesIn(kServers),
                         [](const ::testing::TestParamInfo<Server>& p) {
                             std::string n = p.param.name;
                             std::replace(n.begin(), n.end(), '-', '_');
                             return n;
                         });

// vsftpd's default require_ssl_reuse=YES wants every data connection to resume
// the control connection's TLS session. Where the system's TLS stack cannot
// (Wine's Schannel keeps no sessions), vsftpd answers 522 and ends the session:
// the transfer fails cleanly and the local file stays as it was.
TEST(FtpsSessionReuse, RequiredReuseWorksOrFailsCleanly) {
    if (!tlspeers::has("vsftpd-reuse")) GTEST_SKIP() << "vsftpd is not running (it needs root)";
    Ftp ftp;
    const std::string host = tlspeers::explicitHost("vsftpd-reuse");
    peers::writeFile(tlspeers::path("vsroot\\pub\\reuse.txt"), "resumed");
    const std::string dir = peers::localDir("ftps-reuse");
    const std::string back = dir + "\\reuse.txt";
    peers::writeFile(back, "mine");
    long h = ftp.connect(host.c_str(), "anonymous", "zorlit@example.com");
    ASSERT_GT(h, 0) << ftp.status();
    long got = ftp.download(h, 0, host.c_str(), "/pub/reuse.txt", back.c_str(), 2);
    if (got == 1) {
        EXPECT_EQ(peers::readFile(back), "resumed");
        std::printf("the data connection resumed the control connection's TLS session\n");
    } else {
        EXPECT_EQ(ftp.statusCode(), 522) << ftp.status();
        EXPECT_EQ(peers::readFile(back), "mine");
        std::printf("no TLS session resumption here: %s\n", ftp.status().c_str());
    }
    ftp.quit(h);
}
