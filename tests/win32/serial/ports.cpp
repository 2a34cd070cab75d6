// Serial ports through real pseudo-terminal pairs: the test fixture links COM7
// to COM8 and COM12 to COM13 (socat pty pairs mapped in the Wine prefix). The
// library opens the first name of a pair; the test is the peer on the second.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "dialog.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto ZLOPENCOM = fn<int(const char*)>("ZLOPENCOM");
auto ZLCLOSECOM = fn<void(int)>("ZLCLOSECOM");
auto ZLGETCOM = fn<int(int, int)>("ZLGETCOM");
auto ZLSETCOM = fn<void(int, int, int)>("ZLSETCOM");
auto ZLRESETCOM = fn<void(int)>("ZLRESETCOM");
auto ZLSENDSTRINGCOM = fn<void(int, BSTR*)>("ZLSENDSTRINGCOM");
auto ZLRECEIVECOM = fn<void(int, int, BSTR*)>("ZLRECEIVECOM");
auto ZLOWNERFROMHANDLE = fn<BSTR(short)>("ZLOWNERFROMHANDLE");

const char* const kFixture = "(the serial test fixture maps COM7/COM8 and COM12/COM13; run through ctest)";

// A port opened by the library; closed at the end of the test.
struct Port {
    int h;
    explicit Port(const char* name) : h(ZLOPENCOM(name)) {}
    ~Port() { ZLCLOSECOM(h); }
    bool open() const { return ZLGETCOM(h, 0) != 0; }
    void send(std::string_view bytes) {
        VbString s(bytes);
        ZLSENDSTRINGCOM(h, s.ref());
    }
    std::string receive(int count) {
        VbString s("stale");
        ZLRECEIVECOM(h, count, s.ref());
        return s.str();
    }
    // Polls item 18 until `count` bytes wait (the pty pair forwards asynchronously).
    int waitFor(int count) {
        int waiting = 0;
        for (int i = 0; i < 250 && (waiting = ZLGETCOM(h, 18)) < count; ++i) Sleep(20);
        return waiting;
    }
};

// The other end of a pair, with plain Win32 file calls and a read time-out so
// that a missing byte fails the test instead of hanging it.
struct Peer {
    HANDLE h;
    explicit Peer(const char* name)
        : h(CreateFileA(name, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr)) {
        COMMTIMEOUTS t{};
        t.ReadTotalTimeoutConstant = 3000;
        if (h != INVALID_HANDLE_VALUE) SetCommTimeouts(h, &t);
    }
    ~Peer() { close(); }
    void close() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
        h = INVALID_HANDLE_VALUE;
    }
    bool open() const { return h != INVALID_HANDLE_VALUE; }
    void write(std::string_view bytes) {
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    }
    std::string read(size_t count) {
        std::string out;
        char buf[512];
        while (out.size() < count) {
            DWORD n = 0;
            DWORD want = static_cast<DWORD>(std::min(sizeof buf, count - out.size()));
            if (!ReadFile(h, buf, want, &n, nullptr) || n == 0) break;
            out.append(buf, n);
        }
        return out;
    }
};

std::string allBytes() {
    std::string s;
    for (int i = 0; i < 256; ++i) s += static_cast<char>(i);
    return s;
}

}  // namespace

