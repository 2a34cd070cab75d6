// Err.LastDllError after the frame's functions: 0 after every call that did what
// was asked (whatever the thread's last error was before), the cause after a
// refused argument or a failed Windows call; and the FormatMessage call that
// ZorlitErrorText in Zorlit.bas makes, which turns those numbers into text.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "lasterror.hpp"
#include "vbcall.hpp"

using namespace vbt;

namespace {

// A VB Sub with no arguments, as ZLCALLTHREAD runs it.
void __stdcall quickThread() {}

// What ZorlitErrorText does, call for call: FormatMessageA from the system's
// table (WinInet's for 12000 to 12999), inserts ignored, a 1024-byte buffer,
// the trailing line break and spaces cut.
std::string errorText(DWORD code) {
    constexpr DWORD fromHModule = 0x800, fromSystem = 0x1000, ignoreInserts = 0x200;
    char buffer[1024];
    DWORD n;
    if (code >= 12000 && code <= 12999)
        n = FormatMessageA(fromHModule | fromSystem | ignoreInserts, GetModuleHandleA("wininet.dll"), code, 0, buffer,
                           sizeof buffer, nullptr);
    else
        n = FormatMessageA(fromSystem | ignoreInserts, nullptr, code, 0, buffer, sizeof buffer, nullptr);
    std::string text(buffer, n);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}

}  // namespace

TEST(LastError, ValuesAndBits) {
    auto version = fn<BSTR()>("ZLVERSION");
    auto lobyte = fn<short(short)>("ZLLOBYTE");
    auto hibyte = fn<short(short)>("ZLHIBYTE");
    auto loword = fn<int(int)>("ZLLOWORD");
    auto hiword = fn<int(int)>("ZLHIWORD");
    auto loint = fn<short(int)>("ZLLOINT");
    auto hiint = fn<short(int)>("ZLHIINT");
    auto rotate = fn<void(BSTR*, int*, unsigned char)>("ZLROTATE");
    auto bins = fn<BSTR(int)>("ZLBINS");
    auto oct = fn<BSTR(int)>("ZLOCT");
    struct Rgb {
        int r, g, b;
    };
    auto split = fn<void(int, Rgb*)>("ZLRGBSPLIT");
    auto getbit = fn<int(int, short)>("ZLGETBIT");
    auto setbit = fn<void(int*, short, unsigned char)>("ZLSETBIT");
    auto toLong = fn<int(const char*)>("ZLSETHEXTOLONG");
    auto toInt = fn<short(const char*)>("ZLSETHEXTOINT");
    auto incr = fn<void(short*, short)>("ZLINCR");
    auto decr = fn<void(short*, short)>("ZLDECR");
    auto incrl = fn<void(int*, int)>("ZLINCRL");
    auto decrl = fn<void(int*, int)>("ZLDECRL");
    auto swaps = fn<void(BSTR*, BSTR*)>("ZLSWAPS");
    auto swapn = fn<void(int*, int*)>("ZLSWAPN");
    auto swapf = fn<void(double*, double*)>("ZLSWAPF");
    auto ostern = fn<void(short, unsigned char*, unsigned char*)>("ZLOSTERN");
    auto interval = fn<BSTR(int)>("ZLTIMEINTERVAL");
    VbString left("L"), a("a"), b("b");
    int value = 1, other = 2;
    short word = 1;
    double x = 1, y = 2;
    Rgb parts{};
    unsigned char day = 0, month = 0;
    expectCauses({
        {"ZLVERSION", [&] {
             auto [r, e] = withLastError([&] { return version(); });
             EXPECT_EQ(take(r), "Zorlit.DLL Version 2.1.01 Build 190");
             return e;
         }, 0},
        {"ZLLOBYTE", [&] { return withLastError([&] { return lobyte(0x1234); }).second; }, 0},
        {"ZLHIBYTE", [&] { return withLastError([&] { return hibyte(0x1234); }).second; }, 0},
        {"ZLLOWORD", [&] { return withLastError([&] { return loword(0x12345678); }).second; }, 0},
        {"ZLHIWORD", [&] { return withLastError([&] { return hiword(0x12345678); }).second; }, 0},
        {"ZLLOINT", [&] { return withLastError([&] { return loint(0x12345678); }).second; }, 0},
        {"ZLHIINT", [&] { return withLastError([&] { return hiint(0x12345678); }).second; }, 0},
        {"ZLROTATE", [&] { return lastErrorOf([&] { rotate(left.ref(), &value, 1); }); }, 0},
        {"ZLBINS", [&] { auto [r, e] = withLastError([&] { return bins(5); }); SysFreeString(r); return e; }, 0},
        {"ZLOCT", [&] { auto [r, e] = withLastError([&] { return oct(8); }); SysFreeString(r); return e; }, 0},
        {"ZLRGBSPLIT", [&] { return lastErrorOf([&] { split(0xFF8040, &parts); }); }, 0},
        {"ZLGETBIT", [&] { return withLastError([&] { return getbit(2, 1); }).second; }, 0},
        {"ZLGETBIT of bit 32", [&] {
             auto [r, e] = withLastError([&] { return getbit(-1, 32); });
             EXPECT_EQ(r, 0);
             return e;
         }, ERROR_INVALID_PARAMETER},
        {"ZLSETBIT", [&] { return lastErrorOf([&] { setbit(&value, 3, 1); }); }, 0},
        {"ZLSETBIT to 2", [&] { return lastErrorOf([&] { setbit(&value, 3, 2); }); }, ERROR_INVALID_PARAMETER},
        {"ZLSETHEXTOLONG", [&] { return withLastError([&] { return toLong("FF"); }).second; }, 0},
        {"ZLSETHEXTOINT", [&] { return withLastError([&] { return toInt("FF"); }).second; }, 0},
        {"ZLINCR", [&] { return lastErrorOf([&] { incr(&word, 1); }); }, 0},
        {"ZLDECR", [&] { return lastErrorOf([&] { decr(&word, 1); }); }, 0},
        {"ZLINCRL", [&] { return lastErrorOf([&] { incrl(&value, 1); }); }, 0},
        {"ZLDECRL", [&] { return lastErrorOf([&] { decrl(&value, 1); }); }, 0},
        {"ZLSWAPS", [&] { return lastErrorOf([&] { swaps(a.ref(), b.ref()); }); }, 0},
        {"ZLSWAPN", [&] { return lastErrorOf([&] { swapn(&value, &other); }); }, 0},
        {"ZLSWAPF", [&] { return lastErrorOf([&] { swapf(&x, &y); }); }, 0},
        {"ZLOSTERN", [&] { return lastErrorOf([&] { ostern(2027, &day, &month); }); }, 0},
        {"ZLTIMEINTERVAL", [&] {
             auto [r, e] = withLastError([&] { return interval(3725); });
             EXPECT_EQ(take(r), "01:02:05");
             return e;
         }, 0},
    });
    EXPECT_EQ(a.str(), "b");
}

