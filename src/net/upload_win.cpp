// The one upload through the system's FTP client (WinInet).
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <string>

#include "core/codepage.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "net/ftpclient.hpp"

namespace zl::ftp {

namespace {

// At most 255 characters, as the fixed 256-byte fields of the login hold.
std::string field(std::string_view text) { return std::string(text.substr(0, activeCodePage().cut(text, 255))); }

}  // namespace

int systemUpload(std::string_view server, std::string_view user, std::string_view password,
                 std::string_view localFile, std::string_view remoteFile, std::uint32_t flags) {
    std::string u = field(user);
    if (u.empty()) u = "anonymous";
    std::string p = field(password);
    if (p.empty()) p = anonymousPassword();
    std::string remote = field(remoteFile);
    std::replace(remote.begin(), remote.end(), '\\', '/');
    const std::string local(localFile);
    // The system client sends these in its commands: no line breaks.
    for (std::string_view a : {std::string_view(u), std::string_view(p), std::string_view(remote)})
        if (hasLineBreak(a)) return vb::refused(1);
    HostPort hp = splitHost(server);
    // WinInet's FTP client has no TLS: a protected host gets nothing sent.
    if (hp.port < 0 || hp.security != Security::Plain) return vb::refused(1);
    const INTERNET_PORT port = server.find(':') == std::string_view::npos ? INTERNET_INVALID_PORT_NUMBER
                                                                          : static_cast<INTERNET_PORT>(hp.port);

    // WinInet may leave the FPU in another mode; every way out restores ours.
    const auto fpu = onExit(vb::fpuReset);
    OwnedInternet internet{InternetOpenA("FTP", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0)};
    if (!internet) return vb::becauseLast(1);
    OwnedInternet connection{InternetConnectA(internet.get(), hp.name.c_str(), port, u.c_str(), p.c_str(),
                                              INTERNET_SERVICE_FTP, 0, 0)};
    if (!connection) return vb::becauseLast(1);
    // WinInet's own error: 12003 when the server's reply says more.
    return FtpPutFileA(connection.get(), local.c_str(), remote.c_str(), flags, 0) ? 0 : vb::becauseLast(1);
}

}  // namespace zl::ftp