TEST(SerialPort, BytesTravelBothWays) {
    Port port("COM7");
    Peer peer("\\\\.\\COM8");
    ASSERT_TRUE(port.open()) << kFixture;
    ASSERT_TRUE(peer.open()) << kFixture;

    // Sent: every byte value, zero bytes included, exactly once.
    const std::string bytes = allBytes() + std::string("\0\0end", 5);
    port.send(bytes);
    EXPECT_EQ(peer.read(bytes.size()), bytes);
    EXPECT_EQ(ZLGETCOM(port.h, 21), 0);

    // Received: item 18 counts what waits, a read of that many gets it all.
    const std::string reply("hello\0world\xFF", 12);
    peer.write(reply);
    ASSERT_EQ(port.waitFor(12), 12);
    EXPECT_EQ(port.receive(12), reply);
    EXPECT_EQ(ZLGETCOM(port.h, 18), 0);

    // Reads in pieces keep the order; a count of 0 (or less) gives "" at once.
    peer.write("abcdef");
    ASSERT_EQ(port.waitFor(6), 6);
    EXPECT_EQ(port.receive(0), "");
    EXPECT_EQ(port.receive(-5), "");
    EXPECT_EQ(port.receive(INT32_MAX), "");  // more than memory holds: nothing read, nothing lost
    EXPECT_EQ(port.receive(2), "ab");
    EXPECT_EQ(ZLGETCOM(port.h, 18), 4);
    EXPECT_EQ(port.receive(4), "cdef");

    // An empty send sends nothing.
    port.send("");
    port.send("!");
    EXPECT_EQ(peer.read(1), "!");
}

TEST(SerialPort, ReadAfterThePeerClosedGivesWhatArrived) {
    Port port("COM7");
    ASSERT_TRUE(port.open()) << kFixture;
    {
        Peer peer("\\\\.\\COM8");
        ASSERT_TRUE(peer.open()) << kFixture;
        peer.write("last words");
    }
    ASSERT_EQ(port.waitFor(10), 10);
    EXPECT_EQ(port.receive(10), "last words");
}

// COM10 and up open through the device namespace; so do names given in it.
TEST(SerialPort, TwoDigitPortNumbers) {
    for (const char* name : {"COM12", "  com12  ", "\\\\.\\COM12"}) {
        Port port(name);
        ASSERT_TRUE(port.open()) << name << ' ' << kFixture;
        Peer peer("\\\\.\\COM13");
        ASSERT_TRUE(peer.open()) << kFixture;
        port.send(name);
        EXPECT_EQ(peer.read(std::strlen(name)), name) << name;
    }
}

// What a pty keeps: baud rate, stop bits, CTS flow and XON/XOFF.
TEST(SerialPort, SettingsThePortKeeps) {
    Port port("COM7");
    ASSERT_TRUE(port.open()) << kFixture;
    struct Row {
        int item, value, expected;
    } rows[] = {
        {0, 9600, 9600}, {0, 115200, 115200}, {0, 0, 115200},  // a rate of 0 would hang the line up
        {19, 2, 2},      {19, 0, 0},          {4, 1, -1},
        {4, 0, 0},       {22, 7, -1},         {23, 1, -1}, {22, 0, 0}, {23, 0, 0},
    };
    for (const Row& r : rows) {
        ZLSETCOM(port.h, r.item, r.value);
        EXPECT_EQ(ZLGETCOM(port.h, r.item), r.expected) << "item " << r.item << " set to " << r.value;
    }
    // 8 data bits bring the stop bits down to one on the port itself.
    ZLSETCOM(port.h, 19, 2);
    ZLSETCOM(port.h, 2, 8);
    EXPECT_EQ(ZLGETCOM(port.h, 2), 8);
    EXPECT_EQ(ZLGETCOM(port.h, 19), 0);
    // Read-only items and items outside the table change nothing.
    ZLSETCOM(port.h, 0, 4800);
    ZLSETCOM(port.h, 18, 5);
    ZLSETCOM(port.h, 24, 9600);
    ZLSETCOM(port.h, -1, 9600);
    EXPECT_EQ(ZLGETCOM(port.h, 0), 4800);
    EXPECT_EQ(ZLGETCOM(port.h, 18), 0);
    EXPECT_EQ(ZLGETCOM(port.h, 24), 0);
    EXPECT_EQ(ZLGETCOM(port.h, 3), ZLGETCOM(port.h, 15));

    // The reset switches flow control off and keeps the line settings.
    ZLSETCOM(port.h, 4, 1);
    ZLSETCOM(port.h, 22, 1);
    ZLSETCOM(port.h, 23, 1);
    ZLSETCOM(port.h, 19, 2);
    ZLRESETCOM(port.h);
    for (int item : {4, 22, 23}) EXPECT_EQ(ZLGETCOM(port.h, item), 0) << "item " << item;
    EXPECT_EQ(ZLGETCOM(port.h, 0), 4800);
    EXPECT_EQ(ZLGETCOM(port.h, 19), 2);
}

