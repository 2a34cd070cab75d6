// Uploads and downloads against the real server and the scripted one.
#include "peers.hpp"

using Lines = std::vector<std::string>;

namespace {

// Owns one FTP login for the length of a scope. A test that has to see the log or the status after
// QUIT calls ftp.quit itself and then sets h to 0, so that the destructor does not quit a second
// time.
struct Session {
    Ftp ftp;
    std::string host;
    long h;
    // Members are initialised in the order they are declared, so ftp must stand before h, whose
    // value comes from a call on it. A failed login throws nothing: h is then not above 0, which
    // is why the tests assert on it first.
    explicit Session(const std::string& server, const char* user = "zuser", const char* pass = "zpass")
        : host(server), h(ftp.connect(server.c_str(), user, pass)) {}
    ~Session() {
        if (h > 0) ftp.quit(h);
    }
    // The host name goes along with the handle on each transfer, so it is kept from the
    // constructor. Window 0 means no progress texts are asked for.
    long up(const std::string& remote, const std::string& local, long mode, vbt::LongPtr window = 0) {
        return ftp.upload(h, window, host.c_str(), remote.c_str(), local.c_str(), mode);
    }
    long down(const std::string& remote, const std::string& local, long mode, vbt::LongPtr window = 0) {
        return ftp.download(h, window, host.c_str(), remote.c_str(), local.c_str(), mode);
    }
};

// A JSON string of bytes 32..126 only (what the scripted tests send).
std::string scriptedLogin(const std::string& more) {
    // Two braces are opened here and one is closed, so the argument continues inside the "replies"
    // object and has to close that object itself. The 230 that answers USER completes the login at
    // once, so no password command appears in the server's log.
    return R"({"replies": {"USER zuser": ["230 Welcome"])" + more + "}";
}

}  // namespace

// Sends each size up and brings it back, comparing the server's own file in between, so an upload
// fault that the download would undo still shows.
TEST(FtpTransfers, RoundTripsBothModes) {
    Session s(peers::real());
    ASSERT_GT(s.h, 0) << s.ftp.status();
    CreateDirectoryA(peers::root("xfer").c_str(), nullptr);
    CreateDirectoryA(peers::root("xfer\\deep").c_str(), nullptr);
    const std::string dir = peers::localDir("roundtrip");
    for (long mode : {2L, 1L}) {
        // The sizes cover an empty file, a single byte, exactly one 8192-byte block (the step in
        // which upload progress is reported), a size that ends in a part block, and one of many
        // blocks.
        for (size_t size : {0u, 1u, 8192u, 20000u, 5000000u}) {
            SCOPED_TRACE("mode " + std::to_string(mode) + ", " + std::to_string(size) + " bytes");
            const std::string bytes = peers::pattern(size, mode == 1);
            const std::string name = "f" + std::to_string(mode) + "_" + std::to_string(size) + ".bin";
            peers::writeFile(dir + "\\" + name, bytes);
            ASSERT_EQ(s.up("/xfer/deep/" + name, dir + "\\" + name, mode), 1) << s.ftp.status();
            EXPECT_EQ(s.ftp.statusCode(), 226);
            // Compared inside EXPECT_TRUE, so that a mismatch does not print up to 5000000 bytes
            // twice.
            EXPECT_TRUE(peers::readFile(peers::root("xfer\\deep\\" + name)) == bytes);
            // Back into a file that holds something else; the current directory is /xfer/deep now.
            const std::string back = dir + "\\back-" + name;
            // The old text is 12 bytes, longer than the downloads of 0 and 1 bytes, so a download
            // that wrote over it without shortening the file would leave a tail and fail the
            // comparison.
            peers::writeFile(back, "old contents");
            ASSERT_EQ(s.down(name, back, mode), 1) << s.ftp.status();
            EXPECT_EQ(s.ftp.statusCode(), 226);
            EXPECT_TRUE(peers::readFile(back) == bytes);
        }
    }
    // A transfer does not go back to the folder it started from: the CWDs made for the last
    // upload's path still hold, and the downloads by bare name relied on that.
    EXPECT_EQ(s.ftp.curDir(s.h), "/xfer/deep");
}

