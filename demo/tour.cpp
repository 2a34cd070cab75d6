// The tour program: loads Zorlit.DLL by name and walks through every family
// that can run unattended, leaving screenshots in the current folder.
#include "tour.hpp"

#include <algorithm>

namespace tour {

bool screenshot(HWND window, const char* fileName) {
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    SelectObject(mem, old);
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = h;
    bi.biPlanes = 1;
    bi.biBitCount = 24;
    const DWORD stride = ((w * 3 + 3) / 4) * 4;
    std::vector<char> pixels(stride * h);
    GetDIBits(mem, bmp, 0, h, pixels.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER bf{};
    bf.bfType = 0x4D42;
    bf.bfOffBits = sizeof bf + sizeof bi;
    bf.bfSize = bf.bfOffBits + static_cast<DWORD>(pixels.size());
    FILE* f = std::fopen(fileName, "wb");
    if (!f) return false;
    std::fwrite(&bf, sizeof bf, 1, f);
    std::fwrite(&bi, sizeof bi, 1, f);
    std::fwrite(pixels.data(), 1, pixels.size(), f);
    std::fclose(f);
    say("screenshot: out/%s (%dx%d)", fileName, w, h);
    return true;
}

}  // namespace tour

int main(int argc, char** argv) {
    auto& all = tour::steps();
    std::stable_sort(all.begin(), all.end(), [](const tour::Step& a, const tour::Step& b) { return a.order < b.order; });
    std::printf("Zorlit tour\n");
    for (const auto& s : all) {
        if (argc > 1 && std::string(argv[1]) != s.name) continue;
        std::printf("\n[%s]\n", s.name);
        std::fflush(stdout);
        s.run();
    }
    std::printf("\ntour done\n");
    return 0;
}
