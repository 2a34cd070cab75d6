// The examples of the FTP reference page, call for call, against the real
// server: its address, user and password stand for ftp.example.com, alice and
// secret. The page's local file is %TEMP%\zl-ftp.txt; here it lives in a folder
// of this run's own, as code-page runs go on beside each other.
#include "peers.hpp"

namespace {

const char* const kUser = "zuser";

// Open f For Output: Print #1, "hello": Close #1
std::string helloFile(const char* name) {
    // The seven bytes are compared one for one after a transfer, so the CR LF matters. The caller
    // gets the full path and deletes the file.
    std::string f = peers::localDir("examples") + "\\" + name;
    peers::writeFile(f, "hello\r\n");
    return f;
}

// The members are initialised in the order they are declared, and h needs both ftp and host, so it
// has to stay last. A failed login leaves h at -1, which the test must check; there is no
// destructor that quits, so the test does that too.
struct Login {
    Ftp ftp;
    std::string host = peers::real();
    long h = ftp.connect(host.c_str(), kUser, "zpass");
};

}  // namespace

TEST(Example, ZLFTPCONNECT) {
    Ftp ftp;
    const std::string host = peers::real();
    long h = ftp.connect(host.c_str(), "zuser", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.statusCode(), 230);
    ftp.quit(h);
    // The first session is closed by now, so this failure stands on its own and its 530 replaces
    // the 221 of the quit.
    EXPECT_EQ(ftp.connect(host.c_str(), "zuser", "wrong"), -1);
    EXPECT_EQ(ftp.statusCode(), 530);
}

TEST(Example, ZLFTPSTATUSCODE) {
    Ftp ftp;
    // Needs no server, as the connection to port 1 is expected to be refused. The code and the
    // text are the two halves of "57 Unable to open socket".
    EXPECT_EQ(ftp.connect("127.0.0.1:1", "alice", "secret"), -1);
    EXPECT_EQ(ftp.statusCode(), 57);
    EXPECT_EQ(ftp.statusMsg(), "Unable to open socket");
}

