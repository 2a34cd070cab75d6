// Threaded message box and window helpers.
#include <objbase.h>

#include <cstdint>
#include <memory>
#include <string>

#include "core/handles.hpp"
#include "core/useraction.hpp"
#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"
#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/gradient.hpp"
#include "ui/progressbar_win.hpp"

using vb::Integer;
using vb::Long;
using vb::LongPtr;

namespace {

// Each box owns copies of its texts: a second call must not free what the first
// box's thread is about to show.
struct BoxRequest {
    std::string text, title;
    UINT style;
};

DWORD WINAPI messageBoxThread(LPVOID arg) {
    // Takes ownership first, so the request is freed when the thread function returns.
    std::unique_ptr<BoxRequest> box(static_cast<BoxRequest*>(arg));
    CoInitialize(nullptr);
    Sleep(5);
    int answer = MessageBoxA(nullptr, box->text.c_str(), box->title.c_str(), box->style);
    // The button's number is published for ZLGETUSERACTION to fetch; Yes, for example, gives 6.
    zl::userAction() = answer;
    CoUninitialize();
    return 0;
}

// The progress bars' mover: the same operation.
void moveWindow(LongPtr window, Long x, Long y) {
    if (!IsWindow(vb::window(window))) vb::because(ERROR_INVALID_WINDOW_HANDLE);
    zl::progress::moveWindow(vb::window(window), x, y);
}

// A window given a new parent; both must be windows.
void reparent(LongPtr child, LongPtr parent) {
    if (!IsWindow(vb::window(child)) || (parent && !IsWindow(vb::window(parent))))
        return vb::because(ERROR_INVALID_WINDOW_HANDLE);
    SetLastError(0);
    if (!SetParent(vb::window(child), vb::window(parent)) && GetLastError()) vb::becauseLast();
}

// What a refused display change means in Windows' numbers.
DWORD displayCause(LONG result) {
    switch (result) {
        case DISP_CHANGE_SUCCESSFUL: return 0;
        case DISP_CHANGE_RESTART: return ERROR_SUCCESS_REBOOT_REQUIRED;
        case DISP_CHANGE_NOTUPDATED: return ERROR_REGISTRY_IO_FAILED;
        case DISP_CHANGE_BADMODE:
        case DISP_CHANGE_BADFLAGS:
        case DISP_CHANGE_BADPARAM: return ERROR_INVALID_PARAMETER;
        default: return ERROR_GEN_FAILURE;
    }
}

}  // namespace

ZL_EXPORT LongPtr __stdcall ZLMSGBOX(BSTR* text, Long style, BSTR* title) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        const std::string_view caption = vb::byref(title);
        auto box = std::make_unique<BoxRequest>(BoxRequest{
            std::string(vb::byref(text)), std::string(caption.empty() ? " " : caption),  // never the default caption
            static_cast<UINT>(style)});
        zl::userAction() = -1;
        auto r = zl::winCall([&] { return CreateThread(nullptr, 0, messageBoxThread, box.get(), 0, nullptr); });
        if (!r.value) return vb::because(r.cause(), LongPtr{0});
        box.release();  // the thread owns it now
        return vb::longPtr(r.value);
    });
}

ZL_EXPORT Long __stdcall ZLGETUSERACTION() {
    return vb::guard<Long>(0, [&]() -> Long {
        return zl::userAction();
    });
}

ZL_EXPORT LongPtr __stdcall ZLGETVBADIALOG() {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        return vb::longPtr(GetActiveWindow());
    });
}

ZL_EXPORT Long __stdcall ZLSCREENCHANGE(Integer width, Integer height) {
    return vb::guard<Long>(0, [&]() -> Long {
        if (width % 8 != 0 || height % 8 != 0) return vb::refused(0);
        DEVMODEA mode{};
        mode.dmSize = sizeof mode;
        EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
        mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
        mode.dmPelsWidth = static_cast<DWORD>(width);
        mode.dmPelsHeight = static_cast<DWORD>(height);
        Long result = ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
        vb::because(displayCause(result));
        vb::fpuReset();
        return result;
    });
}

ZL_EXPORT void __stdcall ZLMOVEWINDOW(LongPtr window, Long x, Long y) {
    vb::guard([&] {
        moveWindow(window, x, y);
    });
}

ZL_EXPORT void __stdcall ZLMAKEMDICLIENT(LongPtr child, LongPtr parent) {
    vb::guard([&] {
        reparent(child, parent);
        SetWindowLongA(vb::window(child), GWL_EXSTYLE, WS_EX_MDICHILD | WS_EX_WINDOWEDGE);
        vb::fpuReset();
    });
}

ZL_EXPORT void __stdcall ZLMAKECHILD(LongPtr child, LongPtr parent, Long x, Long y) {
    vb::guard([&] {
        reparent(child, parent);
        moveWindow(child, x, y);
    });
}

ZL_EXPORT void __stdcall ZLGRADIENT(LongPtr target, Long color1, Long color2, Long x, Long y, Long width, Long height,
                                   Long direction, Long mode) {
    vb::guard([&] {
        HDC dc = nullptr;
        if (mode == zl::zlGradientWindow) dc = GetDC(vb::window(target));
        else if (mode == zl::zlGradientDC) dc = vb::deviceContext(target);
        if (!dc) return mode == zl::zlGradientWindow && target ? vb::because(ERROR_INVALID_WINDOW_HANDLE) : vb::refused();
        // A window's DC goes back however the painting ends; a caller's DC stays theirs.
        const auto done = zl::onExit([&] {
            if (mode == zl::zlGradientWindow) ReleaseDC(vb::window(target), dc);
            vb::fpuReset();
        });
        const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
        for (const zl::GradientFill& f : zl::gradientFills(depth, color1, color2, x, y, width, height, direction)) {
            zl::OwnedGdi<HBRUSH> brush{CreateSolidBrush(f.color)};
            RECT r{f.left, f.top, f.right, f.bottom};
            FillRect(dc, &r, brush.get());
        }
    });
}

ZL_EXPORT BSTR __stdcall ZLOWNERFROMHANDLE(Integer handle) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        auto entry = zl::handles::find(handle);
        return entry ? vb::result(entry->name) : vb::refused<BSTR>(nullptr);  // no such number open
    });
}
