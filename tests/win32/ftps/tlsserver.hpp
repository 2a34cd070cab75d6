// pyftpdlib's TLS handler (see tlspeers.py) started by a Win32 program under
// Wine, with the test CA among the trusted roots while it runs: for the
// benchmark and the tour.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "../ftp/localserver.hpp"
#include "rootstore.hpp"

namespace tlsserver {

class Local {
public:
    // `name`: the state folder's name under the current directory.
    explicit Local(const char* name)
        : server_(name, "../ftps/tlspeers.py", {"pyftpd", "pyftpd-implicit", "pyftpd-open"}, "pyftpd") {
        if (!server_.ok()) return;
        std::ifstream in(server_.state() + "\\certs\\ca.der", std::ios::binary);
        std::ostringstream der;
        der << in.rdbuf();
        trusted_ = !der.str().empty() && rootstore::trust(der.str());
    }
    ~Local() {
        if (trusted_) rootstore::forget();
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

    bool ok() const { return server_.ok() && trusted_; }
    std::string why() const { return server_.ok() ? "the test CA could not be trusted" : server_.why(); }
    // "localhost:port" of a server: pyftpd (TLS required), pyftpd-implicit, or
    // pyftpd-open (TLS allowed, not required). The certificate is for localhost.
    std::string host(const char* server) const { return "localhost:" + server_.portOf(server); }
    // The servers' "/" as a local folder.
    std::string root() const { return server_.state() + "\\pyroot"; }
    static const char* user() { return "zuser"; }
    static const char* password() { return "zpass"; }

private:
    ftpserver::Local server_;
    bool trusted_ = false;
};

}  // namespace tlsserver