TEST(FtpTransfers, ProgressInAWindow) {
    Session s(peers::real());
    ASSERT_GT(s.h, 0);
    const std::string dir = peers::localDir("progress");
    peers::writeFile(dir + "\\p20000.bin", peers::pattern(20000));
    {
        peers::TextWindow w;
        ASSERT_EQ(s.up("/p20000.bin", dir + "\\p20000.bin", 2, w.handle()), 1) << s.ftp.status();
        // An upload reports only full blocks: 20000 is 8192 + 8192 + 3616, and the last 3616 bytes
        // give no text, so the window still shows 16384 when the upload has succeeded.
        EXPECT_EQ(w.texts, (Lines{"8192 of 20000", "16384 of 20000"}));
        EXPECT_EQ(w.now(), "16384 of 20000");
    }
    peers::writeFile(peers::root("p5000.bin"), peers::pattern(5000));
    {
        peers::TextWindow w;
        ASSERT_EQ(s.down("/p5000.bin", dir + "\\p5000.bin", 2, w.handle()), 1) << s.ftp.status();
        // Must stop the test here, since back() on an empty vector is undefined.
        ASSERT_FALSE(w.texts.empty());
        EXPECT_EQ(w.texts.back(), "5000 von 5000");
        EXPECT_EQ(w.now(), "5000 von 5000");
        // How many pieces a download arrives in depends on the network, so only the last text is
        // fixed; the earlier ones are checked just for the total. Downloads say "von" where
        // uploads say "of".
        for (const auto& t : w.texts) EXPECT_NE(t.find(" von 5000"), std::string::npos) << t;
    }
}

