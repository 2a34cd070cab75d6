// Err.LastDllError after a TLS session that did not come about: the
// certificate's fault by its CERT_E_ value, a broken handshake by its SEC_E_
// value; 0 after a login over TLS.
#include "lasterror.hpp"
#include "tlspeers.hpp"

using namespace vbt;
using tlspeers::scenario;

TEST(LastError, TlsSessions) {
    struct Row {
        const char* what;
        const char* scenario;
        DWORD expected;
    } rows[] = {
        {"a good certificate", R"({"cert": "good"})", 0},
        {"a certificate of no trusted root", R"({"cert": "untrusted"})", static_cast<DWORD>(CERT_E_UNTRUSTEDROOT)},
        {"a certificate for another name", R"({"cert": "wrongname"})", static_cast<DWORD>(CERT_E_CN_NO_MATCH)},
        {"an expired certificate", R"({"cert": "expired"})", static_cast<DWORD>(CERT_E_EXPIRED)},
        {"a text line instead of the server's hello", R"({"after_auth": "garbage"})", static_cast<DWORD>(SEC_E_ILLEGAL_MESSAGE)},
        {"a record longer than any TLS peer may send", R"({"after_auth": "too_long"})", static_cast<DWORD>(SEC_E_ILLEGAL_MESSAGE)},
        {"the connection closed after the client's hello", R"({"after_auth": "cut"})", WSAECONNRESET},
        // Wine's Schannel ends this handshake itself, with its own status.
        {"a server older than TLS 1.2", R"({"tls_max": "1.1"})", static_cast<DWORD>(SEC_E_INTERNAL_ERROR)},
    };
    Ftp ftp;
    const std::string host = tlspeers::explicitHost("scripted");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        scenario(r.scenario);
        auto [h, e] = withLastError([&] { return ftp.connect(host.c_str(), "zuser", "zpass"); });
        EXPECT_EQ(e, r.expected) << ftp.status();
        if (h > 0) ftp.quit(h);
        tlspeers::ending();
    }
}

// A listing whose data connection shows a bad certificate fails by that
// certificate's fault; a good one lists with 0.
TEST(LastError, TlsDataConnections) {
    struct Row {
        const char* cert;
        DWORD expected;
    } rows[] = {
        {"good", 0},
        {"wrongname", static_cast<DWORD>(CERT_E_CN_NO_MATCH)},
        {"untrusted", static_cast<DWORD>(CERT_E_UNTRUSTEDROOT)},
    };
    Ftp ftp;
    const std::string host = tlspeers::explicitHost("scripted");
    for (const Row& r : rows) {
        SCOPED_TRACE(r.cert);
        scenario(std::string(R"({"data_cert": ")") + r.cert +
                 R"(", "data": {"LIST": "-rw-r--r-- 1 u g 5 Jan 31 12:00 one.txt\r\n"}})");
        long h = ftp.connect(host.c_str(), "zuser", "zpass");
        ASSERT_GT(h, 0) << ftp.status();
        vbt::VbArray files(VT_BSTR, 2);
        auto [n, e] = withLastError([&] { return ftp.fileList(h, "localhost", files.ref()); });
        EXPECT_EQ(n, r.expected ? -1 : 0);
        EXPECT_EQ(e, r.expected) << ftp.status();
        ftp.quit(h);
    }
}
