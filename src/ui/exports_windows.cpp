// Threaded message box and window helpers.
#include <objbase.h>

#include <cstdint>
#include <memory>
#include <string>

#include "frame/calllayer.hpp"
#include "frame/vb.hpp"
#include "net/handles.hpp"
#include "files/progressbar_win.hpp"
#include "ui/gradient.hpp"
#include "ui/useraction.hpp"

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
void moveWindow(LongPtr window, Long x, Long y) { zl::progress::moveWindow(vb::window(window), x, y); }

}  // namespace

ZL_EXPORT LongPtr __stdcall ZLMSGBOX(BSTR* text, Long style, BSTR* title) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        auto box = std::make_unique<BoxRequest>();
        box->text = std::string(vb::byref(text));
        box->title = std::string(vb::byref(title));
        if (box->title.empty()) box->title = " ";  // never the default caption
        box->style = static_cast<UINT>(style);
        // Reset before the thread starts, because a later reset could wipe out a quick answer.
        // Until a box is answered the value stays -1.
        zl::userAction() = -1;
        // The request is only lent at this point: if the thread cannot be created, box still owns
        // it and frees it.
        auto r = zl::winCall([&] { return CreateThread(nullptr, 0, messageBoxThread, box.get(), 0, nullptr); });
        if (!r.value) return 0;
        box.release();  // the thread owns it now
        // The thread handle is not closed here; it passes to the caller.
        return vb::longPtr(r.value);
    });
}

ZL_EXPORT Long __stdcall ZLGETUSERACTION() { return zl::userAction(); }

ZL_EXPORT LongPtr __stdcall ZLGETVBADIALOG() { return vb::longPtr(GetActiveWindow()); }

ZL_EXPORT Long __stdcall ZLSCREENCHANGE(Integer width, Integer height) {
    // Both sizes must be multiples of 8: 800 by 600 passes, while 1366 by 768 is refused because
    // 1366 leaves 6.
    if (width % 8 != 0 || height % 8 != 0) return 0;
    DEVMODEA mode{};
    mode.dmSize = sizeof mode;
    EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode);
    // Only width and height are marked as set, so the colour depth and refresh rate read above are
    // not part of the request.
    mode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    mode.dmPelsWidth = static_cast<DWORD>(width);
    mode.dmPelsHeight = static_cast<DWORD>(height);
    Long result = ChangeDisplaySettingsA(&mode, CDS_UPDATEREGISTRY);
    vb::fpuReset();
    return result;
}

ZL_EXPORT void __stdcall ZLMOVEWINDOW(LongPtr window, Long x, Long y) { moveWindow(window, x, y); }

ZL_EXPORT void __stdcall ZLMAKEMDICLIENT(LongPtr child, LongPtr parent) {
    SetParent(vb::window(child), vb::window(parent));
    SetWindowLongA(vb::window(child), GWL_EXSTYLE, WS_EX_MDICHILD | WS_EX_WINDOWEDGE);
    vb::fpuReset();
}

ZL_EXPORT void __stdcall ZLMAKECHILD(LongPtr child, LongPtr parent, Long x, Long y) {
    SetParent(vb::window(child), vb::window(parent));
    // Moved after the change of parent, so the position is applied with the new parent in place.
    moveWindow(child, x, y);
}

ZL_EXPORT void __stdcall ZLGRADIENT(LongPtr target, Long color1, Long color2, Long x, Long y, Long width, Long height,
                                   Long direction, Long mode) {
    vb::guard([&] {
        HDC dc = nullptr;
        // Mode 0 borrows the window's device context, which must be released below. Mode 1 draws
        // on a context that remains the caller's. Any other mode leaves dc null and draws nothing.
        if (mode == 0) dc = GetDC(vb::window(target));
        else if (mode == 1) dc = vb::deviceContext(target);
        if (!dc) return;
        const int depth = GetDeviceCaps(dc, BITSPIXEL) * GetDeviceCaps(dc, PLANES);
        for (const zl::GradientFill& f : zl::gradientFills(depth, color1, color2, x, y, width, height, direction)) {
            // Each brush is deleted straight after use, as up to 257 fills would otherwise pile up
            // GDI objects.
            HBRUSH brush = CreateSolidBrush(f.color);
            RECT r{f.left, f.top, f.right, f.bottom};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
        if (mode == 0) ReleaseDC(vb::window(target), dc);
        vb::fpuReset();
    });
}

ZL_EXPORT BSTR __stdcall ZLOWNERFROMHANDLE(Integer handle) {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        // An unknown number gives null. For files, NumberedFile::open attaches the file name, cut
        // to 255 bytes.
        auto entry = zl::handles::find(handle);
        return entry ? vb::result(entry->name) : nullptr;
    });
}
