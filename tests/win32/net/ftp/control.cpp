// Login, replies and directory commands against a real server and the scripted one.
#include <functional>

#include "peers.hpp"

using peers::commands;
using peers::scenario;
using Lines = std::vector<std::string>;

// One session runs the directory and file commands in an order where a step sets up the next:
// "made" is created, refused a second time, entered, left and removed, then old.txt is renamed and
// deleted under its new name. The reply code is read right after the call it belongs to, because
// the next command replaces it.
TEST(FtpControl, RealServerSession) {
    Ftp ftp;
    // Leftovers of an earlier run would turn the first makeDir or the rename into a 550. The
    // results are ignored, as normally there is nothing to remove.
    RemoveDirectoryA(peers::root("made").c_str());
    DeleteFileA(peers::root("renamed.txt").c_str());
    peers::writeFile(peers::root("old.txt"), "hello");

    // The blanks around the user name are part of the test: the login has to end in 230 just as it
    // does with plain "zuser". The folder name " made " further down does the same for changeDir.
    long h = ftp.connect(peers::real().c_str(), " zuser ", "zpass");
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.statusCode(), 230);
    EXPECT_EQ(ftp.curDir(h), "/");
    EXPECT_EQ(ftp.statusCode(), 257);

    EXPECT_EQ(ftp.makeDir(h, "made"), 1);
    EXPECT_EQ(ftp.statusCode(), 257);
    EXPECT_TRUE(peers::exists(peers::root("made")));
    EXPECT_EQ(ftp.makeDir(h, "made"), 0);
    EXPECT_EQ(ftp.statusCode(), 550);

    EXPECT_EQ(ftp.changeDir(h, " made "), 1);
    EXPECT_EQ(ftp.statusCode(), 250);
    EXPECT_EQ(ftp.curDir(h), "/made");
    // Back to the root, since the relative names below ("made", "old.txt") are looked up in the
    // current folder.
    EXPECT_EQ(ftp.changeDir(h, "/"), 1);

    // A refused CWD ends at once with the refusal as the last reply.
    DWORD start = GetTickCount();
    EXPECT_EQ(ftp.changeDir(h, "no-such-dir"), 0);
    // A call that missed the refusal and waited for a further reply would take far longer than 10
    // s. The unsigned difference stays right even if the tick counter wraps between the two
    // readings.
    EXPECT_LT(GetTickCount() - start, 10000u);
    EXPECT_EQ(ftp.statusCode(), 550);
    // A refused change must leave the session in the folder it was in.
    EXPECT_EQ(ftp.curDir(h), "/");

    EXPECT_EQ(ftp.removeDir(h, "made"), 1);
    EXPECT_EQ(ftp.statusCode(), 250);
    EXPECT_FALSE(peers::exists(peers::root("made")));
    EXPECT_EQ(ftp.removeDir(h, "made"), 0);
    EXPECT_EQ(ftp.statusCode(), 550);

    EXPECT_EQ(ftp.fileRename(h, "old.txt", "renamed.txt"), 1);
    EXPECT_EQ(ftp.statusCode(), 250);
    EXPECT_EQ(peers::readFile(peers::root("renamed.txt")), "hello");
    // The first rename took old.txt away, so the same source name is now a missing file.
    EXPECT_EQ(ftp.fileRename(h, "old.txt", "x.txt"), 0);
    EXPECT_EQ(ftp.statusCode(), 550);

    EXPECT_EQ(ftp.fileDelete(h, "renamed.txt"), 1);
    EXPECT_FALSE(peers::exists(peers::root("renamed.txt")));
    EXPECT_EQ(ftp.fileDelete(h, "renamed.txt"), 0);
    EXPECT_EQ(ftp.statusCode(), 550);

    ftp.quit(h);
    EXPECT_EQ(ftp.statusCode(), 221);
    // The handle is closed: commands on it fail at once and record code 0.
    EXPECT_EQ(ftp.makeDir(h, "late"), 0);
    // status() is the code, a blank and the text, so code 0 with an empty text reads "0 " with the
    // blank kept.
    EXPECT_EQ(ftp.status(), "0 ");
}

