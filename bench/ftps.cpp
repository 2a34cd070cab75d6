// FTP over TLS: 200 MB down and up through protected data connections, against
// our own plain transfers of the same file on the same server (pyftpdlib's TLS
// handler with TLS allowed but not required), in the same run.
#include <windows.h>

#include <fstream>
#include <memory>

#include "bench.hpp"
#include "../tests/win32/ftps/tlsserver.hpp"

namespace {

constexpr long long kSize = 200LL * 1024 * 1024;
constexpr int kReps = 3;

bool makeFile(const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    std::string block(1 << 20, '\0');
    unsigned x = 11;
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
    std::unique_ptr<tlsserver::Local> server;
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
    s.server = std::make_unique<tlsserver::Local>("ftps-bench-state");
    if (!s.server->ok()) {
        std::printf("ftps benchmarks skipped: %s\n", s.server->why().c_str());
        return s;
    }
    s.local = "ftps-bench-200mb.bin";
    if (!makeFile(s.local) || !makeFile(s.server->root() + "\\source.bin")) {
        std::printf("ftps benchmarks skipped: cannot write the 200 MB files\n");
        return s;
    }
    s.ok = true;
    return s;
}

using Transfer = long(__stdcall*)(long, vbt::LongPtr, const char*, const char*, const char*, long);

// One login and one transfer through the export, as a VB program makes them.
bool transfer(const std::string& host, Transfer how, const char* remote, const char* local) {
    static auto connect = vbt::fn<long(const char*, const char*, const char*)>("ZLFTPCONNECT");
    static auto quit = vbt::fn<void(long)>("ZLFTPQUIT");
    long h = connect(host.c_str(), tlsserver::Local::user(), tlsserver::Local::password());
    bool good = h > 0 && how(h, 0, host.c_str(), remote, local, 2) == 1;
    if (h > 0) quit(h);
    return good;
}

}  // namespace

BENCH_CASE(ftps_download_200mb) {
    Setup& s = setup();
    if (!s.ok) return;
    auto download = vbt::fn<long(long, vbt::LongPtr, const char*, const char*, const char*, long)>("ZLFTPFILEDOWNLOAD");
    const std::string plain = s.server->host("pyftpd-open"), tls = "ftpes://" + plain;
    bool good = true;
    double ours = bench::medianMs(kReps, [] { DeleteFileA("ftps-bench-tls.bin"); },
                                  [&] { good = transfer(tls, download, "/source.bin", "ftps-bench-tls.bin") && good; });
    good = good && fileSize("ftps-bench-tls.bin") == kSize;
    double base = bench::medianMs(kReps, [] { DeleteFileA("ftps-bench-plain.bin"); },
                                  [&] { good = transfer(plain, download, "/source.bin", "ftps-bench-plain.bin") && good; });
    good = good && fileSize("ftps-bench-plain.bin") == kSize;
    if (!good) std::printf("ftps-download-200mb: a transfer failed\n");
    bench::report("ftps-download-200mb", ours, base);
    DeleteFileA("ftps-bench-tls.bin");
    DeleteFileA("ftps-bench-plain.bin");
}

BENCH_CASE(ftps_upload_200mb) {
    Setup& s = setup();
    if (!s.ok) return;
    auto upload = vbt::fn<long(long, vbt::LongPtr, const char*, const char*, const char*, long)>("ZLFTPFILEUPLOAD");
    const std::string plain = s.server->host("pyftpd-open"), tls = "ftpes://" + plain;
    const std::string tlsFile = s.server->root() + "\\up-tls.bin", plainFile = s.server->root() + "\\up-plain.bin";
    bool good = true;
    double ours = bench::medianMs(kReps, [&] { DeleteFileA(tlsFile.c_str()); },
                                  [&] { good = transfer(tls, upload, "/up-tls.bin", s.local.c_str()) && good; });
    good = good && fileSize(tlsFile) == kSize;
    double base = bench::medianMs(kReps, [&] { DeleteFileA(plainFile.c_str()); },
                                  [&] { good = transfer(plain, upload, "/up-plain.bin", s.local.c_str()) && good; });
    good = good && fileSize(plainFile) == kSize;
    if (!good) std::printf("ftps-upload-200mb: a transfer failed\n");
    bench::report("ftps-upload-200mb", ours, base);
    DeleteFileA(tlsFile.c_str());
    DeleteFileA(plainFile.c_str());
}
