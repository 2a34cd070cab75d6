// FTP over TLS: a session with explicit TLS (AUTH TLS) and one with implicit
// TLS, against pyftpdlib's TLS handler with a test CA trusted for the tour.
#include <fstream>
#include <sstream>

#include "tour.hpp"
#include "../tests/win32/ftps/tlsserver.hpp"

// The first session does transfers and a listing over explicit TLS, the second only connects and
// quits over implicit TLS, and a last call tries the WinInet upload.
TOUR_STEP(ftps, 71) {
    using vbt::fn;
    using vbt::take;
    using S = const char*;
    tlsserver::Local server("ftps-tour-state");
    // A server that cannot start ends the step here, before any connection or file is made.
    if (!server.ok()) {
        tour::say("FTPS step skipped: %s", server.why().c_str());
        return;
    }
    auto connect = fn<long(S, S, S)>("ZLFTPCONNECT");
    auto code = fn<long()>("ZLFTPSTATUSCODE");
    auto msg = [] { return take(fn<BSTR()>("ZLFTPSTATUSMSG")()); };
    auto curDir = fn<BSTR(long)>("ZLFTPCURDIR");
    auto upload = fn<long(long, vbt::LongPtr, S, S, S, long)>("ZLFTPFILEUPLOAD");
    auto download = fn<long(long, vbt::LongPtr, S, S, S, long)>("ZLFTPFILEDOWNLOAD");
    auto fileList = fn<long(long, S, SAFEARRAY**)>("ZLFTPFILELIST");
    auto quit = fn<void(long)>("ZLFTPQUIT");
    auto systemUpload = fn<long(S, S, S, S, S, short*)>("ZLFILEUPLOAD");

    // Explicit TLS: AUTH TLS after the greeting, the certificate checked by Windows.
    const std::string host = "ftpes://" + server.host("pyftpd");
    long h = connect(host.c_str(), server.user(), server.password());
    tour::say("ZLFTPCONNECT(\"%s\", \"zuser\", ...) = %ld; last reply %ld \"%s\"", host.c_str(), h, code(),
              msg().c_str());
    if (h <= 0) return;
    tour::say("ZLFTPCURDIR(h) = \"%s\" (asked and answered inside TLS)", take(curDir(h)).c_str());

    std::string bytes(300000, '\0');
    // Byte 256 is still equal to byte 0, but byte 512 is 1, because the second term grows by one
    // every 509 bytes. Data from a wrong offset would therefore differ.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 13 + i / 509);
    std::ofstream("ftps-tour.bin", std::ios::binary) << bytes;
    long up = upload(h, 0, "localhost", "/secret.bin", "ftps-tour.bin", 2);
    tour::say("ZLFTPFILEUPLOAD(h, 0, \"localhost\", \"/secret.bin\", ...) = %ld over a protected data connection; "
              "last reply %ld \"%s\"", up, code(), msg().c_str());
    long down = download(h, 0, host.c_str(), "/secret.bin", "ftps-tour-back.bin", 2);
    std::ostringstream back;
    {
        std::ifstream in("ftps-tour-back.bin", std::ios::binary);
        back << in.rdbuf();
    }
    // Compares length and content. If the file could not be opened, back stays empty and the line
    // says NO.
    tour::say("ZLFTPFILEDOWNLOAD(h, 0, host, \"/secret.bin\", ...) = %ld; same %zu bytes: %s", down, bytes.size(),
              back.str() == bytes ? "yes" : "NO");
    vbt::VbArray list(VT_BSTR, 10);
    long last = fileList(h, host.c_str(), list.ref());
    tour::say("ZLFTPFILELIST(h, host, list()) = %ld, list(0) = \"%s\"", last, vbt::text(list.data<BSTR>()[0]).c_str());
    quit(h);
    tour::say("ZLFTPQUIT(h): QUIT inside TLS, then close notify; last reply %ld \"%s\"", code(), msg().c_str());

    // Implicit TLS: the handshake before the greeting.
    const std::string implicitHost = "ftps://" + server.host("pyftpd-implicit");
    // The same variable takes the new handle, which is possible because the first session has
    // already been quit.
    h = connect(implicitHost.c_str(), server.user(), server.password());
    tour::say("ZLFTPCONNECT(\"%s\", ...) = %ld; last reply %ld \"%s\"", implicitHost.c_str(), h, code(),
              msg().c_str());
    // A failed connect does not end the step here, so the refused upload and the removal of the
    // files still follow.
    if (h > 0) quit(h);

    // WinInet has no FTP over TLS: the one-call upload refuses at once.
    short binary = 2;
    long refused = systemUpload(host.c_str(), "zuser", "zpass", "ftps-tour.bin", "x.bin", &binary);
    tour::say("ZLFILEUPLOAD(\"%s\", ...) = %ld (nothing sent)", host.c_str(), refused);
    DeleteFileA("ftps-tour.bin");
    DeleteFileA("ftps-tour-back.bin");
}