// A port that does not exist, a name that is no port, a port already open:
// the number comes back, nothing is open under it, and every call does nothing.
TEST(SerialPort, FailedOpens) {
    char folder[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, folder);
    const std::string file = std::string(folder) + "\\serial-not-a-port.txt";
    DeleteFileA(file.c_str());
    Port held("COM7");
    ASSERT_TRUE(held.open()) << kFixture;
    for (const char* name : {"COM99", "LPT77", "", "NUL", "serial-not-a-port.txt"}) {
        Port port(name);
        EXPECT_GT(port.h, 0) << name;
        EXPECT_NE(port.h, held.h) << name;
        EXPECT_EQ(take(ZLOWNERFROMHANDLE(static_cast<short>(port.h))), "") << name << " is held";
        for (int item = 0; item <= 24; ++item) EXPECT_EQ(ZLGETCOM(port.h, item), 0) << name << " item " << item;
        ZLSETCOM(port.h, 0, 9600);
        ZLRESETCOM(port.h);
        port.send("x");
        EXPECT_EQ(port.receive(5), "") << name;
        ZLCLOSECOM(port.h);
    }
    // No file was made for the name that is no port, and a file of that name is
    // not held as a port: sending to it writes nothing into the file.
    EXPECT_EQ(GetFileAttributesA(file.c_str()), INVALID_FILE_ATTRIBUTES);
    HANDLE f = CreateFileA(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD n = 0;
    WriteFile(f, "keep", 4, &n, nullptr);
    CloseHandle(f);
    {
        Port port(file.c_str());
        EXPECT_EQ(ZLGETCOM(port.h, 0), 0);
        EXPECT_EQ(take(ZLOWNERFROMHANDLE(static_cast<short>(port.h))), "");
        port.send("XXXXXXXX");
    }
    char back[16] = {};
    f = CreateFileA(file.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ReadFile(f, back, sizeof back, &n, nullptr);
    CloseHandle(f);
    DeleteFileA(file.c_str());
    EXPECT_EQ(std::string(back, n), "keep");
    // The port held stays open and usable through all this.
    EXPECT_NE(ZLGETCOM(held.h, 0), 0);
    for (int bad : {0, -1, 32768, 1 << 30}) {
        EXPECT_EQ(ZLGETCOM(bad, 0), 0) << bad;
        ZLCLOSECOM(bad);
        VbString s("x");
        ZLRECEIVECOM(bad, 1, s.ref());
        EXPECT_EQ(s.str(), "") << bad;
    }
}

// A closed number is free: calls on it do nothing, a new open works.
TEST(SerialPort, CloseFreesThePort) {
    int h = ZLOPENCOM("COM7");
    ASSERT_NE(ZLGETCOM(h, 0), 0) << kFixture;
    ZLCLOSECOM(h);
    EXPECT_EQ(ZLGETCOM(h, 0), 0);
    ZLCLOSECOM(h);
    Port again("COM7");
    EXPECT_TRUE(again.open());
}

// Port numbers are refused by the socket functions, and socket numbers by the
// port functions: each family acts only on its own kind of number.
TEST(SerialPort, OtherFamiliesNumbersAreRefused) {
    auto ZLCLOSETCP = fn<void(int)>("ZLCLOSETCP");
    auto ZLCLOSEUDP = fn<void(int)>("ZLCLOSEUDP");
    auto ZLSENDTCP = fn<void(int, const char*)>("ZLSENDTCP");
    auto ZLRECEIVETCP = fn<BSTR(int, int)>("ZLRECEIVETCP");
    auto ZLOPENUDPCONNECT = fn<int(int)>("ZLOPENUDPCONNECT");

    Port port("COM7");
    Peer peer("\\\\.\\COM8");
    ASSERT_TRUE(port.open()) << kFixture;
    ASSERT_TRUE(peer.open()) << kFixture;
    EXPECT_EQ(take(ZLOWNERFROMHANDLE(static_cast<short>(port.h))), "COM7");
    ZLSENDTCP(port.h, "tcp");
    EXPECT_EQ(take(ZLRECEIVETCP(port.h, 5)), "");
    ZLCLOSETCP(port.h);
    ZLCLOSEUDP(port.h);
    ASSERT_TRUE(port.open());
    port.send("ok");
    EXPECT_EQ(peer.read(2), "ok");  // "tc" here would mean the socket send reached the port

    const int udp = ZLOPENUDPCONNECT(0);
    ASSERT_NE(take(ZLOWNERFROMHANDLE(static_cast<short>(udp))), "");
    ZLCLOSECOM(udp);
    ZLSETCOM(udp, 0, 9600);
    ZLRESETCOM(udp);
    VbString s("stale");
    ZLSENDSTRINGCOM(udp, s.ref());
    ZLRECEIVECOM(udp, 5, s.ref());
    EXPECT_EQ(s.str(), "");
    EXPECT_EQ(ZLGETCOM(udp, 0), 0);
    EXPECT_NE(take(ZLOWNERFROMHANDLE(static_cast<short>(udp))), "");  // still open
    ZLCLOSEUDP(udp);
    EXPECT_EQ(take(ZLOWNERFROMHANDLE(static_cast<short>(udp))), "");

    Port failed("COM99");
    EXPECT_EQ(take(ZLOWNERFROMHANDLE(static_cast<short>(failed.h))), "");
}

namespace {

// The port dialog runs on a thread of its own, as in a VB form: a window there
// is active when the call is made, and the call returns when the dialog closes.
struct DialogCall {
    const char* port;
    HWND owner = nullptr;
};

DWORD WINAPI showPortDialog(void* p) {
    auto* call = static_cast<DialogCall*>(p);
    call->owner = CreateWindowExA(0, "STATIC", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                  nullptr, nullptr, nullptr);
    SetActiveWindow(call->owner);
    fn<void(const char*)>("ZLGETCONPORTDLG")(call->port);
    DestroyWindow(call->owner);
    return 0;
}

}  // namespace

// The dialog is the spooler's own for the whole trimmed name ("FILE:" is five
// characters; cut to four it names no port), owned by the active window. Names
// the spooler does not know show nothing and return.
TEST(SerialPort, PortDialog) {
    struct Row {
        const char* port;
        const char* title;  // nullptr: no dialog
    } rows[] = {{"  FILE:  ", "Local Port"}, {"FILE", nullptr}, {"", nullptr}, {nullptr, nullptr}};
    for (const Row& r : rows) {
        const std::string name = r.port ? r.port : "(null)";
        DialogCall call{r.port};
        HANDLE thread = CreateThread(nullptr, 0, showPortDialog, &call, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        HWND dialog = nullptr;
        for (int i = 0; i < 200 && !dialog && WaitForSingleObject(thread, 25) == WAIT_TIMEOUT; ++i)
            EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&dialog));
        if (r.title) {
            ASSERT_NE(dialog, nullptr) << name;
            char title[64] = {};
            GetWindowTextA(dialog, title, sizeof title);
            EXPECT_STREQ(title, r.title) << name;
            EXPECT_EQ(GetWindow(dialog, GW_OWNER), call.owner) << name;
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        } else {
            EXPECT_EQ(dialog, nullptr) << name;
            if (dialog) PostMessageA(dialog, WM_CLOSE, 0, 0);
        }
        EXPECT_EQ(WaitForSingleObject(thread, 5000), WAIT_OBJECT_0) << name << ": the call did not return";
        CloseHandle(thread);
    }
}
