// Dialog units on real windows: template dialogs and sizes measured back from
// windows, shared by the library's own windows (grids, progress bars).
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "ui/units.hpp"

namespace zl::units {

// ANSI text (system code page) as UTF-16 for a dialog template.
std::u16string widen(std::string_view ansi);

// A modeless dialog from an in-memory template (no controls), owned by `owner`.
HWND createDialog(const DialogSpec& form, HWND owner, DLGPROC proc, LPARAM param);

struct Size {
    std::int32_t width = 0, height = 0;
};

// A window's outer size (GetWindowRect) in the dialog units of `dialog`.
Size measure(HWND dialog, HWND window);

// Dialog units of `dialog` to pixels, each of x, y, width and height on its own
// as Windows maps a template's controls: {left, top, width, height}.
RECT toPixels(HWND dialog, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height);

}  // namespace zl::units