TEST(FtpControl, RealServerLogins) {
    Ftp ftp;
    long anon = ftp.connect(peers::real().c_str(), "", "");
    ASSERT_GT(anon, 0) << ftp.status();
    EXPECT_EQ(ftp.statusCode(), 230);
    // Anonymous is read-only on the test server.
    EXPECT_EQ(ftp.makeDir(anon, "anon-dir"), 0);
    EXPECT_EQ(ftp.statusCode(), 550);
    ftp.quit(anon);

    // A failed login gives -1 and not 0, so callers test for a result above 0.
    EXPECT_EQ(ftp.connect(peers::real().c_str(), "zuser", "wrong"), -1);
    EXPECT_EQ(ftp.statusCode(), 530);

    struct Row {
        const char* host;
        const char* status;
    } rows[] = {
        {"127.0.0.1:1", "57 Unable to open socket"},       // refused
        {"127.0.0.1:99999", "57 Unable to open socket"},   // not a port
        {"no-such-host.invalid", "57 Unable to open socket"},
    };
    // No server answers in these rows, so code 57 and its text come from the client side. A
    // refused port, a port above 65535 and a name that does not resolve all end in the same
    // status.
    for (const auto& r : rows) {
        EXPECT_EQ(ftp.connect(r.host, "zuser", "zpass"), -1) << r.host;
        EXPECT_EQ(ftp.status(), r.status) << r.host;
    }
}

TEST(FtpControl, LoginConversations) {
    Ftp ftp;
    struct Row {
        const char* name;
        // JSON for the scripted server. An entry under "replies" sets the answer to exactly that
        // command and the rest keeps its default, so "{}" is a login that succeeds.
        std::string scenario;
        const char* user;
        const char* password;
        bool loggedIn;
        // The last reply as code, blank and the rest of the line from its fourth character. "
        // Welcome" therefore gives "0 lcome": " We" is no number and counts as 0, and "lcome" is
        // what remains.
        const char* status;
        // What the server must have received, without the closing QUIT. FEAT follows a successful
        // login, so it is missing in the refused rows. An empty list for a line break shows that
        // the argument was refused before USER went out.
        Lines sent;
    } rows[] = {
        {"multi-line greeting", R"({"greeting": ["220-Hello", "220-more", "220 Ready"]})", "bob", "pw", true,
         "230 Logged in", {"USER bob", "PASS pw", "FEAT"}},
        {"greeting line without a code", R"({"greeting": ["220-Hello", " Welcome"]})", "bob", "pw", false, "0 lcome",
         {}},
        {"421 greeting", R"({"greeting": ["421 Too many users"]})", "bob", "pw", false, "421 Too many users", {}},
        {"USER answered 230", R"({"replies": {"USER bob": ["230 No password needed"]}})", "bob", "pw", true,
         "230 No password needed", {"USER bob", "FEAT"}},
        {"anonymous", "{}", "", "  ", true, "230 Logged in", {"USER anonymous", "PASS mirth", "FEAT"}},
        {"multi-line USER reply", R"({"replies": {"USER bob": ["331-Password", "331 please"]}})", "bob", "pw", true,
         "230 Logged in", {"USER bob", "PASS pw", "FEAT"}},
        {"refused at PASS", R"({"replies": {"PASS pw": ["530 Login incorrect."]}})", "bob", "pw", false,
         "530 Login incorrect.", {"USER bob", "PASS pw"}},
        {"refused at USER", R"({"replies": {"USER bob": ["530 Not allowed"]}})", "bob", "pw", false,
         "530 Not allowed", {"USER bob"}},
        {"line break in user", "{}", "bob\r\nDELE x", "pw", false, "0 Line break in argument", {}},
        {"line break in password", "{}", "bob", "pw\nDELE x", false, "0 Line break in argument", {}},
    };
    for (auto& r : rows) {
        SCOPED_TRACE(r.name);
        const std::string& s = r.scenario;
        scenario(s);
        long h = ftp.connect(peers::scripted().c_str(), r.user, r.password);
        EXPECT_EQ(h > 0, r.loggedIn) << s;
        // Read before quit, whose own reply would replace it. It also shows that the answer to
        // FEAT does not overwrite the login reply.
        EXPECT_EQ(ftp.status(), r.status) << s;
        if (h > 0) ftp.quit(h);
        Lines got = commands();
        // The QUIT comes from the test itself and not from the login, so it is taken off before
        // the comparison, if it is in the log.
        if (h > 0 && !got.empty() && got.back() == "QUIT") got.pop_back();
        EXPECT_EQ(got, r.sent) << s;
    }
}

