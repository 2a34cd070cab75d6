// Message watch by subclassing, caller thread procedures, time intervals.
#include <objbase.h>

#include <cstdint>

#include "frame/calllayer.hpp"
#include "frame/records.hpp"
#include "frame/scalar.hpp"
#include "frame/vb.hpp"

using vb::Byte;
using vb::Long;

namespace {

// Shared by all threads without a lock, as the caller polls it from a timer.
Long previousWndProc = 0;
Long lastWindow = 0, lastMessage = 0, lastWParam = 0, lastLParam = 0;

HWND asWindow(Long w) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(w))); }
HANDLE asHandle(Long h) { return reinterpret_cast<HANDLE>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(h))); }
template <class T>
Long asLong(T v) { return static_cast<Long>(reinterpret_cast<std::uintptr_t>(v)); }

LRESULT CALLBACK CALLBACKWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    lastWindow = asLong(hwnd);
    lastMessage = static_cast<Long>(msg);
    lastWParam = static_cast<Long>(wParam);
    lastLParam = static_cast<Long>(lParam);
    return CallWindowProcA(reinterpret_cast<WNDPROC>(static_cast<std::uintptr_t>(static_cast<std::uint32_t>(previousWndProc))),
                           hwnd, msg, wParam, lParam);
}

DWORD WINAPI THREADENTRY(LPVOID procedure) {
    CoInitialize(nullptr);
    reinterpret_cast<void(__stdcall*)()>(procedure)();
    CoUninitialize();
    return 0;
}

}  // namespace

ZL_EXPORT Long __stdcall ZLSTARTCALLBACK(Long window) {
    return vb::guard<Long>(0, [&]() -> Long {
        HWND w = asWindow(window);
        // Already watched: keep the procedure saved first, or every message would loop back to us.
        if (IsWindow(w) && GetWindowLongA(w, GWL_WNDPROC) == asLong(&CALLBACKWNDPROC)) return previousWndProc;
        Long old = SetWindowLongA(w, GWL_WNDPROC, asLong(&CALLBACKWNDPROC));
        vb::fpuReset();
        if (old) previousWndProc = old;
        return old;
    });
}

ZL_EXPORT Long __stdcall ZLENDCALLBACK(Long window) {
    return vb::guard<Long>(0, [&]() -> Long {
        if (!previousWndProc) return 0;
        // Only a window we watch gets the saved procedure back: put into any other window,
        // it would run that window's messages through a foreign procedure.
        if (GetWindowLongA(asWindow(window), GWL_WNDPROC) != asLong(&CALLBACKWNDPROC)) return 0;
        Long removed = SetWindowLongA(asWindow(window), GWL_WNDPROC, previousWndProc);
        vb::fpuReset();
        return removed;
    });
}

ZL_EXPORT Long __stdcall ZLRESULTCALLBACK(zl::MessageInfo* info) {
    return vb::guard<Long>(0, [&] {
        if (!info) return 0;
        info->Window = lastWindow;
        info->Message = lastMessage;
        info->WParam = lastWParam;
        info->LParam = lastLParam;
        return 0;
    });
}

ZL_EXPORT Long __stdcall ZLCALLTHREAD(Long procedure, Byte startSuspended) {
    return vb::guard<Long>(0, [&]() -> Long {
        // A null procedure would kill the caller's program on the new thread.
        if (startSuspended > 1 || procedure == 0) return 0;
        DWORD flags = startSuspended ? CREATE_SUSPENDED : 0;
        auto r = zl::winCall([&] {
            DWORD id = 0;
            return CreateThread(nullptr, 0, THREADENTRY, asHandle(procedure), flags, &id);
        });
        return asLong(r.value);
    });
}

ZL_EXPORT Long __stdcall ZLCONTROLTHREAD(Long thread, Byte action) {
    return vb::guard<Long>(0, [&]() -> Long {
        HANDLE h = asHandle(thread);
        switch (action) {
            case 0: return CloseHandle(h) ? -1 : 0;
            case 1: return static_cast<Long>(SuspendThread(h));
            case 2: return static_cast<Long>(ResumeThread(h));
            case 3: {
                DWORD code = 0;
                return GetExitCodeThread(h, &code) ? static_cast<Long>(code) : -1;
            }
            default: return 0;
        }
    });
}

ZL_EXPORT BSTR __stdcall ZLTIMEINTERVAL(Long seconds) {
    return vb::guard<BSTR>(nullptr, [&] { return vb::result(zl::timeInterval(seconds)); });
}
