// Err.LastDllError after the serial-port functions, on the fixture's pty pair
// COM7/COM8 (the library opens COM7, the test is the peer on COM8).
#include <gtest/gtest.h>

#include <string>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {
constexpr DWORD kRefused = ERROR_INVALID_PARAMETER;
constexpr int kNotOpen = 31999;  // a number nothing holds
}  // namespace

TEST(LastError, SerialPorts) {
    auto open = fn<int(const char*)>("ZLOPENCOM");
    auto close = fn<void(int)>("ZLCLOSECOM");
    auto get = fn<int(int, int)>("ZLGETCOM");
    auto set = fn<void(int, int, int)>("ZLSETCOM");
    auto reset = fn<void(int)>("ZLRESETCOM");
    auto send = fn<void(int, BSTR*)>("ZLSENDSTRINGCOM");
    auto receive = fn<void(int, int, BSTR*)>("ZLRECEIVECOM");
    auto portDialog = fn<void(const char*)>("ZLGETCONPORTDLG");
    HANDLE peer = CreateFileA("\\\\.\\COM8", GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(peer, INVALID_HANDLE_VALUE) << "(the serial test fixture maps COM7/COM8; run through ctest)";
    int h = 0;
    VbString hello("hello"), got("stale");
    expectCauses({
        {"ZLOPENCOM", [&] {
             auto [r, e] = withLastError([&] { return open("COM7"); });
             h = r;
             return e;
         }, 0},
        {"ZLOPENCOM of a port that does not exist", [&] { return withLastError([&] { return open("COM97"); }).second; }, ERROR_FILE_NOT_FOUND},
        {"ZLGETCOM", [&] {
             auto [r, e] = withLastError([&] { return get(h, 0); });
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLGETCOM of a number not open", [&] { return withLastError([&] { return get(kNotOpen, 0); }).second; }, kRefused},
        {"ZLGETCOM of no such item", [&] { return withLastError([&] { return get(h, 999); }).second; }, kRefused},
        {"ZLSETCOM", [&] { return lastErrorOf([&] { set(h, 0, 9600); }); }, 0},
        {"ZLSETCOM of a number not open", [&] { return lastErrorOf([&] { set(kNotOpen, 0, 9600); }); }, kRefused},
        {"ZLSETCOM of no such item", [&] { return lastErrorOf([&] { set(h, 999, 1); }); }, kRefused},
        {"ZLRESETCOM", [&] { return lastErrorOf([&] { reset(h); }); }, 0},
        {"ZLRESETCOM of a number not open", [&] { return lastErrorOf([&] { reset(kNotOpen); }); }, kRefused},
        {"ZLSENDSTRINGCOM", [&] {
             DWORD e = lastErrorOf([&] { send(h, hello.ref()); });
             // The peer takes the bytes, so that none are left for the next test.
             COMMTIMEOUTS t{};
             t.ReadTotalTimeoutConstant = 3000;
             SetCommTimeouts(peer, &t);
             char buf[5] = {};
             DWORD n = 0, got = 0;
             while (got < 5 && ReadFile(peer, buf + got, 5 - got, &n, nullptr) && n > 0) got += n;
             EXPECT_EQ(std::string(buf, got), "hello");
             return e;
         }, 0},
        {"ZLSENDSTRINGCOM to a number not open", [&] { return lastErrorOf([&] { send(kNotOpen, hello.ref()); }); }, kRefused},
        {"ZLRECEIVECOM", [&] {
             DWORD n = 0;
             WriteFile(peer, "abc", 3, &n, nullptr);
             for (int i = 0; i < 250 && get(h, 18) < 3; ++i) Sleep(20);
             DWORD e = lastErrorOf([&] { receive(h, 3, got.ref()); });
             EXPECT_EQ(got.str(), "abc");
             return e;
         }, 0},
        {"ZLRECEIVECOM of no bytes", [&] { return lastErrorOf([&] { receive(h, 0, got.ref()); }); }, kRefused},
        {"ZLRECEIVECOM from a number not open", [&] { return lastErrorOf([&] { receive(kNotOpen, 3, got.ref()); }); }, kRefused},
        {"ZLCLOSECOM", [&] { return lastErrorOf([&] { close(h); }); }, 0},
        {"ZLCLOSECOM again", [&] { return lastErrorOf([&] { close(h); }); }, kRefused},
        {"ZLGETCONPORTDLG of a name the spooler does not know: the spooler's own error", [&] { return lastErrorOf([&] { portDialog("NOSUCHPORT"); }); }, ERROR_NOT_SUPPORTED},
    });
    CloseHandle(peer);
}