TEST(FtpControl, AnonymousPasswordSetting) {
    Ftp ftp;
    // A setting of 3000 characters has to arrive whole; a fixed buffer that cut it short would
    // show here. Both strings must outlive the table below, which holds bare pointers into them.
    const std::string longSetting(3000, 'p');
    const std::string longSent = "PASS " + longSetting;
    struct Row {
        const char* setting;  // nullptr: not set
        const char* sent;
    } rows[] = {{"guest@example.org", "PASS guest@example.org"},
                {longSetting.c_str(), longSent.c_str()},
                {"", "PASS mirth"},
                {nullptr, "PASS mirth"}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.sent);
        // A null value deletes the variable, while "" may leave it set but empty; both must fall
        // back to the built-in password. The same Ftp object serves all rows, so the setting has
        // to be looked up at connect time.
        SetEnvironmentVariableA("ZORLIT_FTP_ANONYMOUS_PASSWORD", r.setting);
        scenario("{}");
        long h = ftp.connect(peers::scripted().c_str(), "", "");
        EXPECT_GT(h, 0);
        ftp.quit(h);
        Lines got = commands();
        // Guards the index below: got[0] is the USER command and got[1] the PASS command.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], r.sent);
        // Never shown: the last reply holds the server's words only.
        EXPECT_EQ(ftp.status(), "221 Bye");
    }
    // The environment belongs to the whole process, so a value left here would change later
    // anonymous logins.
    SetEnvironmentVariableA("ZORLIT_FTP_ANONYMOUS_PASSWORD", nullptr);
}

