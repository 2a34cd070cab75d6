// FTP transfers of 200 MB against WinInet's FtpGetFileA / FtpPutFileA on the
// same local pyftpdlib server, in the same run.
#include <windows.h>
#include <wininet.h>

#include <fstream>
#include <memory>

#include "bench.hpp"
#include "transfers.hpp"
#include "../tests/win32/net/ftp/localserver.hpp"

namespace {

constexpr long long kSize = bench::kTransferSize;
constexpr int kReps = 3;

// One WinInet login for the baseline. The constructor opens a session and, if that works, a
// passive FTP connection; the destructor closes the connection before the session it belongs to. A
// failed step leaves its handle null.
struct Inet {
    HINTERNET session = nullptr, connection = nullptr;
    explicit Inet(const ftpserver::Local& server) {
        session = InternetOpenA("bench", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0);
        if (session)
            connection = InternetConnectA(session, "127.0.0.1", static_cast<INTERNET_PORT>(server.port()),
                                          server.user(), server.password(), INTERNET_SERVICE_FTP,
                                          INTERNET_FLAG_PASSIVE, 0);
    }
    ~Inet() {
        if (connection) InternetCloseHandle(connection);
        if (session) InternetCloseHandle(session);
    }
};

using Connect = long(__stdcall*)(const char*, const char*, const char*);
using Transfer = long(__stdcall*)(long, long, const char*, const char*, const char*, long);

using Setup = bench::TransferSetup<ftpserver::Local>;
using bench::fileSize;

Setup& setup() { return bench::transferSetup<ftpserver::Local>("ftp", 7); }

}  // namespace

BENCH_CASE(ftp_download_200mb) {
    Setup& s = setup();
    if (!s.ok) return;
    auto connect = vbt::fn<long(const char*, const char*, const char*)>("ZLFTPCONNECT");
    auto download = vbt::fn<long(long, vbt::LongPtr, const char*, const char*, const char*, long)>("ZLFTPFILEDOWNLOAD");
    auto quit = vbt::fn<void(long)>("ZLFTPQUIT");
    const std::string host = s.server->host();
    bool good = true;
    // The target is deleted, untimed, before each repetition, so a file from an earlier one cannot
    // pass for a new download. Login, transfer and quit are all timed.
    double ours = bench::medianMs(kReps, [] { DeleteFileA("ftp-bench-ours.bin"); }, [&] {
        long h = connect(host.c_str(), s.server->user(), s.server->password());
        // The chain stops at the first false: there is no transfer after a failed login, and once
        // good is false the later repetitions skip the transfer too.
        good = good && h > 0 && download(h, 0, host.c_str(), "/source.bin", "ftp-bench-ours.bin", 2) == 1;
        quit(h);
    });
    // The return values cover the repetitions one by one, while the size is checked on the last
    // file left behind.
    good = good && fileSize("ftp-bench-ours.bin") == kSize;
    double base = bench::medianMs(kReps, [] { DeleteFileA("ftp-bench-base.bin"); }, [&] {
        // Created inside the timed body, so its login and closing count just as connect and quit
        // do above.
        Inet inet(*s.server);
        // INTERNET_FLAG_RELOAD fetches from the server rather than from WinInet's cache, which
        // could make repeated downloads look too fast.
        good = good && FtpGetFileA(inet.connection, "/source.bin", "ftp-bench-base.bin", FALSE, FILE_ATTRIBUTE_NORMAL,
                                   FTP_TRANSFER_TYPE_BINARY | INTERNET_FLAG_RELOAD, 0);
    });
    good = good && fileSize("ftp-bench-base.bin") == kSize;
    if (!good) std::printf("ftp-download-200mb: a transfer failed\n");
    bench::report("ftp-download-200mb", ours, base);
    DeleteFileA("ftp-bench-ours.bin");
    DeleteFileA("ftp-bench-base.bin");
}

BENCH_CASE(ftp_upload_200mb) {
    Setup& s = setup();
    if (!s.ok) return;
    auto connect = vbt::fn<long(const char*, const char*, const char*)>("ZLFTPCONNECT");
    auto upload = vbt::fn<long(long, vbt::LongPtr, const char*, const char*, const char*, long)>("ZLFTPFILEUPLOAD");
    auto quit = vbt::fn<void(long)>("ZLFTPQUIT");
    const std::string host = s.server->host();
    // The uploads land in the server's root folder on this machine, so the case can check their
    // size and delete them by path.
    const std::string ours = s.server->root() + "\\up-ours.bin", base = s.server->root() + "\\up-base.bin";
    bool good = true;
    double t1 = bench::medianMs(kReps, [&] { DeleteFileA(ours.c_str()); }, [&] {
        long h = connect(host.c_str(), s.server->user(), s.server->password());
        good = good && h > 0 && upload(h, 0, host.c_str(), "/up-ours.bin", s.local.c_str(), 2) == 1;
        quit(h);
    });
    good = good && fileSize(ours) == kSize;
    double t2 = bench::medianMs(kReps, [&] { DeleteFileA(base.c_str()); }, [&] {
        Inet inet(*s.server);
        good = good && FtpPutFileA(inet.connection, s.local.c_str(), "/up-base.bin", FTP_TRANSFER_TYPE_BINARY, 0);
    });
    good = good && fileSize(base) == kSize;
    // A failed transfer does not stop the report: the ratio line below is printed either way and
    // has to be read together with this message.
    if (!good) std::printf("ftp-upload-200mb: a transfer failed\n");
    bench::report("ftp-upload-200mb", t1, t2);
    DeleteFileA(ours.c_str());
    DeleteFileA(base.c_str());
}