TEST(Example, ZLFTPSTATUSMSG) {
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    // The line break is caught on the client side, hence code 0 instead of a server's reply code,
    // and the session can still be closed normally.
    EXPECT_EQ(s.ftp.changeDir(s.h, "pub\r\nDELE x"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 0);
    EXPECT_EQ(s.ftp.statusMsg(), "Line break in argument");
    s.ftp.quit(s.h);
}

TEST(Example, ZLFTPQUIT) {
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    s.ftp.quit(s.h);
    EXPECT_EQ(s.ftp.statusCode(), 221);
    // The number in s.h is unchanged but no longer stands for an open session, so the call gives 0
    // and the 221 is replaced by code 0.
    EXPECT_EQ(s.ftp.changeDir(s.h, "/"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 0);
}

TEST(Example, ZLFTPCHANGEDIR) {
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.changeDir(s.h, "/"), 1);
    EXPECT_EQ(s.ftp.statusCode(), 250);
    EXPECT_EQ(s.ftp.changeDir(s.h, "no-such-folder"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    s.ftp.quit(s.h);
}

TEST(Example, ZLFTPCURDIR) {
    // Clears what a broken-off run may have left, or makeDir would be refused with 550.
    // RemoveDirectoryA takes an empty folder only.
    RemoveDirectoryA(peers::root("zl-docs").c_str());
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.makeDir(s.h, "zl-docs"), 1);
    EXPECT_EQ(s.ftp.changeDir(s.h, "/zl-docs"), 1);
    EXPECT_EQ(s.ftp.curDir(s.h), "/zl-docs");
    EXPECT_EQ(s.ftp.statusCode(), 257);
    // The folder has to be left before it is removed, and the relative name in removeDir is looked
    // up from the root.
    EXPECT_EQ(s.ftp.changeDir(s.h, "/"), 1);
    EXPECT_EQ(s.ftp.removeDir(s.h, "zl-docs"), 1);
    s.ftp.quit(s.h);
}

TEST(Example, ZLFTPMAKEDIR) {
    RemoveDirectoryA(peers::root("zl-new").c_str());
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.makeDir(s.h, "zl-new"), 1);
    // Looks at the server's folder on disk, so the result does not rest on the reply alone.
    EXPECT_TRUE(peers::exists(peers::root("zl-new")));
    EXPECT_EQ(s.ftp.makeDir(s.h, "zl-new"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    EXPECT_EQ(s.ftp.removeDir(s.h, "zl-new"), 1);
    s.ftp.quit(s.h);
}

TEST(Example, ZLFTPREMOVEDIR) {
    RemoveDirectoryA(peers::root("zl-old").c_str());
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.makeDir(s.h, "zl-old"), 1);
    EXPECT_EQ(s.ftp.removeDir(s.h, "zl-old"), 1);
    EXPECT_FALSE(peers::exists(peers::root("zl-old")));
    EXPECT_EQ(s.ftp.removeDir(s.h, "zl-old"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    s.ftp.quit(s.h);
}

TEST(Example, ZLFTPFILEDELETE) {
    std::string f = helloFile("zl-ftp.txt");
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.upload(s.h, 0, s.host.c_str(), "/zl-del.txt", f.c_str(), 2), 1);
    EXPECT_EQ(s.ftp.fileDelete(s.h, "/zl-del.txt"), 1);
    EXPECT_FALSE(peers::exists(peers::root("zl-del.txt")));
    // Deleting the same name again is the simplest sure way to a missing file.
    EXPECT_EQ(s.ftp.fileDelete(s.h, "/zl-del.txt"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    s.ftp.quit(s.h);
    // Besides cleaning up, this would normally fail if the upload had left its handle to the file
    // open.
    EXPECT_TRUE(DeleteFileA(f.c_str()));
}

TEST(Example, ZLFTPFILERENAME) {
    std::string f = helloFile("zl-ftp.txt");
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.upload(s.h, 0, s.host.c_str(), "/zl-a.txt", f.c_str(), 2), 1);
    EXPECT_EQ(s.ftp.fileRename(s.h, "/zl-a.txt", "/zl-b.txt"), 1);
    // The content is checked under the new name, which proves a move of the file and not just a
    // positive reply.
    EXPECT_EQ(peers::readFile(peers::root("zl-b.txt")), "hello\r\n");
    EXPECT_EQ(s.ftp.fileRename(s.h, "/zl-a.txt", "/zl-c.txt"), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    EXPECT_EQ(s.ftp.fileDelete(s.h, "/zl-b.txt"), 1);
    s.ftp.quit(s.h);
    EXPECT_TRUE(DeleteFileA(f.c_str()));
}

namespace {

// The server's folder /zl-list: the folders b and A and the file notes.txt.
struct ListFolder : Login {
    // Login is built first, so h already holds its result here. The results of the creating calls
    // are ignored, because the folders stay on the server and exist from the second run on.
    ListFolder() {
        CreateDirectoryA(peers::root("zl-list").c_str(), nullptr);
        CreateDirectoryA(peers::root("zl-list\\b").c_str(), nullptr);
        CreateDirectoryA(peers::root("zl-list\\A").c_str(), nullptr);
        peers::writeFile(peers::root("zl-list\\notes.txt"), "notes");
        // Without a login cd keeps its 0, and the tests check it for 1, as the listings below
        // cover the current folder.
        if (h > 0) cd = ftp.changeDir(h, "/zl-list");
    }
    // Closes the session even when an ASSERT leaves the test early. ftp belongs to the base and is
    // still alive at this point.
    ~ListFolder() {
        if (h > 0) ftp.quit(h);
    }
    long cd = 0;
};

}  // namespace

TEST(Example, ZLFTPFOLDERLIST) {
    ListFolder s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.cd, 1);
    vbt::VbArray names(VT_BSTR, 10);
    // The result is the index of the last entry: two folders give 1. notes.txt is a file and is
    // not counted.
    EXPECT_EQ(s.ftp.folderList(s.h, s.host.c_str(), names.ref()), 1);
    std::vector<std::string> got = elements(names);
    EXPECT_EQ(got[0], "A");
    EXPECT_EQ(got[1], "b");
    EXPECT_EQ(s.ftp.statusCode(), 226);
    vbt::VbArray one(VT_BSTR, 1);
    // The array has room for one name, so "A" alone is stored, yet the result is still 1. A caller
    // can tell from this that the array was too small.
    EXPECT_EQ(s.ftp.folderList(s.h, s.host.c_str(), one.ref()), 1);
    EXPECT_EQ(elements(one), std::vector<std::string>{"A"});
}

TEST(Example, ZLFTPFOLDERLISTEX) {
    ListFolder s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.cd, 1);
    vbt::VbArray lines(VT_BSTR, 10);
    EXPECT_EQ(s.ftp.folderListEx(s.h, s.host.c_str(), lines.ref()), 1);
    std::string first = elements(lines)[0];
    // The Ex form hands back whole listing lines: "d" at the start marks a folder, and parseName
    // takes the name from the line.
    EXPECT_EQ(first.substr(0, 1), "d");
    EXPECT_EQ(s.ftp.parseName(first.c_str()), "A");
}

TEST(Example, ZLFTPFILELIST) {
    ListFolder s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.cd, 1);
    vbt::VbArray names(VT_BSTR, 10);
    // One file gives 0, the index of the first element. 0 is therefore a success here, and -1
    // means that there is none.
    EXPECT_EQ(s.ftp.fileList(s.h, s.host.c_str(), names.ref()), 0);
    EXPECT_EQ(elements(names)[0], "notes.txt");
}

TEST(Example, ZLFTPFILELISTEX) {
    ListFolder s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.cd, 1);
    vbt::VbArray lines(VT_BSTR, 10);
    EXPECT_EQ(s.ftp.fileListEx(s.h, s.host.c_str(), lines.ref()), 0);
    std::string first = elements(lines)[0];
    EXPECT_EQ(first.substr(0, 1), "-");
    EXPECT_EQ(s.ftp.parseName(first.c_str()), "notes.txt");
}

TEST(Example, ZLFTPFILEPARSENAME) {
    Ftp ftp;
    // The name starts at the ninth field and may hold blanks, but a run of blanks comes back as
    // one: "my   file.txt" gives "my file.txt".
    EXPECT_EQ(ftp.parseName("-rw-r--r--   1 ftp ftp   1024 Jan 31 12:00 my   file.txt"), "my file.txt");
    // Too few fields for a listing line, so there is no name to return.
    EXPECT_EQ(ftp.parseName("total 12"), "");
    EXPECT_EQ(ftp.parseName("drwxr-xr-x 2 ftp ftp 4096 Jan 31 12:00 .."), "..");
}

TEST(Example, ZLFTPFILEUPLOAD) {
    std::string f = helloFile("zl-ftp.txt");
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.upload(s.h, 0, s.host.c_str(), "/zl-up.txt", f.c_str(), 2), 1);
    EXPECT_EQ(s.ftp.statusCode(), 226);
    EXPECT_EQ(peers::readFile(peers::root("zl-up.txt")), "hello\r\n");
    // The missing local file ends the call with code 1, which is the client's own and not a reply
    // of the server.
    EXPECT_EQ(s.ftp.upload(s.h, 0, s.host.c_str(), "/zl-up.txt", (f + ".none").c_str(), 2), 0);
    EXPECT_EQ(s.ftp.status(), "1 Local File Not Found");
    EXPECT_EQ(s.ftp.fileDelete(s.h, "/zl-up.txt"), 1);
    s.ftp.quit(s.h);
    EXPECT_TRUE(DeleteFileA(f.c_str()));
}

