#include <gtest/gtest.h>

#include <shlobj.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "vbcall.hpp"

using namespace vbt;

namespace {

const std::string missing(1, '\0');
// The predefined keys as a VB program passes them: a Long constant, which VBA 7
// widens (sign-extends) to LongPtr.
const LongPtr HKCU = static_cast<LONG>(0x80000001u);
const LongPtr HKLM = static_cast<LONG>(0x80000002u);

std::string ownPath() {
    char path[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

std::string folder(std::string path) { return path.substr(0, path.rfind('\\') + 1); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The text after a helper switch on the command line, or "" when it is absent.
std::string switchArgument(const char* name) {
    const std::string line = GetCommandLineA();
    const std::size_t at = line.find(name);
    if (at == std::string::npos) return {};
    std::string rest = line.substr(at + std::strlen(name));
    while (!rest.empty() && (rest.back() == ' ' || rest.back() == '"')) rest.pop_back();
    return rest;
}

// Started by the tests below as a program of their own: does the helper's job
// and ends before any test runs.
struct HelperMode {
    HelperMode() {
        const std::string shellOut = switchArgument("--zl-shell-child ");
        if (!shellOut.empty()) {
            // Writes its file only at the end, so the file tells that it has ended;
            // it also tells the window state it was started with.
            STARTUPINFOA si{};
            si.cb = sizeof si;
            GetStartupInfoA(&si);
            Sleep(1500);
            std::ofstream(shellOut, std::ios::binary)
                << "ended " << (si.dwFlags & STARTF_USESHOWWINDOW) << ' ' << si.wShowWindow;
            ExitProcess(7);
        }
        const std::string versionOut = switchArgument("--zl-version-child ");
        if (!versionOut.empty()) {
            OSVERSIONINFOA v{};
            v.dwOSVersionInfoSize = sizeof v;
            GetVersionExA(&v);
            std::string codes;
            for (int code = 1; code <= 8; ++code)
                if (fn<LONG(LONG)>("ZLISPLATFORM")(code) == -1) codes += static_cast<char>('0' + code);
            std::ofstream(versionOut, std::ios::binary)
                << v.dwMajorVersion << ' ' << v.dwMinorVersion << ' ' << v.dwPlatformId << ' '
                << (v.dwBuildNumber & 0xFFFF) << '|' << codes << '|' << take(fn<BSTR()>("ZLOSVERSIONSTR")());
            ExitProcess(0);
        }
    }
} helperMode;

// Runs a command line and waits for it (the test's own way, to drive the helpers).
DWORD runAndWait(std::string line) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 9999;
    WaitForSingleObject(pi.hProcess, 60000);
    DWORD code = 9998;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return code;
}

std::string regRead(LongPtr root, const char* key, const char* value) {
    return take(fn<BSTR(LongPtr, const char*, const char*)>("ZLGETREGVALUESTR")(root, key, value));
}

}  // namespace

// Wine reports the Windows version an application asks for by its name; a copy
// of this program under its own name is run once per version.
TEST(OsVersion, TableUnderEachReportedVersion) {
    struct Row {
        const char* wine;
        const char* facts;  // major minor platform build(low 16 bits)
        const char* codes;  // ZLISPLATFORM codes 1..8 that answer -1
        const char* name;
    } rows[] = {
        {"nt351", "3 51 2 1057", "15", "Windows NT3"},
        {"win95", "4 0 1 950", "2", "Windows 95"},
        {"nt40", "4 0 2 1381", "5", "Windows NT4"},
        {"win98", "4 10 1 2222", "3", "Windows 98"},  // Wine reports the 98SE build, 2222
        {"winme", "4 90 1 3000", "36", "Windows 98"},
        {"win2k", "5 0 2 2195", "7", "Windows 2000"},
        {"winxp", "5 1 2 2600", "8", "Windows XP"},
        {"vista", "6 0 2 6002", "7", "Windows 2000"},
        {"win7", "6 1 2 7601", "8", "Windows XP"},
    };
    const std::string dir = folder(ownPath());
    const std::string probe = dir + "zlversionprobe.exe";
    const std::string out = dir + "zlversionprobe.txt";
    ASSERT_TRUE(CopyFileA(ownPath().c_str(), probe.c_str(), FALSE));
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\zlversionprobe.exe", 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.wine);
        RegSetValueExA(key, "Version", 0, REG_SZ, reinterpret_cast<const BYTE*>(r.wine), std::strlen(r.wine) + 1);
        DeleteFileA(out.c_str());
        EXPECT_EQ(runAndWait("\"" + probe + "\" --zl-version-child " + out), 0u);
        EXPECT_EQ(readFile(out), std::string(r.facts) + "|" + r.codes + "|" + r.name);
    }
    RegCloseKey(key);
    RegDeleteKeyA(HKEY_CURRENT_USER, "Software\\Wine\\AppDefaults\\zlversionprobe.exe");
    DeleteFileA(out.c_str());
    DeleteFileA(probe.c_str());
}

TEST(OsVersion, RunningSystem) {
    OSVERSIONINFOA v{};
    v.dwOSVersionInfoSize = sizeof v;
    ASSERT_TRUE(GetVersionExA(&v));
    auto isPlatform = fn<LONG(LONG)>("ZLISPLATFORM");
    // Wine runs this program as a modern NT: the name list calls every NT from 5.1 on "Windows XP".
    ASSERT_EQ(v.dwPlatformId, 2u);
    ASSERT_GE(v.dwMajorVersion * 100 + v.dwMinorVersion, 501u);
    EXPECT_EQ(take(fn<BSTR()>("ZLOSVERSIONSTR")()), "Windows XP");
    EXPECT_EQ(isPlatform(8), -1);
    EXPECT_EQ(isPlatform(7), 0);
    EXPECT_EQ(isPlatform(5), 0);
    EXPECT_EQ(isPlatform(0), -1);
    EXPECT_EQ(isPlatform(9), -1);
    EXPECT_EQ(isPlatform(-1), -1);
}

TEST(Folders, WindowsSystemAndApplicationData) {
    char buf[MAX_PATH] = {};
    GetWindowsDirectoryA(buf, MAX_PATH);
    const std::string windows = std::string(buf) + "\\";
    GetSystemDirectoryA(buf, MAX_PATH);
    const std::string system = std::string(buf) + "\\";
    EXPECT_EQ(take(fn<BSTR()>("ZLGETWINDOWSDIR")()), windows);
    EXPECT_EQ(take(fn<BSTR()>("ZLGETSYSTEMDIR")()), system);
    ASSERT_EQ(SHGetFolderPathA(nullptr, CSIDL_APPDATA, nullptr, 0, buf), S_OK);
    EXPECT_EQ(take(fn<BSTR()>("ZLGETAPPDATADIR")()), buf);
}

// The common-files folder comes from the registry; without a usable value it is
// the Windows folder. The value is put back as it was.
TEST(Folders, CommonFilesFollowTheRegistry) {
    auto commonFiles = fn<BSTR()>("ZLGETCOMMONFILESDIR");
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion", 0, KEY_ALL_ACCESS, &key),
              ERROR_SUCCESS);
    char saved[1024] = {};
    DWORD savedSize = sizeof saved, savedType = 0;
    const bool had = RegQueryValueExA(key, "CommonFilesDir", nullptr, &savedType, reinterpret_cast<BYTE*>(saved),
                                      &savedSize) == ERROR_SUCCESS;
    if (had) EXPECT_EQ(take(commonFiles()), std::string(saved) + (std::string(saved).back() == '\\' ? "" : "\\"));