TEST(FtpControl, RefusalsAndOddReplies) {
    Ftp ftp;
    struct Row {
        const char* name;
        const char* replies;                        // entries of the reply table
        // A plain function pointer is enough because the lambdas capture nothing. Numbers are
        // turned into text so that one column serves both the calls that return a long and curDir,
        // which returns a string.
        std::string (*call)(Ftp&, long);            // the export under test, its result as text
        const char* result;
        // For "CWD pub" answered by "200 noise", "250-almost", "250 Okay" the result is "250
        // -almost": the 200 line is passed over, the first 250 line settles the call, and its text
        // starts at the hyphen.
        const char* status;
        Lines sent;                                 // after the login and FEAT
    } rows[] = {
        {"CWD refused", R"("CWD pub": ["550 No such directory"])",
         [](Ftp& f, long h) { return std::to_string(f.changeDir(h, "pub")); }, "0", "550 No such directory",
         {"CWD pub"}},
        {"CWD noise before 250", R"("CWD pub": ["200 noise", "250-almost", "250 Okay"])",
         [](Ftp& f, long h) { return std::to_string(f.changeDir(h, "pub")); }, "1", "250 -almost", {"CWD pub"}},
        {"CWD multi-line refusal", R"("CWD pub": ["550-Not", "550 there"])",
         [](Ftp& f, long h) { return std::to_string(f.changeDir(h, "pub")); }, "0", "550 there", {"CWD pub"}},
        {"PWD with quotes and trailing text", R"("PWD": ["257 \"/pub\" is your current location"])",
         [](Ftp& f, long h) { return f.curDir(h); }, "/pub", "257 \"/pub\" is your current location", {"PWD"}},
        {"PWD refused", R"("PWD": ["550 No"])", [](Ftp& f, long h) { return f.curDir(h); }, "", "550 No", {"PWD"}},
        {"MKD refused", R"("MKD new": ["550 Exists"])",
         [](Ftp& f, long h) { return std::to_string(f.makeDir(h, "new")); }, "0", "550 Exists", {"MKD new"}},
        {"RNFR refused", R"("RNFR a": ["550 No such file"])",
         [](Ftp& f, long h) { return std::to_string(f.fileRename(h, "a", "b")); }, "0", "550 No such file",
         {"RNFR a"}},
        {"RNTO refused", R"("RNFR a": ["350 Ready"], "RNTO b": ["553 Not allowed"])",
         [](Ftp& f, long h) { return std::to_string(f.fileRename(h, "a", "b")); }, "0", "553 Not allowed",
         {"RNFR a", "RNTO b"}},
        {"line break in a path", "",
         [](Ftp& f, long h) { return std::to_string(f.changeDir(h, "pub\r\nDELE x")); }, "0",
         "0 Line break in argument", {}},
        {"line break in a new name", "",
         [](Ftp& f, long h) { return std::to_string(f.fileRename(h, "a", "b\nDELE x")); }, "0",
         "0 Line break in argument", {}},
        {"PASV refused", R"("PASV": ["550 No passive mode"])",
         [](Ftp& f, long h) {
             // The call breaks off at PASV, so TYPE A and LIST are never sent and the result is
             // -1.
             vbt::VbArray list(VT_BSTR, 4);
             return std::to_string(f.fileList(h, peers::scripted().c_str(), list.ref()));
         },
         "-1", "550 No passive mode", {"PASV"}},
        {"LIST refused", R"("LIST": ["450 No files found"])",
         [](Ftp& f, long h) {
             // Here the refusal comes at the last step, after PASV and TYPE A went through, and
             // the result is -1 again.
             vbt::VbArray list(VT_BSTR, 4);
             return std::to_string(f.folderList(h, peers::scripted().c_str(), list.ref()));
         },
         "-1", "450 No files found", {"PASV", "TYPE A", "LIST"}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        // USER answered with 230 makes PASS unnecessary, so the log of each row starts with USER
        // and FEAT and the call's own commands begin at index 2.
        std::string table = R"("USER zuser": ["230 Welcome"])";
        if (*r.replies) table += std::string(", ") + r.replies;
        scenario(R"({"replies": {)" + table + "}}");
        long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
        ASSERT_GT(h, 0) << ftp.status();
        // Started after the login, so the limit covers the call under test alone.
        DWORD start = GetTickCount();
        EXPECT_EQ(r.call(ftp, h), r.result);
        EXPECT_LT(GetTickCount() - start, 10000u);
        EXPECT_EQ(ftp.status(), r.status);
        // The server logs each command before it answers, so all of them are in.
        Lines got = commands();
        // Must hold before got[1] and begin() + 2 are used; a shorter log would put both out of
        // range.
        ASSERT_GE(got.size(), 2u);
        EXPECT_EQ(got[1], "FEAT");
        EXPECT_EQ(Lines(got.begin() + 2, got.end()), r.sent);
        ftp.quit(h);
        // The next row loads a new scenario, so this session's QUIT has to be in the log first;
        // logged late, it could turn up among the next row's commands.
        peers::awaitQuitLogged();
    }
}

TEST(FtpControl, NullArgumentsGiveNeutralResults) {
    // VB passes vbNullString as a null pointer: it reads as "", and nothing crashes.
    Ftp ftp;
    scenario(R"({"replies": {"USER zuser": ["230 Welcome"]}})");
    long h = ftp.connect(peers::scripted().c_str(), "zuser", nullptr);
    ASSERT_GT(h, 0) << ftp.status();
    EXPECT_EQ(ftp.makeDir(h, nullptr), 0);
    // The null name is sent as "MKD " with an empty argument, and the refusal is the server's own
    // answer.
    EXPECT_EQ(ftp.status(), "500 Unknown command");
    EXPECT_EQ(ftp.fileRename(h, nullptr, nullptr), 0);
    // The missing local file is noticed before a command is sent: the log below goes straight from
    // RNFR to PASV.
    EXPECT_EQ(ftp.upload(h, 0, nullptr, nullptr, nullptr, 0), 0);
    EXPECT_EQ(ftp.status(), "1 Local File Not Found");
    // Without an array the listing still runs through PASV, TYPE A and LIST, but reports -1.
    EXPECT_EQ(ftp.fileList(h, peers::scripted().c_str(), nullptr), -1);
    EXPECT_EQ(ftp.parseName(nullptr), "");
    // This function counts the other way round: 1 is failure and 0 success.
    EXPECT_EQ(ftp.fileUpload(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(ftp.changeDir(h, "still-there"), 1);  // the session goes on
    ftp.quit(h);
    EXPECT_EQ(commands(), (Lines{"USER zuser", "FEAT", "MKD ", "RNFR ", "PASV", "TYPE A", "LIST", "CWD still-there", "QUIT"}));
    // The status is the line break and not 57, so arguments are checked before a socket is tried.
    EXPECT_EQ(ftp.connect(nullptr, nullptr, "\n"), -1);
    EXPECT_EQ(ftp.status(), "0 Line break in argument");
}

// Servers that never end a reply. Each step gives up one wait (58.6 s) after the
// reply began, however many lines keep coming, and fails as against a silent
// server: the last reply is code 0 with an empty text. Each case is a CTest
// entry of its own (see fixture.cmake), as it takes the whole wait.
namespace {

// Elapsed time is the tick difference divided by ticks per second: at 10,000,000 ticks per second,
// 586,225,920 ticks are 58.622592 s.
double secondsOf(const std::function<void()>& f) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&t0);
    f();
    QueryPerformanceCounter(&t1);
    return double(t1.QuadPart - t0.QuadPart) / double(freq.QuadPart);
}

// The wait is 58 s and 622592 us; lines arriving all along do not stretch it.
void expectOneWait(double s) {
    // The lower bound leaves about 0.2 s for clock differences, the upper one nearly 3 s for the
    // login steps around the wait. A second wait would come to some 117 s and fail.
    EXPECT_GT(s, 58.4);
    EXPECT_LT(s, 61.5);
}

}  // namespace

