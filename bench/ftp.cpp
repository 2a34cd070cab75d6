// FTP transfers of 200 MB against WinInet's FtpGetFileA / FtpPutFileA on the
// same local pyftpdlib server, in the same run.
#include <windows.h>
#include <wininet.h>

#include <fstream>
#include <memory>

#include "bench.hpp"
#include "../tests/win32/ftp/localserver.hpp"

namespace {

constexpr long long kSize = 200LL * 1024 * 1024;
constexpr int kReps = 3;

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

bool makeFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block(1 << 20, '\0');
    unsigned x = 7;
    for (auto& c : block) c = static_cast<char>((x = x * 1103515245u + 12345u) >> 16);
    for (long long done = 0; done < kSize && out; done += static_cast<long long>(block.size())) out << block;
    return static_cast<bool>(out);
}

long long fileSize(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA a{};
    if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &a)) return -1;
    return (static_cast<long long>(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
}

struct Setup {
    std::unique_ptr<ftpserver::Local> server;
    std::string local;
    bool ok = false;
    ~Setup() {
        if (!ok) return;
        DeleteFileA(local.c_str());
        DeleteFileA((server->root() + "\\source.bin").c_str());
    }
};

Setup& setup() {
    static Setup s;
    static bool started = false;
    if (started) return s;
    started = true;
    s.server = std::make_unique<ftpserver::Local>("ftp-bench-state");
    if (!s.server->ok()) {
        std::printf("ftp benchmarks skipped: %s\n", s.server->why().c_str());
        return s;
    }
    s.local = "ftp-bench-200mb.bin";
    if (!makeFile(s.local) || !makeFile(s.server->root() + "\\source.bin")) {
        std::printf("ftp benchmarks skipped: cannot write the 200 MB files\n");
        return s;
    }
    s.ok = true;
    return s;
}

}  // namespace

BENCH_CASE(ftp_download_200mb) {
    Setup& s = setup();
    if (!s.ok) return;
    auto connect = vbt::fn<long(const char*, const char*, const char*)>("ZLFTPCONNECT");
    auto download = vbt::fn<long(long, vbt::LongPtr, const char*, const char*, const char*, long)>("ZLFTPFILEDOWNLOAD");
    auto quit = vbt::fn<void(long)>("ZLFTPQUIT");
    const std::string host = s.server->host();
    bool good = true;
    double ours = bench::medianMs(kReps, [] { DeleteFileA("ftp-bench-ours.bin"); }, [&] {
        long h = connect(host.c_str(), s.server->user(), s.server->password());
        good = good && h > 0 && download(h, 0, host.c_str(), "/source.bin", "ftp-bench-ours.bin", 2) == 1;
        quit(h);
    });
    good = good && fileSize("ftp-bench-ours.bin") == kSize;
    double base = bench::medianMs(kReps, [] { DeleteFileA("ftp-bench-base.bin"); }, [&] {
        Inet inet(*s.server);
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
    if (!good) std::printf("ftp-upload-200mb: a transfer failed\n");
    bench::report("ftp-upload-200mb", t1, t2);
    DeleteFileA(ours.c_str());
    DeleteFileA(base.c_str());
}
