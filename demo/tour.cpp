// The tour program: loads Zorlit.DLL (Zorlit64.DLL when built for 64 bits) by
// name and walks through every family
// that can run unattended, leaving screenshots in the current folder.
#include "tour.hpp"

#include <algorithm>
#include <cstdint>

namespace tour {

namespace {

// Runs the registered steps in order and saves pictures with a small PNG encoder of its own.
// TOUR_STEP objects fill tour::steps() before main starts; main sorts and runs them, and what they
// say gathers in tour::lines(). showSummary draws those lines, so it has to come after the steps.
// It and screenshot both hand their pixels to writePng, which reorders the colours and calls
// encodePng.
std::uint32_t crc32(const unsigned char* p, size_t n, std::uint32_t c = 0xFFFFFFFFu) {
    for (size_t i = 0; i < n; ++i) {
        c ^= p[i];
        // 0u - (c & 1) is all ones when the low bit is set and zero otherwise, so the polynomial
        // is applied without a branch.
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1)));
    }
    // The final inversion is left to the caller, so this value can be passed back as c to continue
    // over more bytes.
    return c;
}

void put32(std::string& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out += static_cast<char>((v >> s) & 0xFF);
}

// The length counts data alone, while the checksum covers type and data: IEND has length 0 but a
// checksum over its four letters.
void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, crc32(reinterpret_cast<const unsigned char*>(body.data()), body.size()) ^ 0xFFFFFFFFu);
}

// A PNG with stored (uncompressed) deflate blocks: no zlib needed, any viewer reads it.
std::string encodePng(int w, int h, const std::vector<unsigned char>& rgb) {
    std::string raw;
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter type 0, meaning unfiltered, so a 2 x 2 picture makes 2 * (1
        // + 6) = 14 bytes.
        raw += '\0';
        raw.append(reinterpret_cast<const char*>(&rgb[static_cast<size_t>(y) * w * 3]), static_cast<size_t>(w) * 3);
    }
    std::string z = "\x78\x01";
    // Adler-32 of the uncompressed bytes, filter bytes included; the zlib stream ends with it.
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465. The test
    // for pos == 0 still writes one final block when raw is empty.
    for (size_t pos = 0; pos < raw.size() || pos == 0; pos += 65535) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z += static_cast<char>(last ? 1 : 0);
        // The length goes low byte first, then its complement: 4465 is 0x1171 and gives 71 11 8E
        // EE. put32 writes the opposite order, which the PNG fields and the Adler sum need.
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        if (last) break;
    }
    put32(z, (b << 16) | a);
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    put32(ihdr, static_cast<std::uint32_t>(w));
    put32(ihdr, static_cast<std::uint32_t>(h));
    // The explicit length keeps the zero bytes, which would otherwise end the string after the
    // second byte.
    ihdr += std::string("\x08\x02\x00\x00\x00", 5);
    chunk(png, "IHDR", ihdr);
    chunk(png, "IDAT", z);
    chunk(png, "IEND", "");
    return png;
}

}  // namespace

std::vector<std::string>& lines() {
    static std::vector<std::string> all;
    return all;
}

bool screenshot(HWND window, const char* fileName) {
    UpdateWindow(window);  // finish pending paints; what the caller drew stays
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // The pixels are copied from the screen itself, so the painted window needs time to appear
    // there.
    Sleep(100);
    RECT r;
    if (!GetWindowRect(window, &r)) return false;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    HBITMAP bmp = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(mem, bmp);
    BitBlt(mem, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    // GetDIBits requires that the bitmap is not selected into a device context.
    SelectObject(mem, old);
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = -h;  // top-down rows
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    std::vector<unsigned char> bgra(static_cast<size_t>(w) * h * 4);
    GetDIBits(mem, bmp, 0, h, bgra.data(), reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(nullptr, screen);
    return writePng(bgra, w, h, fileName);
}

bool writePng(const std::vector<unsigned char>& bgra, int w, int h, const char* fileName) {
    std::vector<unsigned char> rgb(static_cast<size_t>(w) * h * 3);
    for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; ++i) {
        rgb[i * 3] = bgra[i * 4 + 2];
        rgb[i * 3 + 1] = bgra[i * 4 + 1];
        rgb[i * 3 + 2] = bgra[i * 4];
    }
    std::string name(fileName);
    // Only the last extension goes: "a.b.bmp" becomes "a.b.png", and a name without a dot just
    // gains ".png".
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    name += ".png";
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return false;
    std::string png = encodePng(w, h, rgb);
    std::fwrite(png.data(), 1, png.size(), f);
    std::fclose(f);
    say("screenshot: out/%s (%dx%d)", name.c_str(), w, h);
    return true;
}

}  // namespace tour

