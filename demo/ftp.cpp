/*
 * Runs one FTP session against a local test server and prints each result, often with the server's
 * last reply. The handle from the connect goes into every later call until the quit, and the
 * current folder set early on is used by a later transfer. The reply code and text belong to the
 * latest command, so they are read before the next one is sent.
 */
#include <fstream>
#include <sstream>

#include "tour.hpp"
#include "../tests/win32/ftp/localserver.hpp"

TOUR_STEP(ftp, 70) {
    using vbt::fn;
    using vbt::take;
    using S = const char*;
    ftpserver::Local server("ftp-tour-state");
    if (!server.ok()) {
        tour::say("FTP step skipped: %s", server.why().c_str());
        return;
    }
    auto connect = fn<long(S, S, S)>("ZLFTPCONNECT");
    auto code = fn<long()>("ZLFTPSTATUSCODE");
    auto msg = [] { return take(fn<BSTR()>("ZLFTPSTATUSMSG")()); };
    auto makeDir = fn<long(long, S)>("ZLFTPMAKEDIR");
    auto changeDir = fn<long(long, S)>("ZLFTPCHANGEDIR");
    auto curDir = fn<BSTR(long)>("ZLFTPCURDIR");
    auto upload = fn<long(long, vbt::LongPtr, S, S, S, long)>("ZLFTPFILEUPLOAD");
    auto download = fn<long(long, vbt::LongPtr, S, S, S, long)>("ZLFTPFILEDOWNLOAD");
    auto fileList = fn<long(long, S, SAFEARRAY**)>("ZLFTPFILELIST");
    auto quit = fn<void(long)>("ZLFTPQUIT");

    const std::string host = server.host();
    long h = connect(host.c_str(), server.user(), server.password());
    tour::say("ZLFTPCONNECT(\"%s\", \"zuser\", ...) = %ld; last reply %ld \"%s\"", host.c_str(), h, code(), msg().c_str());
    // Returns before the local files and the window exist, so there is nothing to remove yet.
    if (h <= 0) return;
    // The results are kept in variables because C++ does not fix the order in which call arguments
    // are evaluated, and the folder must be made before it is entered and asked for.
    long made = makeDir(h, "tour");
    long changed = changeDir(h, "tour");
    std::string where = take(curDir(h));
    tour::say("ZLFTPMAKEDIR(h, \"tour\") = %ld, ZLFTPCHANGEDIR(h, \"tour\") = %ld, ZLFTPCURDIR(h) = \"%s\"", made,
              changed, where.c_str());

    // 100000 bytes up and back, the progress shown in a window's text.
    std::string bytes(100000, '\0');
    // The second term shifts the pattern: byte 0 is 0 but byte 256 is 1, so the data does not
    // simply repeat every 256 bytes and a misplaced block would show.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    // The temporary stream closes the file at the end of this statement, before the upload reads
    // it.
    std::ofstream("ftp-tour.bin", std::ios::binary) << bytes;
    HWND w = CreateWindowExA(0, "STATIC", "", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 40, 40, 320, 80, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    vbt::LongPtr window = vbt::ptr(w);
    long up = upload(h, window, host.c_str(), "/tour/sample.bin", "ftp-tour.bin", 2);
    char shown[128] = {};
    GetWindowTextA(w, shown, sizeof shown);
    tour::say("ZLFTPFILEUPLOAD(..., \"/tour/sample.bin\", ..., 2) = %ld; window shows \"%s\"; last reply %ld \"%s\"", up,
              shown, code(), msg().c_str());
    // The upload named the full path; this relative name depends on the earlier change to "tour".
    long down = download(h, window, host.c_str(), "sample.bin", "ftp-tour-back.bin", 2);
    GetWindowTextA(w, shown, sizeof shown);
    std::ostringstream back;
    {
        // The inner block closes the stream, so the file is no longer open when it is deleted
        // below.
        std::ifstream in("ftp-tour-back.bin", std::ios::binary);
        back << in.rdbuf();
    }
    tour::say("ZLFTPFILEDOWNLOAD(..., \"sample.bin\", ...) = %ld; window shows \"%s\"; same bytes: %s", down, shown,
              back.str() == bytes ? "yes" : "NO");
    // The window text has been read for both transfers by now.
    DestroyWindow(w);

    vbt::VbArray list(VT_BSTR, 10);
    long last = fileList(h, host.c_str(), list.ref());
    tour::say("ZLFTPFILELIST(h, host, list()) = %ld, list(0) = \"%s\"", last, vbt::text(list.data<BSTR>()[0]).c_str());
    long missing = changeDir(h, "missing");
    tour::say("ZLFTPCHANGEDIR(h, \"missing\") = %ld at once; last reply %ld \"%s\"", missing, code(), msg().c_str());
    // The quit comes before the reply is read, so the last line shows the server's answer to it.
    quit(h);
    tour::say("ZLFTPQUIT(h); last reply %ld \"%s\"", code(), msg().c_str());
    DeleteFileA("ftp-tour.bin");
    DeleteFileA("ftp-tour-back.bin");
}