// The DISABLED_ prefix keeps a normal run from taking this long; the test runs when disabled tests
// are asked for. "220-" opens a multi-line greeting whose closing "220 " line never comes.
TEST(FtpEndless, DISABLED_Greeting) {
    Ftp ftp;
    scenario(R"({"greeting": ["220-Welcome"], "greeting_forever": "220-and more"})");
    long h = 0;
    expectOneWait(secondsOf([&] { h = ftp.connect(peers::scripted().c_str(), "zuser", "zpass"); }));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(ftp.status(), "0 ");
    EXPECT_EQ(commands(), Lines{});
}

TEST(FtpEndless, DISABLED_ContinuedReply) {
    Ftp ftp;
    scenario(R"({"replies": {"USER zuser": []}, "forever": {"USER zuser": "331-Password, eventually"}})");
    long h = 0;
    expectOneWait(secondsOf([&] { h = ftp.connect(peers::scripted().c_str(), "zuser", "zpass"); }));
    EXPECT_EQ(h, -1);
    EXPECT_EQ(ftp.status(), "0 ");
    // The password must not go out while the reply to USER is still unfinished.
    EXPECT_EQ(commands(), Lines{"USER zuser"});
}

TEST(FtpEndless, DISABLED_Noise) {
    Ftp ftp;
    scenario(R"({"replies": {"USER zuser": ["230 Welcome"], "PWD": []}, "forever": {"PWD": "200 noise"}})");
    long h = ftp.connect(peers::scripted().c_str(), "zuser", "");
    ASSERT_GT(h, 0) << ftp.status();
    // Starts as "x" so that the empty string below can only come from curDir.
    std::string dir = "x";
    // "200 noise" is a complete reply line, but not one that answers PWD, so it is passed over
    // until the wait runs out.
    expectOneWait(secondsOf([&] { dir = ftp.curDir(h); }));
    EXPECT_EQ(dir, "");
    EXPECT_EQ(ftp.status(), "0 ");
    ftp.quit(h);
}

// A server that never answers FEAT: the connect waits one wait for it, then
// goes on as with a server without UTF8.
TEST(FtpEndless, DISABLED_SilentFeat) {
    Ftp ftp;
    scenario(R"({"replies": {"USER zuser": ["230 Welcome"], "FEAT": []}})");
    long h = 0;
    expectOneWait(secondsOf([&] { h = ftp.connect(peers::scripted().c_str(), "zuser", ""); }));
    EXPECT_GT(h, 0);
    EXPECT_EQ(ftp.status(), "230 Welcome");
    // Without UTF8 the byte E9 goes out as it is, and the log below must show that same single
    // byte rather than the pair C3 A9.
    EXPECT_EQ(ftp.changeDir(h, "caf\xE9"), 1);
    ftp.quit(h);
    EXPECT_EQ(commands(), (Lines{"USER zuser", "FEAT", "CWD caf\xE9", "QUIT"}));
}