// The whole report, saved as out/tour.png: drawn into a picture as tall and wide as
// its lines need, since a window on the screen would cut it off at the screen's edge.
static void showSummary() {
    const auto& all = tour::lines();
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    ReleaseDC(nullptr, screen);
    HGDIOBJ oldFont = SelectObject(mem, GetStockObject(ANSI_FIXED_FONT));
    TEXTMETRICA tm{};
    GetTextMetricsA(mem, &tm);
    const int margin = 8, lineHeight = tm.tmHeight;
    int width = 0;
    for (const auto& l : all) {
        SIZE size{};
        GetTextExtentPoint32A(mem, l.c_str(), static_cast<int>(l.size()), &size);
        width = std::max(width, static_cast<int>(size.cx));
    }
    // Three lines of height 12 give h = 3 * 12 + 16 = 52. The title that main adds first keeps the
    // list from being empty.
    const int w = width + 2 * margin, h = static_cast<int>(all.size()) * lineHeight + 2 * margin;
    BITMAPINFOHEADER bi{};
    bi.biSize = sizeof bi;
    bi.biWidth = w;
    bi.biHeight = -h;  // top-down rows
    bi.biPlanes = 1;
    bi.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP bmp = CreateDIBSection(mem, reinterpret_cast<BITMAPINFO*>(&bi), DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bmp) {
        SelectObject(mem, oldFont);
        DeleteDC(mem);
        return;
    }
    HGDIOBJ oldBmp = SelectObject(mem, bmp);
    RECT all_r{0, 0, w, h};
    FillRect(mem, &all_r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetBkMode(mem, TRANSPARENT);
    SetTextColor(mem, RGB(0, 0, 0));
    for (size_t i = 0; i < all.size(); ++i)
        TextOutA(mem, margin, margin + static_cast<int>(i) * lineHeight, all[i].c_str(), static_cast<int>(all[i].size()));
    // GDI may batch its drawing, so it must finish before the pixels are read straight from
    // memory.
    GdiFlush();
    // The copy is needed because deleting the bitmap frees the memory behind bits.
    std::vector<unsigned char> bgra(static_cast<const unsigned char*>(bits),
                                    static_cast<const unsigned char*>(bits) + static_cast<size_t>(w) * h * 4);
    SelectObject(mem, oldBmp);
    SelectObject(mem, oldFont);
    DeleteObject(bmp);
    DeleteDC(mem);
    // writePng reports through say, so its line is printed but comes too late for this picture.
    tour::writePng(bgra, w, h, "tour.png");
}

int main(int argc, char** argv) {
    auto& all = tour::steps();
    // Registration order across source files is not fixed, so order decides; steps with equal
    // numbers stay as registered.
    std::stable_sort(all.begin(), all.end(), [](const tour::Step& a, const tour::Step& b) { return a.order < b.order; });
    std::printf("Zorlit tour against %s (%d-bit)\n", vbt::kDll, static_cast<int>(sizeof(void*) * 8));
    tour::lines().push_back(std::string("Tour against ") + vbt::kDll);
    for (const auto& s : all) {
        // An argument picks steps by exact name, such as "serial"; an unknown name runs none, and
        // the summary then holds just the title.
        if (argc > 1 && std::string(argv[1]) != s.name) continue;
        std::printf("\n[%s]\n", s.name);
        tour::lines().push_back(std::string("[") + s.name + "]");
        std::fflush(stdout);
        s.run();
    }
    showSummary();
    std::printf("\ntour done\n");
    return 0;
}
