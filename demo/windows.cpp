/*
 * Puts two DLL-made progress bars on a popup window, paints a gradient and the bars, and saves a
 * picture. The handles setBar returns tie the calls together: moving, painting and deleting take
 * them, and the bars are deleted before their host window.
 */
#include "tour.hpp"

// A window with a gradient background and two progress bars on it.
TOUR_STEP(windows, 45) {
    using vbt::fn;
    HWND host = CreateWindowA("STATIC", "Zorlit progress and gradient", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 480, 260,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    if (!host) {
        tour::say("no display: skipped");
        return;
    }
    auto L = [](HWND h) { return vbt::ptr(h); };
    auto gradient = fn<void(vbt::LongPtr, int, int, int, int, int, int, int, int)>("ZLGRADIENT");
    auto setBar = fn<vbt::LongPtr(vbt::LongPtr, int, int, int, int, int, BSTR*)>("ZLSETPROGRESSBAR");
    auto paint = fn<void(vbt::LongPtr, int, int, int, int)>("ZLPROGRESSBAR");
    auto move = fn<void(vbt::LongPtr, int, int)>("ZLMOVEPROGRESSBAR");
    auto del = fn<void(vbt::LongPtr)>("ZLDELPROGRESSBAR");
    vbt::VbString none;
    vbt::LongPtr bar1 = setBar(L(host), 0, 0, 200, 12, 3, none.ref());
    vbt::LongPtr bar2 = setBar(L(host), 0, 0, 200, 12, 2, none.ref());
    move(bar1, 80, 90);
    move(bar2, 80, 150);
    MSG m;
    // Pending messages are handled first, so that a late repaint does not wipe the direct drawing
    // below.
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
        Sleep(20);
    }
    // The gradient covers the whole 480x260 area, so it has to come before the bars.
    gradient(L(host), 0xFF8000, 0x200000, 0, 0, 480, 260, 1, 0);
    paint(bar1, 0x00A000, 0xFFFFFF, 0, 0);
    paint(bar1, 0x00A000, 0xFFFFFF, 65, 0);
    paint(bar2, 0x0000C0, 0xE0E0E0, 0, 1);
    paint(bar2, 0x0000C0, 0xE0E0E0, 30, 1);
    tour::say("ZLGRADIENT on the window, ZLSETPROGRESSBAR styles 3 and 2 at 65%% (mode 0) and 30%% (mode 1)");
    tour::screenshot(host, "progress.png");
    del(bar1);
    del(bar2);
    DestroyWindow(host);
}