// One session serves the whole test, so each refusal must also leave the control connection in
// step for the next case. Local faults return 0 and put their own number and text in the status,
// in place of a server reply.
TEST(FtpTransfers, LocalFileProblems) {
    Session s(peers::real());
    ASSERT_GT(s.h, 0);
    const std::string dir = peers::localDir("problems");
    peers::writeFile(peers::root("remote.txt"), "remote bytes");

    const std::string hidden = dir + "\\hidden.txt";
    peers::writeFile(hidden, "x");
    SetFileAttributesA(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    // A hidden file counts as missing for an upload and gives the same status as a name that does
    // not exist. A download treats hidden files differently, as a later case shows.
    EXPECT_EQ(s.up("/h.txt", hidden, 2), 0);
    EXPECT_EQ(s.ftp.status(), "1 Local File Not Found");
    EXPECT_EQ(s.up("/h.txt", dir + "\\missing.txt", 2), 0);
    EXPECT_EQ(s.ftp.status(), "1 Local File Not Found");

    // A file open in another program (no sharing) cannot be read: a sharing violation.
    const std::string busy = dir + "\\busy.txt";
    peers::writeFile(busy, "busy");
    // Share mode 0 refuses other opens of the file until the handle is closed, even from this same
    // process.
    HANDLE lock = CreateFileA(busy.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_EQ(s.up("/busy.txt", busy, 2), 0);
    EXPECT_EQ(s.ftp.status(), "70 Local File Access Error");
    // Nor replaced by a download, which leaves it as it was.
    EXPECT_EQ(s.down("/remote.txt", busy, 2), 0);
    EXPECT_EQ(s.ftp.status(), "0 Local File Can't be deleted");
    // Has to come before the file is read back, because the lock would refuse that open too.
    CloseHandle(lock);
    EXPECT_EQ(peers::readFile(busy), "busy");

    // A read-only local file is reported before anything arrives, and kept.
    const std::string readOnly = dir + "\\readonly.txt";
    // A file left read-only by a run that stopped early could not be rewritten. When there is no
    // such file the call just fails, and nothing depends on its result.
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    peers::writeFile(readOnly, "mine");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(s.down("/remote.txt", readOnly, 2), 0);
    EXPECT_EQ(s.ftp.status(), "0 Local File Can't be deleted");
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(peers::readFile(readOnly), "mine");

    // A read-only file can still be uploaded (opened for reading only).
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(s.up("/readonly-copy.txt", readOnly, 2), 1) << s.ftp.status();
    SetFileAttributesA(readOnly.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(peers::readFile(peers::root("readonly-copy.txt")), "mine");

    // A hidden local file is not protected: it is replaced like any other.
    const std::string hiddenLocal = dir + "\\hidden-down.txt";
    SetFileAttributesA(hiddenLocal.c_str(), FILE_ATTRIBUTE_NORMAL);
    peers::writeFile(hiddenLocal, "old");
    SetFileAttributesA(hiddenLocal.c_str(), FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(s.down("/remote.txt", hiddenLocal, 2), 1) << s.ftp.status();
    EXPECT_EQ(peers::readFile(hiddenLocal), "remote bytes");
    SetFileAttributesA(hiddenLocal.c_str(), FILE_ATTRIBUTE_NORMAL);

    // Paths are appended to the test folder, hence the leading backslash. The first names a folder
    // that does not exist and the second holds a wildcard, which Windows does not allow in a file
    // name, so both fail when the local file is opened.
    struct Row {
        const char* local;
        const char* status;
    } rows[] = {
        {"\\no-such-folder\\x.txt", "76 Local File Open Error"},
        {"\\a*.txt", "64 Local File Open Error"},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(s.down("/remote.txt", dir + r.local, 2), 0) << r.local;
        EXPECT_EQ(s.ftp.status(), r.status) << r.local;
    }

    // A remote file that is not there: refused, and the local file is kept.
    const std::string keep = dir + "\\keep.txt";
    peers::writeFile(keep, "keep me");
    EXPECT_EQ(s.down("/not-there.txt", keep, 2), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    EXPECT_EQ(peers::readFile(keep), "keep me");
    // A folder of the remote path that is not there stops before any transfer.
    EXPECT_EQ(s.down("/nope/remote.txt", keep, 2), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    EXPECT_EQ(s.up("/nope/remote.txt", keep, 2), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    // The session still works after all of that.
    EXPECT_EQ(s.down("/remote.txt", keep, 2), 1) << s.ftp.status();
    EXPECT_EQ(peers::readFile(keep), "remote bytes");
    // No partial files are left beside the local ones.
    WIN32_FIND_DATAA fd;
    // INVALID_HANDLE_VALUE is the passing result: nothing matched the pattern. The name in fd is
    // filled in only when a file was found, which is also the only time it is printed.
    HANDLE f = FindFirstFileA((dir + "\\~zl*.tmp").c_str(), &fd);
    EXPECT_EQ(f, INVALID_HANDLE_VALUE) << fd.cFileName;
    if (f != INVALID_HANDLE_VALUE) FindClose(f);
}

TEST(FtpTransfers, ScriptedUploadCommands) {
    const std::string dir = peers::localDir("scripted-up");
    peers::writeFile(dir + "\\a.txt", "scripted upload");
    // The folder part of the remote path is split at slashes into one CWD each. A leading slash
    // becomes "CWD /" only if folders follow, so "/a.txt" sends none, and the empty part in "a//b"
    // is sent as "CWD " with no name. The row with a line break sends nothing, as its "DELE x"
    // would otherwise reach the server as a command of its own.
    struct Row {
        const char* remote;
        const char* more;  // reply table additions
        long result;
        // A refused STOR keeps the server's text, as with 553. A bad reply after the data keeps
        // only the number: "451 Disk full" is reported as "451 Unable to upload file."
        const char* status;
        Lines sent;
    } rows[] = {
        {"/pub/in/a.txt", "", 1, "226 Transfer complete",
         {"CWD /", "CWD pub", "CWD in", "TYPE I", "PASV", "STOR a.txt"}},
        {"/a.txt", "", 1, "226 Transfer complete", {"TYPE I", "PASV", "STOR a.txt"}},
        {"a//b/c.txt", "", 1, "226 Transfer complete", {"CWD a", "CWD ", "CWD b", "TYPE I", "PASV", "STOR c.txt"}},
        {"up.txt", R"(, "STOR up.txt": ["553 Not allowed"])", 0, "553 Not allowed", {"TYPE I", "PASV", "STOR up.txt"}},
        {"done.txt", R"(}, "after": {"STOR": ["451 Disk full"])", 0, "451 Unable to upload file.",
         {"TYPE I", "PASV", "STOR done.txt"}},
        {"in\r\nDELE x/a.txt", "", 0, "0 Line break in argument", {}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.remote);
        // The added brace closes whichever object the row left open. For done.txt the row ends
        // "replies" itself and opens "after", so this brace ends "after" and the one from
        // scriptedLogin ends the whole.
        peers::scenario(scriptedLogin(std::string(r.more) + "}"));
        Session s(peers::scripted(), "zuser", "");
        ASSERT_GT(s.h, 0);
        EXPECT_EQ(s.up(r.remote, dir + "\\a.txt", 2), r.result);
        // Checked before quit, whose own reply replaces the status.
        EXPECT_EQ(s.ftp.status(), r.status);
        s.ftp.quit(s.h);
        s.h = 0;
        Lines got = peers::commands();
        // The slice below drops two entries at the front and QUIT at the end. With 3 entries it is
        // empty, as the line-break row expects; with fewer its start would lie beyond its end.
        ASSERT_GE(got.size(), 3u);
        EXPECT_EQ(got[1], "FEAT");
        EXPECT_EQ(Lines(got.begin() + 2, got.end() - 1), r.sent);
        if (r.result == 1) {
            EXPECT_EQ(peers::readFile(peers::path("stored.bin")), "scripted upload");
        }
    }
}

// The expected size comes from the SIZE reply, or failing that from the count in the RETR reply;
// with neither it stays unknown and the progress reads "0 von 0" though 3 bytes came. A known size
// must be met exactly: 4 bytes against a SIZE of 2 fail despite the 226, with progress stopping at
// 2. A matching size is not enough either, since a 426 at the end still fails.
TEST(FtpTransfers, ScriptedDownloads) {
    const std::string dir = peers::localDir("scripted-down");
    const std::string local = dir + "\\d.txt";
    const std::string data1234(1234, 'q');
    struct Row {
        const char* name;
        // Placed after a comma inside "replies", so a row starts with no comma of its own. The
        // rows use the raw string delimiter j because a reply such as "(9 bytes)" followed by a
        // quote would end a plain raw string.
        std::string replies;  // reply table additions
        std::string data;
        const char* after;    // completion reply
        long result;
        const char* status;
        const char* progress;  // last progress text
        // True in just the rows whose result is 1; a failed download must leave the previous
        // contents.
        bool replaced;
    } rows[] = {
        {"no SIZE, no count", R"j("SIZE d.txt": ["500 Unknown command"])j", "abc", "226 Done", 1, "226 Done", "0 von 0", true},
        {"count in the RETR reply", R"j("SIZE d.txt": ["500 no"], "RETR d.txt": ["150 Opening data connection (1234 bytes)"])j",
         data1234, "226 Done", 1, "226 Done", "1234 von 1234", true},
        {"SIZE answered", R"j("SIZE d.txt": ["213 3"])j", "xyz", "226 Done", 1, "226 Done", "3 von 3", true},
        {"data closed early", R"j("SIZE d.txt": ["213 100"])j", std::string(50, 'h'), "226 Done", 0,
         "0 Transfer incomplete", "50 von 100", false},
        {"short against the RETR count", R"j("SIZE d.txt": ["500 no"], "RETR d.txt": ["150 Here (9 bytes)"])j", "four",
         "226 Done", 0, "0 Transfer incomplete", "4 von 9", false},
        {"more than SIZE said, binary", R"j("SIZE d.txt": ["213 2"])j", "four", "226 Done", 0, "0 Transfer incomplete",
         "2 von 2", false},
        {"completion 426", R"j("SIZE d.txt": ["213 3"])j", "xyz", "426 Connection closed; transfer aborted", 0,
         "426 Connection closed; transfer aborted", "3 von 3", false},
        {"completion 250", R"j("SIZE d.txt": ["213 3"])j", "xyz", "250 Okay", 1, "250 Okay", "3 von 3", true},
        {"RETR refused", R"j("RETR d.txt": ["550 No such file"])j", "", "226 Done", 0, "550 No such file", "", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        peers::scenario(R"({"replies": {"USER zuser": ["230 Welcome"], )" + r.replies + R"(}, "data": {"RETR": ")" +
                        r.data + R"("}, "after": {"RETR": [")" + r.after + R"("]}})");
        // Written anew for each row, since an earlier success has replaced it.
        peers::writeFile(local, "previous");
        Session s(peers::scripted(), "zuser", "");
        ASSERT_GT(s.h, 0);
        peers::TextWindow w;
        EXPECT_EQ(s.down("d.txt", local, 2, w.handle()), r.result);
        EXPECT_EQ(s.ftp.status(), r.status);
        // A refused RETR sets no text at all, so the empty list is compared as an empty string.
        EXPECT_EQ(w.texts.empty() ? "" : w.texts.back(), std::string(r.progress));
        EXPECT_EQ(peers::readFile(local), r.replaced ? r.data : std::string("previous"));
        s.ftp.quit(s.h);
        s.h = 0;
        Lines got = peers::commands();
        ASSERT_GE(got.size(), 6u);
        // Entry 0 is the login, so the slice takes entries 1 to 5 and needs the 6 asserted above.
        // A download sends PASV before TYPE I, the reverse of an upload, and asks for SIZE even
        // where the RETR is then refused.
        EXPECT_EQ(Lines(got.begin() + 1, got.begin() + 6), (Lines{"FEAT", "PASV", "TYPE I", "SIZE d.txt", "RETR d.txt"}));
        EXPECT_EQ(got.back(), "QUIT");
        EXPECT_EQ(s.ftp.statusCode(), 221);  // the completion reply did not answer QUIT
    }
}

// A server that dies during a transfer: both connections close and no completion
// reply comes. The transfer fails with "0 Transfer incomplete", and a download
// leaves the local file as it was, even when every byte SIZE named arrived.
TEST(FtpTransfers, ServerGoneMidTransfer) {
    const std::string dir = peers::localDir("server-gone");
    const std::string local = dir + "\\gone.txt";
    struct Row {
        const char* name;
        bool upload;
        const char* size;  // the SIZE reply
        std::string data;
    } rows[] = {
        {"download cut short", false, "213 100", std::string(50, 'h')},
        {"download whole, no completion", false, "213 3", "xyz"},
        {"upload, no completion", true, "213 3", ""},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // The hang-up is set for both commands, so one scenario text serves the download and
        // upload rows.
        peers::scenario(scriptedLogin(std::string(R"(, "SIZE gone.txt": [")") + r.size + R"("]}, "data": {"RETR": ")" +
                                      r.data + R"("}, "hangup": ["RETR", "STOR"])"));
        peers::writeFile(local, "previous");
        // Counted before the session opens, so the check inside the scope sees exactly what the
        // session and its failed transfer still hold.
        const int open = peers::openNumbers();
        {
            Session s(peers::scripted(), "zuser", "");
            ASSERT_GT(s.h, 0);
            EXPECT_EQ(r.upload ? s.up("gone.txt", local, 2) : s.down("gone.txt", local, 2), 0);
            EXPECT_EQ(s.ftp.status(), "0 Transfer incomplete");
            EXPECT_EQ(peers::openNumbers(), open + 1);  // the control connection only
        }
        EXPECT_EQ(peers::readFile(local), "previous");
        if (r.upload) {
            // The server had received the whole file, yet the upload counts as failed, because
            // only a completion reply confirms it.
            EXPECT_EQ(peers::readFile(peers::path("stored.bin")), "previous");
        }
    }
}

// This call takes the host and login itself instead of a session handle, and its results run the
// other way from upload: 0 is success and 1 is failure.
TEST(FtpTransfers, SystemClientUpload) {
    Ftp ftp;
    const std::string dir = peers::localDir("wininet");
    peers::writeFile(dir + "\\a.txt", "through the system client");
    CreateDirectoryA(peers::root("dir").c_str(), nullptr);
    CreateDirectoryA(peers::root("dir\\sub").c_str(), nullptr);
    // Removes what an earlier run stored, so the file read back below can only come from this
    // upload.
    DeleteFileA(peers::root("dir\\sub\\a.txt").c_str());
    ftp.quit(-5);  // some last reply to keep
    const std::string before = ftp.status();
    short binary = 2;
    EXPECT_EQ(ftp.fileUpload(peers::real().c_str(), "zuser", "zpass", (dir + "\\a.txt").c_str(), "dir\\sub\\a.txt",
                             &binary),
              0);
    EXPECT_EQ(peers::readFile(peers::root("dir\\sub\\a.txt")), "through the system client");
    // The upload must not disturb the last reply kept by the Ftp object.
    EXPECT_EQ(ftp.status(), before);
    // The three failures come from different stages: a port where no server is expected, a wrong
    // password, and a remote name with a line break that would carry a second command.
    EXPECT_EQ(ftp.fileUpload("127.0.0.1:1", "zuser", "zpass", (dir + "\\a.txt").c_str(), "a.txt", &binary), 1);
    EXPECT_EQ(ftp.fileUpload(peers::real().c_str(), "zuser", "wrong", (dir + "\\a.txt").c_str(), "a.txt", &binary), 1);
    EXPECT_EQ(ftp.fileUpload(peers::real().c_str(), "zuser", "zpass", (dir + "\\a.txt").c_str(), "x\r\nDELE a.txt",
                             &binary),
              1);
}
