// The bar mover, shared with ZLMOVEWINDOW.
#pragma once

#include <windows.h>

namespace zl::progress {

void moveWindow(HWND window, int x, int y);

}  // namespace zl::progress
