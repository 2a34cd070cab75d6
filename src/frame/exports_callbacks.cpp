// Message watch by subclassing, caller thread procedures, time intervals.
#include <objbase.h>

#include <cstdint>

#include "frame/calllayer.hpp"
#include "frame/codes.hpp"
#include "frame/records.hpp"
#include "frame/scalar.hpp"
#include "frame/vb.hpp"

using vb::Byte;
using vb::Long;
using vb::LongPtr;

namespace {

// Shared by all threads without a lock, as the caller polls it from a timer.
// Windows, procedures and message parameters are pointer-sized.
LongPtr previousWndProc = 0;
LongPtr lastWindow = 0, lastWParam = 0, lastLParam = 0;
Long lastMessage = 0;

LRESULT CALLBACK CALLBACKWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    lastWindow = vb::longPtr(hwnd);
    lastMessage = static_cast<Long>(msg);
    lastWParam = static_cast<LongPtr>(wParam);
    lastLParam = static_cast<LongPtr>(lParam);
    return CallWindowProcA(vb::procedure<WNDPROC>(previousWndProc), hwnd, msg, wParam, lParam);
}

DWORD WINAPI THREADENTRY(LPVOID procedure) {
    CoInitialize(nullptr);
    reinterpret_cast<void(__stdcall*)()>(procedure)();
    CoUninitialize();
    return 0;
}

}  // namespace

// GetWindowLongPtr/SetWindowLongPtr: the procedure is pointer-sized (in the 32-bit
// build these are GetWindowLong/SetWindowLong).
ZL_EXPORT LongPtr __stdcall ZLSTARTCALLBACK(LongPtr window) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        HWND w = vb::window(window);
        const LongPtr ours = vb::longPtr(&CALLBACKWNDPROC);
        // Already watched: keep the procedure saved first, or every message would loop back to us.
        if (IsWindow(w) && GetWindowLongPtrA(w, GWLP_WNDPROC) == ours) return previousWndProc;
        if (!IsWindow(w)) return vb::because(ERROR_INVALID_WINDOW_HANDLE, LongPtr{0});
        LongPtr old = SetWindowLongPtrA(w, GWLP_WNDPROC, ours);
        if (!old) vb::becauseLast();
        vb::fpuReset();
        if (old) previousWndProc = old;
        return old;
    });
}

ZL_EXPORT LongPtr __stdcall ZLENDCALLBACK(LongPtr window) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        if (!previousWndProc) return vb::refused(LongPtr{0});  // no window is watched
        // Only a window we watch gets the saved procedure back: put into any other window,
        // it would run that window's messages through a foreign procedure.
        HWND w = vb::window(window);
        if (!IsWindow(w)) return vb::because(ERROR_INVALID_WINDOW_HANDLE, LongPtr{0});
        if (GetWindowLongPtrA(w, GWLP_WNDPROC) != vb::longPtr(&CALLBACKWNDPROC)) return vb::refused(LongPtr{0});
        LongPtr removed = SetWindowLongPtrA(w, GWLP_WNDPROC, previousWndProc);
        vb::fpuReset();
        return removed;
    });
}

ZL_EXPORT Long __stdcall ZLRESULTCALLBACK(zl::MessageInfo* info) {
    return vb::guard<Long>(0, [&]() -> Long {
        if (!info) return vb::refused(0);
        info->Window = lastWindow;
        info->Message = lastMessage;
        info->WParam = lastWParam;
        info->LParam = lastLParam;
        return 0;
    });
}

ZL_EXPORT LongPtr __stdcall ZLCALLTHREAD(LongPtr procedure, Byte startSuspended) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        // A null procedure would kill the caller's program on the new thread.
        if (startSuspended > zl::zlThreadSuspended || procedure == 0) return vb::refused(LongPtr{0});
        DWORD flags = startSuspended == zl::zlThreadSuspended ? CREATE_SUSPENDED : 0;
        auto r = zl::winCall([&] {
            DWORD id = 0;
            return CreateThread(nullptr, 0, THREADENTRY, vb::address<void>(procedure), flags, &id);
        });
        if (!r.value) vb::because(r.cause());
        return vb::longPtr(r.value);
    });
}

ZL_EXPORT Long __stdcall ZLCONTROLTHREAD(LongPtr thread, Byte action) {
    return vb::guard<Long>(0, [&]() -> Long {
        HANDLE h = vb::handle(thread);
        switch (action) {
            case zl::zlThreadClose: return CloseHandle(h) ? -1 : vb::becauseLast(0);
            case zl::zlThreadSuspend: {
                const DWORD n = SuspendThread(h);
                return static_cast<Long>(n == DWORD(-1) ? vb::becauseLast(n) : n);
            }
            case zl::zlThreadResume: {
                const DWORD n = ResumeThread(h);
                return static_cast<Long>(n == DWORD(-1) ? vb::becauseLast(n) : n);
            }
            case zl::zlThreadExitCode: {
                DWORD code = 0;
                return GetExitCodeThread(h, &code) ? static_cast<Long>(code) : vb::becauseLast(-1);
            }
            default: return vb::refused(0);
        }
    });
}

ZL_EXPORT BSTR __stdcall ZLTIMEINTERVAL(Long seconds) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::timeInterval(seconds)); });
}