TEST(Example, ZLFTPFILEDOWNLOAD) {
    std::string f = helloFile("zl-ftp.txt");
    std::string copy = f + ".copy";
    // A copy from an earlier run could hide a download that wrote nothing.
    DeleteFileA(copy.c_str());
    Login s;
    ASSERT_GT(s.h, 0) << s.ftp.status();
    EXPECT_EQ(s.ftp.upload(s.h, 0, s.host.c_str(), "/zl-down.txt", f.c_str(), 2), 1);
    EXPECT_EQ(s.ftp.download(s.h, 0, s.host.c_str(), "/zl-down.txt", copy.c_str(), 2), 1);
    EXPECT_EQ(peers::readFile(copy), "hello\r\n");
    EXPECT_EQ(s.ftp.download(s.h, 0, s.host.c_str(), "/zl-none.txt", copy.c_str(), 2), 0);
    EXPECT_EQ(s.ftp.statusCode(), 550);
    // A refused download must not create, empty or cut the local file: the copy of the first
    // download is still whole.
    EXPECT_EQ(peers::readFile(copy), "hello\r\n");
    EXPECT_EQ(s.ftp.fileDelete(s.h, "/zl-down.txt"), 1);
    s.ftp.quit(s.h);
    EXPECT_TRUE(DeleteFileA(f.c_str()));
    EXPECT_TRUE(DeleteFileA(copy.c_str()));
}

TEST(Example, ZLFILEUPLOAD) {
    std::string f = helloFile("zl-one.txt");
    // Removed first, so that the content read below can only come from this upload.
    DeleteFileA(peers::root("zl-one.txt").c_str());
    Ftp ftp;
    const std::string host = peers::real();
    short flags = 2;
    // This function logs in by itself and takes no handle. 0 is success and 1 failure, the reverse
    // of upload, and the flags are passed by address.
    EXPECT_EQ(ftp.fileUpload(host.c_str(), "zuser", "zpass", f.c_str(), "zl-one.txt", &flags), 0);
    EXPECT_EQ(peers::readFile(peers::root("zl-one.txt")), "hello\r\n");
    EXPECT_EQ(ftp.fileUpload(host.c_str(), "zuser", "wrong", f.c_str(), "zl-one.txt", &flags), 1);
    EXPECT_EQ(ftp.fileUpload(("ftps://" + host).c_str(), "zuser", "zpass", f.c_str(), "zl-one.txt", &flags), 1);
    EXPECT_TRUE(DeleteFileA(f.c_str()));
}
