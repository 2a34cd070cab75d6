// The FTP peers of the tests (see servers.py) and the FTP exports as VB declares them.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "vbcall.hpp"

namespace peers {

inline std::string state() {
    const char* s = std::getenv("ZORLIT_FTP_STATE");
    return s ? s : "";
}

inline std::string path(const std::string& name) { return state() + "\\" + name; }

inline std::string readFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline void writeFile(const std::string& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline bool exists(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

inline std::string host(const char* which) { return "127.0.0.1:" + readFile(path(std::string(which) + ".port")); }
inline std::string real() { return host("real"); }
inline std::string scripted() { return host("scripted"); }

// The real server's folder, as the server's "/" and as a local path.
inline std::string root(const std::string& sub = "") { return path("root") + (sub.empty() ? "" : "\\" + sub); }

// The scripted server's behaviour for the next connections; forgets what it received.
inline void scenario(const std::string& json) {
    writeFile(path("scenario.json"), json);
    DeleteFileA(path("commands.txt").c_str());
    DeleteFileA(path("stored.bin").c_str());
}

// The command lines the scripted server received since the scenario was set.
inline std::vector<std::string> commands() {
    std::vector<std::string> out;
    std::istringstream in(readFile(path("commands.txt")));
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// A reply search may stop before the last line of a reply ("250-almost" of
// "250-almost", "250 Okay"), so QUIT can be answered from what is left and the
// client gone before the server has logged it. The next scenario must not see
// that late QUIT: wait until it is in.
inline void awaitQuitLogged() {
    for (int i = 0; i < 300; ++i) {
        auto got = commands();
        if (!got.empty() && got.back() == "QUIT") return;
        Sleep(10);
    }
}

// Bytes of a given size: pseudo-random, or (for TYPE A) without CR and LF.
inline std::string pattern(size_t size, bool noLineEnds = false) {
    std::string s(size, '\0');
    unsigned x = 12345u + static_cast<unsigned>(size);
    for (auto& c : s) {
        x = x * 1103515245u + 12345u;
        c = static_cast<char>(x >> 16);
        if (noLineEnds && (c == '\r' || c == '\n')) c = 'x';
    }
    return s;
}

// A folder of its own for one test, under the test program's folder; one per
// code-page run, which runs beside the others.
inline std::string localDir(const std::string& name) {
    char cwd[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, cwd);
    const char* cp = std::getenv("ZORLIT_CODEPAGE");
    std::string dir = std::string(cwd) + "\\ftp-local-" + (cp && *cp ? "cp" + std::string(cp) + "-" : "") + name;
    CreateDirectoryA(dir.c_str(), nullptr);
    return dir;
}

// How many numbers of the library's handle numbering are open (a connection or
// file under a number has an owner name).
inline int openNumbers() {
    static auto owner = vbt::fn<BSTR(short)>("ZLOWNERFROMHANDLE");
    int n = 0;
    for (int i = 1; i <= 32767; ++i) {
        BSTR name = owner(static_cast<short>(i));
        if (name) {
            ++n;
            SysFreeString(name);
        }
    }
    return n;
}

// Records every text set on a real window (the progress texts).
struct TextWindow {
    HWND hwnd;
    std::vector<std::string> texts;
    WNDPROC base;
    static TextWindow*& current() {
        static TextWindow* w = nullptr;
        return w;
    }
    static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
        TextWindow* self = current();
        if (m == WM_SETTEXT && self && lp) self->texts.emplace_back(reinterpret_cast<const char*>(lp));
        return CallWindowProcA(self->base, h, m, wp, lp);
    }
    TextWindow() {
        // Shown in a corner without taking the focus, so that tests of other
        // families running on the same display keep theirs.
        hwnd = CreateWindowExA(WS_EX_NOACTIVATE | WS_EX_TOOLWINDOW, "EDIT", "", WS_POPUP | WS_BORDER, 970, 950, 300,
                               40, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        ShowWindow(hwnd, SW_SHOWNOACTIVATE);
        current() = this;
        base = reinterpret_cast<WNDPROC>(SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&proc)));
    }
    ~TextWindow() {
        DestroyWindow(hwnd);
        current() = nullptr;
    }
    long handle() const { return static_cast<long>(reinterpret_cast<LONG_PTR>(hwnd)); }
    std::string now() const {
        char buf[256] = {};
        GetWindowTextA(hwnd, buf, sizeof buf);
        return buf;
    }
};

}  // namespace peers

// The exports, as the VB module declares them.
template <class Sig>
using P = typename vbt::Fn<Sig>::type;

struct Ftp {
    using S = const char*;
    P<long(S, S, S)> connect = vbt::fn<long(S, S, S)>("ZLFTPCONNECT");
    P<long()> statusCode = vbt::fn<long()>("ZLFTPSTATUSCODE");
    P<BSTR()> statusMsgRaw = vbt::fn<BSTR()>("ZLFTPSTATUSMSG");
    P<void(long)> quit = vbt::fn<void(long)>("ZLFTPQUIT");
    P<long(long, S)> changeDir = vbt::fn<long(long, S)>("ZLFTPCHANGEDIR");
    P<BSTR(long)> curDirRaw = vbt::fn<BSTR(long)>("ZLFTPCURDIR");
    P<long(long, S)> makeDir = vbt::fn<long(long, S)>("ZLFTPMAKEDIR");
    P<long(long, S)> removeDir = vbt::fn<long(long, S)>("ZLFTPREMOVEDIR");
    P<long(long, S)> fileDelete = vbt::fn<long(long, S)>("ZLFTPFILEDELETE");
    P<long(long, S, S)> fileRename = vbt::fn<long(long, S, S)>("ZLFTPFILERENAME");
    using ListFn = long(long, S, SAFEARRAY**);
    P<ListFn> folderList = vbt::fn<ListFn>("ZLFTPFOLDERLIST");
    P<ListFn> folderListEx = vbt::fn<ListFn>("ZLFTPFOLDERLISTEX");
    P<ListFn> fileList = vbt::fn<ListFn>("ZLFTPFILELIST");
    P<ListFn> fileListEx = vbt::fn<ListFn>("ZLFTPFILELISTEX");
    P<BSTR(S)> parseNameRaw = vbt::fn<BSTR(S)>("ZLFTPFILEPARSENAME");
    using XferFn = long(long, vbt::LongPtr, S, S, S, long);
    P<XferFn> upload = vbt::fn<XferFn>("ZLFTPFILEUPLOAD");
    P<XferFn> download = vbt::fn<XferFn>("ZLFTPFILEDOWNLOAD");
    P<long(S, S, S, S, S, short*)> fileUpload =
        vbt::fn<long(S, S, S, S, S, short*)>("ZLFILEUPLOAD");

    std::string statusMsg() { return vbt::take(statusMsgRaw()); }
    std::string curDir(long h) { return vbt::take(curDirRaw(h)); }
    std::string parseName(S line) { return vbt::take(parseNameRaw(line)); }
    // The last reply as "code text".
    std::string status() { return std::to_string(statusCode()) + " " + statusMsg(); }
};

// A VB String array's elements.
inline std::vector<std::string> elements(vbt::VbArray& a) {
    std::vector<std::string> out;
    LONG lb = 0, ub = -1;
    SafeArrayGetLBound(a.sa, 1, &lb);
    SafeArrayGetUBound(a.sa, 1, &ub);
    for (LONG i = lb; i <= ub; ++i) out.push_back(vbt::text(a.data<BSTR>()[i - lb]));
    return out;
}
