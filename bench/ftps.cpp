// FTP over TLS: 200 MB down and up through protected data connections, against
// our own plain transfers of the same file on the same server (pyftpdlib's TLS
// handler with TLS allowed but not required), in the same run.
#include <windows.h>

#include <fstream>
#include <memory>

#include "bench.hpp"
#include "transfers.hpp"
#include "../tests/win32/net/ftps/tlsserver.hpp"

namespace {

constexpr long long kSize = bench::kTransferSize;
constexpr int kReps = 3;

using Setup = bench::TransferSetup<tlsserver::Local>;
using bench::fileSize;

Setup& setup() { return bench::transferSetup<tlsserver::Local>("ftps", 11); }

using Transfer = long(__stdcall*)(long, vbt::LongPtr, const char*, const char*, const char*, long);

// One login and one transfer through the export, as a VB program makes them.
bool transfer(const std::string& host, Transfer how, const char* remote, const char* local) {
    // The exports are looked up once, on the first call, so that lookup falls into the first timed
    // repetition of whichever case runs first.
    static auto connect = vbt::fn<long(const char*, const char*, const char*)>("ZLFTPCONNECT");
    static auto quit = vbt::fn<void(long)>("ZLFTPQUIT");
    long h = connect(host.c_str(), tlsserver::Local::user(), tlsserver::Local::password());
    // A handle above 0 means a login. The transfer is tried only then and counts as good when the
    // export returns 1.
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
    // transfer stands before && good, so each repetition does its full work even after an earlier
    // failure, and one failure still marks the whole case as failed.
    double ours = bench::medianMs(kReps, [] { DeleteFileA("ftps-bench-tls.bin"); },
                                  [&] { good = transfer(tls, download, "/source.bin", "ftps-bench-tls.bin") && good; });
    good = good && fileSize("ftps-bench-tls.bin") == kSize;
    // The plain run downloads the same source to a file of its own, so its size check cannot be
    // met by the TLS result.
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
    // Local paths of the uploaded files: the remote name /up-tls.bin appears as up-tls.bin under
    // the server's root, where the size is checked and the file deleted.
    const std::string tlsFile = s.server->root() + "\\up-tls.bin", plainFile = s.server->root() + "\\up-plain.bin";
    bool good = true;
    // Deleting the earlier upload first, outside the timing, makes each repetition create the file
    // anew.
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