    auto set = [&](const char* text) {
        RegSetValueExA(key, "CommonFilesDir", 0, REG_SZ, reinterpret_cast<const BYTE*>(text), std::strlen(text) + 1);
    };
    const std::string windows = take(fn<BSTR()>("ZLGETWINDOWSDIR")());
    set("D:\\Shared Files");
    EXPECT_EQ(take(commonFiles()), "D:\\Shared Files\\");
    set("D:\\Shared Files\\  ");
    EXPECT_EQ(take(commonFiles()), "D:\\Shared Files\\");
    set("");
    EXPECT_EQ(take(commonFiles()), windows);
    RegDeleteValueA(key, "CommonFilesDir");
    EXPECT_EQ(take(commonFiles()), windows);

    if (had) RegSetValueExA(key, "CommonFilesDir", 0, savedType, reinterpret_cast<const BYTE*>(saved), savedSize);
    RegCloseKey(key);
}

TEST(Registry, ValuesAndTheMissingMark) {
    const char* values = "Software\\ZorlitTest\\Values";
    struct Row {
        const char* key;
        const char* value;
        std::string expected;
    } rows[] = {
        {values, "Text", "Zorlit registry text"},
        {values, "Padded", "padded value"},  // trailing spaces removed
        {values, "Empty", ""},
        {values, "", "default text"},
        {values, "Bytes", "ABC"},            // raw bytes less the last
        {values, "Number", "ABC"},
        {"  Software\\ZorlitTest\\Values   ", "  Text ", "Zorlit registry text"},
        {values, "Fits", std::string(2047, 'x')},
        {values, "TooLong", missing},          // longer than the value buffer: not read
        {values, "NoSuchValue", missing},
        {"Software\\ZorlitTest\\NoSuchKey", "Text", missing},
        {"Software\\ZorlitTest\\NoSuchKey", "", missing},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.key) + " : " + r.value);
        EXPECT_EQ(regRead(HKCU, r.key, r.value), r.expected);
    }
    EXPECT_EQ(regRead(0x12345, values, "Text"), missing);  // not a root
    EXPECT_EQ(regRead(HKLM, values, "Text"), missing);     // the wrong root
    EXPECT_EQ(take(fn<BSTR(LongPtr, const char*, const char*)>("ZLGETREGVALUESTR")(HKCU, nullptr, nullptr)), missing);
}

