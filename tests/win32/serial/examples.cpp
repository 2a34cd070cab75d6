// The examples of the serial reference page, call for call. The page's instrument
// is the test on COM8, the other end of the fixture's pair with COM7.
#include <gtest/gtest.h>

#include <string>

#include "dialog.hpp"
#include "example.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

auto openCom() { return vfn<int32_t(const char*)>("ZLOPENCOM"); }
auto closeCom() { return fn<void(int32_t)>("ZLCLOSECOM"); }
auto getCom() { return fn<int32_t(int32_t, int32_t)>("ZLGETCOM"); }
auto setCom() { return fn<void(int32_t, int32_t, int32_t)>("ZLSETCOM"); }
auto owner() { return fn<BSTR(int16_t)>("ZLOWNERFROMHANDLE"); }

enum : int32_t { kBaud = 0, kDataBits = 2, kCts = 4, kParity = 13, kWaiting = 18, kStopBits = 19, kXonIn = 22 };

const char* const kFixture = "(the serial test fixture maps COM7/COM8; run through ctest)";

// The instrument: the pair's other end, with a read time-out so that a missing
// byte fails the test instead of hanging it.
struct Instrument {
    HANDLE h = CreateFileA("\\\\.\\COM8", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    Instrument() {
        COMMTIMEOUTS t{};
        t.ReadTotalTimeoutConstant = 3000;
        if (h != INVALID_HANDLE_VALUE) SetCommTimeouts(h, &t);
    }
    ~Instrument() {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
    std::string read(size_t count) {
        std::string out(count, '\0');
        DWORD n = 0;
        size_t got = 0;
        while (got < count && ReadFile(h, &out[got], static_cast<DWORD>(count - got), &n, nullptr) && n > 0) got += n;
        out.resize(got);
        return out;
    }
    void write(const std::string& bytes) {
        DWORD n = 0;
        WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &n, nullptr);
    }
};

}  // namespace

TEST(Example, ZLOPENCOM) {
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    EXPECT_EQ(take(owner()(static_cast<int16_t>(h))), "COM7");
    closeCom()(h);
    const std::string notPort = tempFile("zl-not-a-port.txt");
    h = openCom()(notPort);
    EXPECT_EQ(getCom()(h, kBaud), 0);
    EXPECT_EQ(GetFileAttributesA(notPort.c_str()), INVALID_FILE_ATTRIBUTES);  // and no file made
}

TEST(Example, ZLCLOSECOM) {
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    closeCom()(h);
    EXPECT_EQ(getCom()(h, kBaud), 0);
    closeCom()(h);
    EXPECT_EQ(take(owner()(static_cast<int16_t>(h))), "");
}

TEST(Example, ZLGETCOM) {
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    setCom()(h, kBaud, 19200);
    EXPECT_EQ(getCom()(h, kBaud), 19200);
    EXPECT_EQ(getCom()(h, kWaiting), 0);
    EXPECT_EQ(getCom()(h, 99), 0);
    closeCom()(h);
}

TEST(Example, ZLSETCOM) {
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    setCom()(h, kBaud, 9600);
    setCom()(h, kDataBits, 8);
    setCom()(h, kParity, 0);
    setCom()(h, kStopBits, 2);
    setCom()(h, kBaud, 0);
    EXPECT_EQ(getCom()(h, kBaud), 9600);
    EXPECT_EQ(getCom()(h, kStopBits), 2);
    closeCom()(h);
}

TEST(Example, ZLRESETCOM) {
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    setCom()(h, kBaud, 9600);
    setCom()(h, kXonIn, -1);
    setCom()(h, kCts, -1);
    ASSERT_EQ(getCom()(h, kXonIn), -1);  // the pty keeps both, so the reset has work to do
    ASSERT_EQ(getCom()(h, kCts), -1);
    fn<void(int32_t)>("ZLRESETCOM")(h);
    EXPECT_EQ(getCom()(h, kXonIn), 0);
    EXPECT_EQ(getCom()(h, kCts), 0);
    EXPECT_EQ(getCom()(h, kBaud), 9600);
    closeCom()(h);
}

TEST(Example, ZLSENDSTRINGCOM) {
    Instrument instrument;
    ASSERT_NE(instrument.h, INVALID_HANDLE_VALUE) << kFixture;
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    VbString text("READ?\r");
    fn<void(int32_t, BSTR*)>("ZLSENDSTRINGCOM")(h, text.ref());
    EXPECT_EQ(instrument.read(6), "READ?\r");
    closeCom()(h);
}

TEST(Example, ZLRECEIVECOM) {
    Instrument instrument;
    ASSERT_NE(instrument.h, INVALID_HANDLE_VALUE) << kFixture;
    int32_t h = openCom()("COM7");
    ASSERT_NE(getCom()(h, kBaud), 0) << kFixture;
    setCom()(h, kBaud, 9600);
    setCom()(h, kDataBits, 8);
    fn<void(int32_t)>("ZLRESETCOM")(h);
    VbString question("READ?\r");
    fn<void(int32_t, BSTR*)>("ZLSENDSTRINGCOM")(h, question.ref());
    ASSERT_EQ(instrument.read(6), "READ?\r");
    instrument.write("42.5");
    // Timer and DoEvents: poll item 18 for up to two seconds.
    int32_t waiting = 0;
    const DWORD t = GetTickCount();
    do {
        waiting = getCom()(h, kWaiting);
        Sleep(10);
    } while (waiting == 0 && GetTickCount() - t < 2000);
    ASSERT_GT(waiting, 0);
    VbString reply;
    fn<void(int32_t, int32_t, BSTR*)>("ZLRECEIVECOM")(h, waiting, reply.ref());
    EXPECT_EQ(reply.str(), std::string("42.5").substr(0, waiting));
    EXPECT_EQ(waiting, 4);
    closeCom()(h);
}

namespace {

DWORD WINAPI portDialog(void* port) {
    vfn<void(const char*)>("ZLGETCONPORTDLG")(static_cast<const char*>(port));
    return 0;
}

}  // namespace

// Each call returns: "COM1:" once its dialog (where the system shows one) is
// closed, "NOPORT:" at once without a dialog.
TEST(Example, ZLGETCONPORTDLG) {
    for (const char* port : {"COM1:", "NOPORT:"}) {
        SCOPED_TRACE(port);
        HANDLE thread = CreateThread(nullptr, 0, portDialog, const_cast<char*>(port), 0, nullptr);
        ASSERT_NE(thread, nullptr);
        HWND dialog = nullptr;
        for (int i = 0; i < 80 && !dialog && WaitForSingleObject(thread, 25) == WAIT_TIMEOUT; ++i)
            EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&dialog));
        if (std::string(port) == "NOPORT:") {
            EXPECT_EQ(dialog, nullptr);
        }
        if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
        EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
        CloseHandle(thread);
    }
}