TEST(LastError, Memory) {
    auto peek = fn<unsigned char(LongPtr)>("ZLPEEK");
    auto peeki = fn<short(LongPtr)>("ZLPEEKI");
    auto peekl = fn<int(LongPtr)>("ZLPEEKL");
    auto peeks = fn<BSTR(LongPtr*, int)>("ZLPEEKS");
    auto peekstr = fn<BSTR(LongPtr*, int)>("ZLPEEKSTR");
    auto poke = fn<void(LongPtr, unsigned char)>("ZLPOKE");
    auto pokei = fn<void(LongPtr, short)>("ZLPOKEI");
    auto pokel = fn<void(LongPtr, int)>("ZLPOKEL");
    auto pokes = fn<void(LongPtr*, BSTR*)>("ZLPOKES");
    auto lock = fn<void(MemoryBlock*)>("ZLLOCKMEMORY");
    auto unlock = fn<void(MemoryBlock*)>("ZLUNLOCKMEMORY");
    char mem[16] = "abcdefgh";
    LongPtr at = reinterpret_cast<LongPtr>(mem);
    VbString text("xy");
    MemoryBlock block{};
    block.Size = 64;
    MemoryBlock none{};
    expectCauses({
        {"ZLPEEK", [&] { return withLastError([&] { return peek(at); }).second; }, 0},
        {"ZLPEEKI", [&] { return withLastError([&] { return peeki(at); }).second; }, 0},
        {"ZLPEEKL", [&] { return withLastError([&] { return peekl(at); }).second; }, 0},
        {"ZLPEEKS", [&] {
             auto [r, e] = withLastError([&] { return peeks(&at, 3); });
             EXPECT_EQ(take(r), "abc");
             return e;
         }, 0},
        {"ZLPEEKS of no bytes", [&] { return withLastError([&] { return peeks(&at, 0); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLPEEKSTR", [&] { auto [r, e] = withLastError([&] { return peekstr(&at, 3); }); SysFreeString(r); return e; }, 0},
        {"ZLPEEKSTR of -1 bytes", [&] { return withLastError([&] { return peekstr(&at, -1); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLPOKE", [&] { return lastErrorOf([&] { poke(at, 'A'); }); }, 0},
        {"ZLPOKEI", [&] { return lastErrorOf([&] { pokei(at + 2, 0x4242); }); }, 0},
        {"ZLPOKEL", [&] { return lastErrorOf([&] { pokel(at + 4, 0x43434343); }); }, 0},
        {"ZLPOKES", [&] { return lastErrorOf([&] { pokes(&at, text.ref()); }); }, 0},
        {"ZLLOCKMEMORY", [&] {
             DWORD e = lastErrorOf([&] { lock(&block); });
             EXPECT_NE(block.Pointer, 0);
             return e;
         }, 0},
        {"ZLLOCKMEMORY of 0 bytes", [&] { return lastErrorOf([&] { lock(&none); }); }, ERROR_INVALID_PARAMETER},
        {"ZLUNLOCKMEMORY", [&] { return lastErrorOf([&] { unlock(&block); }); }, 0},
        {"ZLUNLOCKMEMORY of no block", [&] { return lastErrorOf([&] { unlock(&none); }); }, ERROR_INVALID_PARAMETER},
    });
}

TEST(LastError, Threads) {
    auto call = fn<LongPtr(LongPtr, unsigned char)>("ZLCALLTHREAD");
    auto control = fn<int(LongPtr, unsigned char)>("ZLCONTROLTHREAD");
    LongPtr thread = 0;
    expectCauses({
        {"ZLCALLTHREAD without a procedure", [&] { return withLastError([&] { return call(0, 0); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLCALLTHREAD", [&] {
             auto [r, e] = withLastError([&] { return call(reinterpret_cast<LongPtr>(&quickThread), 0); });
             thread = r;
             EXPECT_NE(r, 0);
             return e;
         }, 0},
        {"ZLCONTROLTHREAD action 9", [&] { return withLastError([&] { return control(thread, 9); }).second; }, ERROR_INVALID_PARAMETER},
        {"ZLCONTROLTHREAD close", [&] {
             WaitForSingleObject(reinterpret_cast<HANDLE>(thread), 5000);
             auto [r, e] = withLastError([&] { return control(thread, 0); });
             EXPECT_EQ(r, -1);
             return e;
         }, 0},
        {"ZLCONTROLTHREAD resume of a closed handle", [&] {
             auto [r, e] = withLastError([&] { return control(thread, 2); });
             EXPECT_EQ(r, -1);
             return e;
         }, ERROR_INVALID_HANDLE},
    });
}

// ZorlitErrorText's FormatMessage call gives text for the numbers the library
// reports. Wine's tables have no text for WinInet's numbers (12003) nor for the
// SEC_E_/CERT_E_ values, which Windows' have; the WinInet branch is shown to
// reach the system's table through its flags all the same.
TEST(LastError, TextForEachKindOfCause) {
    fn<BSTR()>("ZLVERSION");  // the library and the DLLs it uses (WinInet among them) are loaded
    for (DWORD code : {DWORD(ERROR_FILE_NOT_FOUND), DWORD(ERROR_INVALID_PARAMETER), DWORD(ERROR_TIMEOUT),
                       DWORD(ERROR_CANCELLED), DWORD(WSAECONNREFUSED), DWORD(WSAHOST_NOT_FOUND)}) {
        SCOPED_TRACE(code);
        const std::string text = errorText(code);
        EXPECT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n');
    }
    EXPECT_EQ(errorText(0x2000BEEF), "");  // a number Windows has no text for

    HMODULE wininet = GetModuleHandleA("wininet.dll");
    ASSERT_NE(wininet, nullptr);
    char buffer[1024];
    DWORD n = FormatMessageA(0x800 | 0x1000 | 0x200, wininet, ERROR_FILE_NOT_FOUND, 0, buffer, sizeof buffer, nullptr);
    std::string viaWinInet(buffer, n);
    while (!viaWinInet.empty() && (viaWinInet.back() == '\r' || viaWinInet.back() == '\n' || viaWinInet.back() == ' '))
        viaWinInet.pop_back();
    EXPECT_EQ(viaWinInet, errorText(ERROR_FILE_NOT_FOUND));
}

namespace {

// A window procedure that calls a failing export while another export's call
// sends it a message, as a VB form's event code might.
using GetBit = int(__stdcall*)(int, short);
GetBit innerCall = nullptr;
DWORD innerError = 0;
int innerCalls = 0;

LRESULT CALLBACK reentrantProc(HWND w, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_WINDOWPOSCHANGING && innerCall) {
        innerCall(1, 40);  // bit 40: refused
        innerError = GetLastError();
        ++innerCalls;
    }
    return DefWindowProcA(w, msg, wp, lp);
}

}  // namespace

// A call made from inside another call keeps its own cause, and the outer call's
// last error is its own.
TEST(LastError, CallFromInsideAnotherCall) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = reentrantProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "ZorlitLastErrorReentrant";
    RegisterClassA(&wc);
    HWND w = CreateWindowA(wc.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_NE(w, nullptr);
    auto move = fn<void(LongPtr, int, int)>("ZLMOVEWINDOW");
    innerCall = fn<int(int, short)>("ZLGETBIT");
    const DWORD outer = lastErrorOf([&] { move(ptr(w), 30, 40); });
    innerCall = nullptr;
    EXPECT_GT(innerCalls, 0);
    EXPECT_EQ(innerError, DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_EQ(outer, 0u);
    DestroyWindow(w);
}