TEST(Registry, OfficeAndAccess) {
    auto officePath = fn<BSTR(LONG)>("ZLOFFICEPATH");
    auto accessInstalled = fn<LONG(LONG)>("ZLACCESSINSTALLED");
    EXPECT_EQ(take(officePath(9)), "C:\\Office2000\\Office\\");   // empty default: OfficeBin
    EXPECT_EQ(take(officePath(10)), "C:\\OfficeXP\\Office10\\");  // the default when it has text
    EXPECT_EQ(take(officePath(11)), missing);
    EXPECT_EQ(take(officePath(12)), missing);  // no default value: OfficeBin only replaces an empty one
    EXPECT_EQ(accessInstalled(9), 1);   // key with an empty default value
    EXPECT_EQ(accessInstalled(10), 1);  // key without a default value
    EXPECT_EQ(accessInstalled(11), 0);
    EXPECT_EQ(accessInstalled(-9), 0);
}

TEST(Com, RegisteredProgIds) {
    auto isCom = fn<LONG(BSTR*)>("ZLISCOMINTERFACE");
    VbString known("Scripting.FileSystemObject"), unknown("Zorlit.NoSuchClass"), empty;
    EXPECT_EQ(isCom(known.ref()), -1);
    EXPECT_EQ(known.str(), "Scripting.FileSystemObject");
    EXPECT_EQ(isCom(unknown.ref()), 0);
    EXPECT_EQ(isCom(empty.ref()), 0);
    EXPECT_EQ(isCom(nullptr), 0);
    // The same answers with COM started on the thread, as in a VB program.
    ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr)));
    EXPECT_EQ(isCom(known.ref()), -1);
    EXPECT_EQ(isCom(unknown.ref()), 0);
    CoUninitialize();
}

TEST(Memory, FiguresOfTheMemoryStatus) {
    auto freeMem = fn<std::int64_t(LONG)>("ZLFREEMEM");
    MEMORYSTATUS m{};
    m.dwLength = sizeof m;
    GlobalMemoryStatus(&m);
    // Totals are fixed; the other figures move a little between two calls.
    EXPECT_EQ(freeMem(2), std::int64_t(m.dwTotalPhys) * 10000);
    EXPECT_EQ(freeMem(4), std::int64_t(m.dwTotalPageFile) * 10000);
    EXPECT_EQ(freeMem(6), std::int64_t(m.dwTotalVirtual) * 10000);
    auto within = [](std::int64_t currency, std::uint64_t figure, std::uint64_t total) {
        const double got = double(currency) / 10000;
        return got >= 0 && std::abs(got - double(figure)) <= double(total) / 10;
    };
    EXPECT_PRED3(within, freeMem(1), m.dwMemoryLoad, 100);
    EXPECT_PRED3(within, freeMem(3), m.dwAvailPhys, m.dwTotalPhys);
    EXPECT_PRED3(within, freeMem(5), m.dwAvailPageFile, m.dwTotalPageFile);
    EXPECT_PRED3(within, freeMem(7), m.dwAvailVirtual, m.dwTotalVirtual);
    EXPECT_EQ(freeMem(1) % 10000, 0);
    for (LONG which : {0, 8, -1, 1000}) EXPECT_EQ(freeMem(which), 0) << "item " << which;
}

// The helper sleeps before it writes its file: the file is there when ZLSHELL
// returns only if ZLSHELL waited for the program to end.
TEST(Shell, WaitsForTheProgram) {
    auto shell = fn<void(BSTR, unsigned char)>("ZLSHELL");
    const std::string out = folder(ownPath()) + "zlshell-child.txt";
    const std::string command = "\"" + ownPath() + "\" --zl-shell-child " + out;
    // The program is started with the caller's window state.
    for (unsigned char show : {static_cast<unsigned char>(SW_HIDE), static_cast<unsigned char>(SW_SHOWMINNOACTIVE)}) {
        SCOPED_TRACE(int(show));
        DeleteFileA(out.c_str());
        VbString line(command);
        const BSTR before = line.b;
        shell(line.b, show);
        EXPECT_EQ(readFile(out), "ended 1 " + std::to_string(show));
        EXPECT_EQ(line.b, before);
        EXPECT_EQ(line.str(), command);  // the caller's string is not written into
    }
    DeleteFileA(out.c_str());

    // What cannot be started returns at once and leaves nothing behind.
    VbString bad("C:\\no\\such\\program.exe");
    shell(bad.b, SW_HIDE);
    shell(nullptr, SW_HIDE);
    EXPECT_EQ(bad.str(), "C:\\no\\such\\program.exe");
}
