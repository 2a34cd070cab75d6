// Driving the common dialogs from a test: the first visible dialog of this
// process is found, looked into and answered from a thread of its own while the
// library's call shows it.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace vbt {

inline BOOL CALLBACK findOwnDialog(HWND w, LPARAM p) {
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    char cls[64] = {};
    GetClassNameA(w, cls, sizeof cls);
    if (pid == GetCurrentProcessId() && IsWindowVisible(w) && std::string(cls) == "#32770") {
        *reinterpret_cast<HWND*>(p) = w;
        return FALSE;
    }
    return TRUE;
}

// The dialog, or null after 10 seconds without one.
inline HWND waitForDialog() {
    for (int i = 0; i < 400; ++i) {
        HWND found = nullptr;
        EnumWindows(findOwnDialog, reinterpret_cast<LPARAM>(&found));
        if (found) return found;
        Sleep(25);
    }
    return nullptr;
}

inline BOOL CALLBACK collectChild(HWND w, LPARAM p) {
    reinterpret_cast<std::vector<HWND>*>(p)->push_back(w);
    return TRUE;
}

// Every window inside the dialog, at any depth.
inline std::vector<HWND> childWindows(HWND dlg) {
    std::vector<HWND> all;
    EnumChildWindows(dlg, collectChild, reinterpret_cast<LPARAM>(&all));
    return all;
}

// A click on the dialog's button `id`.
inline void press(HWND dlg, int id) {
    PostMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dlg, id)));
}

// Runs `act` on the first dialog of this process that shows up, on a thread of its own.
struct Driver {
    std::thread t;
    HWND seen = nullptr;
    explicit Driver(std::function<void(HWND)> act) {
        t = std::thread([this, act] {
            seen = waitForDialog();
            if (seen) act(seen);
        });
    }
    ~Driver() { t.join(); }
};

}  // namespace vbt
