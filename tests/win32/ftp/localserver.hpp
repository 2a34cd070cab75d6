// A real FTP server (pyftpdlib, see servers.py) started and stopped by a Win32
// program under Wine, for the benchmark and the tour. Wine runs the Unix
// python3 directly; the state folder is a folder of the current directory.
// Another peer script of the tests (beside this header's folder) may be named,
// with the servers whose ports it writes and an argument for its start.
#pragma once

#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace ftpserver {

class Local {
public:
    // `name`: the state folder's name under the current directory.
    explicit Local(const char* name, const char* script = "servers.py",
                   std::vector<std::string> servers = {"real", "scripted"}, std::string startArgument = "")
        : servers_(std::move(servers)), startArgument_(std::move(startArgument)) {
        char cwd[MAX_PATH];
        GetCurrentDirectoryA(MAX_PATH, cwd);
        std::string dir = cwd;
        if (dir.size() < 3 || (dir[0] != 'Z' && dir[0] != 'z') || dir[1] != ':') {
            why_ = "the current folder is not on Wine's Z: drive";
            return;
        }
        stateWin_ = dir + "\\" + name;
        stateUnix_ = stateWin_.substr(2);
        for (auto& c : stateUnix_)
            if (c == '\\') c = '/';
        // This header lives in tests/win32/ftp/, beside the server script.
        std::string here = __FILE__;
        script_ = here.substr(0, here.find_last_of("/\\") + 1) + script;
        if (script_.empty() || script_[0] != '/') {
            why_ = "cannot find servers.py";
            return;
        }
        if (!run("start")) {
            why_ = "python3 with pyftpdlib could not start a server";
            return;
        }
        std::string port = portOf(servers_[0]);
        if (port.empty()) {
            why_ = "the server wrote no port";
            return;
        }
        host_ = "127.0.0.1:" + port;
        port_ = std::stoi(port);
    }
    ~Local() {
        if (!script_.empty() && !stateUnix_.empty()) run("stop");
    }
    Local(const Local&) = delete;
    Local& operator=(const Local&) = delete;

    bool ok() const { return !host_.empty(); }
    // The port a server of the script wrote, "" when there is none.
    std::string portOf(const std::string& server) const {
        std::ifstream in(stateWin_ + "\\" + server + ".port");
        std::ostringstream port;
        port << in.rdbuf();
        return port.str();
    }
    // The state folder, as a local path.
    const std::string& state() const { return stateWin_; }
    const std::string& why() const { return why_; }
    const std::string& host() const { return host_; }  // "127.0.0.1:port"
    int port() const { return port_; }
    // The server's "/" as a local folder.
    std::string root() const { return stateWin_ + "\\root"; }
    static const char* user() { return "zuser"; }
    static const char* password() { return "zpass"; }

private:
    // Wine does not report when a Unix program ends, so the result is seen in
    // the state folder: the port files after "start", none after "stop".
    bool run(const char* what) {
        std::string cmd = "Z:\\usr\\bin\\python3 " + script_ + " " + what + " " + stateUnix_;
        if (std::string(what) == "start" && !startArgument_.empty()) cmd += " " + startArgument_;
        STARTUPINFOA si{};
        si.cb = sizeof si;
        PROCESS_INFORMATION pi{};
        const bool starting = std::string(what) == "start";
        if (starting)
            for (const auto& s : servers_) DeleteFileA((stateWin_ + "\\" + s + ".port").c_str());
        if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
        for (int i = 0; i < 300; ++i) {
            bool done = true;
            for (const auto& s : servers_) done = done && exists((s + ".port").c_str()) == starting;
            if (done) return true;
            Sleep(100);
        }
        return false;
    }
    bool exists(const char* file) const {
        return GetFileAttributesA((stateWin_ + "\\" + file).c_str()) != INVALID_FILE_ATTRIBUTES;
    }

    std::vector<std::string> servers_;
    std::string startArgument_;
    std::string stateWin_, stateUnix_, script_, host_, why_;
    int port_ = 0;
};

}  // namespace ftpserver
