/*
 * Creates dialogs from in-memory templates and converts between their units and pixels through
 * MapDialogRect, which follows each dialog's font.
 */
#include "ui/units_win.hpp"

#include <vector>

#include "frame/vb.hpp"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace zl::units {

std::u16string widen(std::string_view ansi) {
    if (ansi.empty()) return {};
    // With an explicit length the count covers no terminator, so the string gets exactly n units.
    int n = MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), nullptr, 0);
    if (n <= 0) return {};
    std::u16string out(static_cast<std::size_t>(n), u'\0');
    MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()), reinterpret_cast<wchar_t*>(out.data()), n);
    return out;
}

HWND createDialog(const DialogSpec& form, HWND owner, DLGPROC proc, LPARAM param) {
    std::vector<std::uint16_t> words = dialogTemplate(form);
    // DLGTEMPLATE must be DWORD-aligned; a vector of DWORDs guarantees it.
    std::vector<DWORD> aligned((words.size() + 1) / 2);
    std::memcpy(aligned.data(), words.data(), words.size() * sizeof(std::uint16_t));
    HWND h = CreateDialogIndirectParamA(reinterpret_cast<HINSTANCE>(&__ImageBase),
                                        reinterpret_cast<LPCDLGTEMPLATEA>(aligned.data()), owner, proc, param);
    vb::fpuReset();
    return h;
}

namespace {

POINT thousandUnits(HWND dialog) {
    // Mapping 1000 units keeps the fraction that a single unit would lose: at 1.75 pixels per unit
    // this gives 1750, while one unit would give 2.
    RECT r{0, 0, 1000, 1000};
    if (!MapDialogRect(dialog, &r)) return {0, 0};
    return {r.right, r.bottom};
}

}  // namespace

Size measure(HWND dialog, HWND window) {
    RECT w;
    // An unreadable window measures 0 by 0; so does a failed mapping, since fromPixels answers 0
    // for a zero scale.
    if (!GetWindowRect(window, &w)) return {};
    POINT m = thousandUnits(dialog);
    return {fromPixels(w.right - w.left, m.x), fromPixels(w.bottom - w.top, m.y)};
}

RECT toPixels(HWND dialog, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height) {
    // Width and height travel in right and bottom, so each is scaled as a length and not as an
    // edge.
    RECT r{x, y, width, height};
    MapDialogRect(dialog, &r);
    return r;
}

}  // namespace zl::units
