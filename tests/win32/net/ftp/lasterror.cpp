// Err.LastDllError after the FTP functions against the real server: 0 after a
// command the server carried out, 12003 (ERROR_INTERNET_EXTENDED_ERROR) when
// its refusal in the status text says more, the socket's or the local file's
// own error where the call broke off there.
#include "lasterror.hpp"
#include "peers.hpp"

using namespace vbt;

// The rows build on each other and must keep their order: the first one opens the session,
// "lasterror-made" is created, entered, left and removed, and the old file is renamed before it is
// deleted. A row moved elsewhere would see a different cause.
TEST(LastError, FtpCommands) {
    Ftp ftp;
    // The folder must be absent and the file present at the start, whatever an earlier run left
    // behind.
    RemoveDirectoryA(peers::root("lasterror-made").c_str());
    peers::writeFile(peers::root("lasterror-old.txt"), "hello");
    const std::string host = peers::real();
    constexpr DWORD kExtended = 12003;
    // Filled in by the first row. The lambdas capture it by reference, so the later rows see the
    // open handle and not this 0.
    long h = 0;
    VbArray list(VT_BSTR, 8);
    // A row is a label, a call that returns the error it left, and the error expected.
    expectCauses({
        {"ZLFTPCONNECT", [&] {
             // withLastError gives the call's result and the error together, so the checks that
             // follow cannot disturb the error.
             auto [r, e] = withLastError([&] { return ftp.connect(host.c_str(), "zuser", "zpass"); });
             h = r;
             EXPECT_GT(r, 0);
             return e;
         }, 0},
        {"ZLFTPCONNECT with a wrong password", [&] {
             // The result stays local: storing this -1 in h would cut the later rows off from the
             // session opened above.
             auto [r, e] = withLastError([&] { return ftp.connect(host.c_str(), "zuser", "wrong"); });
             EXPECT_EQ(r, -1);
             return e;
         }, kExtended},
        {"ZLFTPCONNECT to a port nobody listens on", [&] { return withLastError([&] { return ftp.connect("127.0.0.1:1", "zuser", "zpass"); }).second; }, WSAECONNREFUSED},
        {"ZLFTPSTATUSCODE", [&] { return withLastError([&] { return ftp.statusCode(); }).second; }, 0},
        {"ZLFTPSTATUSMSG", [&] { auto [r, e] = withLastError([&] { return ftp.statusMsgRaw(); }); SysFreeString(r); return e; }, 0},
        {"ZLFTPCURDIR", [&] {
             // The raw call is measured, as turning the string into a std::string inside
             // withLastError could change the last error. The returned string is released
             // afterwards.
             auto [r, e] = withLastError([&] { return ftp.curDirRaw(h); });
             EXPECT_EQ(take(r), "/");
             return e;
         }, 0},
        {"ZLFTPCURDIR of a number not open", [&] { auto [r, e] = withLastError([&] { return ftp.curDirRaw(31997); }); SysFreeString(r); return e; }, ERROR_INVALID_PARAMETER},
        {"ZLFTPMAKEDIR", [&] { return withLastError([&] { return ftp.makeDir(h, "lasterror-made"); }).second; }, 0},
        {"ZLFTPMAKEDIR of a folder that exists", [&] {
             auto [r, e] = withLastError([&] { return ftp.makeDir(h, "lasterror-made"); });
             EXPECT_EQ(r, 0);
             // Asked after e was taken, because this call sets the last error as well, to 0.
             EXPECT_EQ(ftp.statusCode(), 550);
             return e;
         }, kExtended},
        {"ZLFTPCHANGEDIR", [&] { return withLastError([&] { return ftp.changeDir(h, "lasterror-made"); }).second; }, 0},
        {"ZLFTPCHANGEDIR to a missing folder", [&] { return withLastError([&] { return ftp.changeDir(h, "no-such-dir"); }).second; }, kExtended},
        {"ZLFTPFILELIST of an empty folder: no file is an answer", [&] {
             // The current folder is the new, still empty one. -1 alone could also be a refusal;
             // the error 0 is what tells the caller that the listing worked and found nothing.
             auto [r, e] = withLastError([&] { return ftp.fileList(h, host.c_str(), list.ref()); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLFTPCHANGEDIR back", [&] { return withLastError([&] { return ftp.changeDir(h, "/"); }).second; }, 0},
        {"ZLFTPFOLDERLIST", [&] {
             // Run from the root, where "lasterror-made" still exists, so there is at least one
             // folder and the last index cannot be below 0.
             auto [r, e] = withLastError([&] { return ftp.folderList(h, host.c_str(), list.ref()); });
             EXPECT_GE(r, 0);
             return e;
         }, 0},
        {"ZLFTPFOLDERLISTEX", [&] { return withLastError([&] { return ftp.folderListEx(h, host.c_str(), list.ref()); }).second; }, 0},
        {"ZLFTPFILELIST", [&] { return withLastError([&] { return ftp.fileList(h, host.c_str(), list.ref()); }).second; }, 0},
        {"ZLFTPFILELISTEX", [&] { return withLastError([&] { return ftp.fileListEx(h, host.c_str(), list.ref()); }).second; }, 0},
        {"ZLFTPFILELIST on a number not open", [&] { return withLastError([&] { return ftp.fileList(31997, host.c_str(), list.ref()); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLFTPFILEPARSENAME", [&] {
             // Needs no session. The eighth field is a year here instead of a time, and the name
             // is still the ninth: "a.txt".
             auto [r, e] = withLastError([&] { return ftp.parseNameRaw("-rw-r--r-- 1 u g 5 Jan 1 2027 a.txt"); });
             EXPECT_EQ(take(r), "a.txt");
             return e;
         }, 0},
        {"ZLFTPREMOVEDIR", [&] { return withLastError([&] { return ftp.removeDir(h, "lasterror-made"); }).second; }, 0},
        {"ZLFTPREMOVEDIR of a missing folder", [&] { return withLastError([&] { return ftp.removeDir(h, "lasterror-made"); }).second; }, kExtended},
        {"ZLFTPFILERENAME", [&] { return withLastError([&] { return ftp.fileRename(h, "lasterror-old.txt", "lasterror-new.txt"); }).second; }, 0},
        {"ZLFTPFILERENAME of a missing file", [&] { return withLastError([&] { return ftp.fileRename(h, "lasterror-old.txt", "x.txt"); }).second; }, kExtended},
        {"ZLFTPFILEDELETE", [&] { return withLastError([&] { return ftp.fileDelete(h, "lasterror-new.txt"); }).second; }, 0},
        {"ZLFTPFILEDELETE of a missing file", [&] { return withLastError([&] { return ftp.fileDelete(h, "lasterror-new.txt"); }).second; }, kExtended},
        {"ZLFTPFILEDELETE of a name with a line break", [&] { return withLastError([&] { return ftp.fileDelete(h, "a\r\nDELE b"); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLFTPQUIT", [&] { return lastErrorOf([&] { ftp.quit(h); }); }, 0},
    });
}

TEST(LastError, FtpTransfers) {
    Ftp ftp;
    const std::string host = peers::real();
    // A folder on the local side, apart from the server's root where the uploads arrive.
    const std::string dir = peers::localDir("lasterror");
    // missing.txt is never written and the folder "none" never created. They give two different
    // local errors: file not found for the upload, path not found for the download.
    const std::string local = dir + "\\up.txt", missing = dir + "\\missing.txt", back = dir + "\\back.txt",
                      inMissingFolder = dir + "\\none\\back.txt";
    peers::writeFile(local, "up and back");
    // Opened outside the table, since most rows use the handle and would fail for the wrong reason
    // without it.
    long h = ftp.connect(host.c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    constexpr DWORD kExtended = 12003;
    // A variable and not a plain 2, because fileUpload takes its flags by address.
    short binary = 2;
    expectCauses({
        {"ZLFTPFILEUPLOAD", [&] {
             // Puts lasterror.txt on the server, which the download rows below fetch.
             auto [r, e] = withLastError([&] { return ftp.upload(h, 0, host.c_str(), "lasterror.txt", local.c_str(), 2); });
             EXPECT_EQ(r, 1);
             return e;
         }, 0},
        {"ZLFTPFILEUPLOAD of a missing local file", [&] { return withLastError([&] { return ftp.upload(h, 0, host.c_str(), "x.txt", missing.c_str(), 2); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLFTPFILEDOWNLOAD", [&] {
             // Writes back.txt, whose content is compared after the table has run.
             auto [r, e] = withLastError([&] { return ftp.download(h, 0, host.c_str(), "lasterror.txt", back.c_str(), 2); });
             EXPECT_EQ(r, 1);
             return e;
         }, 0},
        {"ZLFTPFILEDOWNLOAD of a missing remote file", [&] { return withLastError([&] { return ftp.download(h, 0, host.c_str(), "no-such.txt", back.c_str(), 2); }).second; }, kExtended},
        {"ZLFTPFILEDOWNLOAD into a missing local folder", [&] { return withLastError([&] { return ftp.download(h, 0, host.c_str(), "lasterror.txt", inMissingFolder.c_str(), 2); }).second; }, ERROR_PATH_NOT_FOUND},
        {"ZLFILEUPLOAD", [&] {
             // Logs in on its own and leaves the session in h alone; success is 0 here, while
             // upload and download give 1.
             auto [r, e] = withLastError([&] { return ftp.fileUpload(host.c_str(), "zuser", "zpass", local.c_str(), "lasterror2.txt", &binary); });
             EXPECT_EQ(r, 0);
             return e;
         }, 0},
        {"ZLFILEUPLOAD of a name with a line break", [&] {
             // Both the host and the local file are good, so the error can only come from the
             // remote name.
             auto [r, e] = withLastError([&] { return ftp.fileUpload(host.c_str(), "zuser", "zpass", local.c_str(), "x\r\nDELE a.txt", &binary); });
             EXPECT_EQ(r, 1);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLFILEUPLOAD to a port nobody listens on: WinInet's own error", [&] { return withLastError([&] { return ftp.fileUpload("127.0.0.1:1", "zuser", "zpass", local.c_str(), "a.txt", &binary); }).second; }, 12029},
    });
    // The row with the missing remote file aimed at this same path after the good download, so
    // this also shows that the refusal left the file as it was.
    EXPECT_EQ(peers::readFile(back), "up and back");
    ftp.quit(h);
    // The server's folder is shared with other tests, so both uploads are taken away again; the
    // results do not matter at this point.
    DeleteFileA(peers::root("lasterror.txt").c_str());
    DeleteFileA(peers::root("lasterror2.txt").c_str());
}
