// Progress bars painted by the library, and file copies that show one or run on a thread.
#include <objbase.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/numberedfile_win.hpp"
#include "core/useraction.hpp"
#include "frame/calllayer.hpp"
#include "frame/owned_win.hpp"
#include "frame/trim.hpp"
#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/progress.hpp"
#include "ui/progressbar_win.hpp"
#include "ui/units_win.hpp"

using vb::Long;
using vb::LongPtr;

namespace zl::progress {

void moveWindow(HWND window, int x, int y) {
    SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    vb::fpuReset();
}

}  // namespace zl::progress

namespace zl {
#pragma pack(push, 1)
// The owner window is pointer-sized; in Zorlit64.DLL it takes bytes 0 to 7 and the
// Longs follow it, each on a multiple of 4.
struct ProgressDef {
    LongPtr hParent;
    Long Left, Top, Width, Height, Style, Mode, ForeColor, BackColor;
};
#pragma pack(pop)
#if defined(_WIN64)
static_assert(sizeof(ProgressDef) == 40 && offsetof(ProgressDef, Left) == 8 && offsetof(ProgressDef, BackColor) == 36);
#else
static_assert(sizeof(ProgressDef) == 36 && offsetof(ProgressDef, Left) == 4 && offsetof(ProgressDef, BackColor) == 32);
#endif
}  // namespace zl

namespace {
using zl::ProgressDef;

struct Bar {
    HWND hBar = nullptr;
    Long ForeColor = 0, BackColor = 0, Percent = 0, Mode = 0;
    // What the window shows since the last draw, so that a draw knows whether
    // the ground must be laid again first.
    struct Shown {
        bool any = false;
        Long ForeColor = 0, BackColor = 0, Percent = 0, Mode = 0;
    } shown;
};

// Used from index 1; the counter only grows.
std::vector<Bar> table(1);
Long counter = 0;

Bar* findBar(HWND w) {
    if (!w) return nullptr;
    for (size_t i = 1; i < table.size(); ++i)
        if (table[i].hBar == w) return &table[i];
    return nullptr;
}

// Removes the first record of the window: the ones above move down, the last
// place becomes empty, the table keeps its size.
void removeBar(HWND w) {
    for (size_t i = 1; i < table.size(); ++i) {
        if (table[i].hBar != w) continue;
        for (size_t j = i; j + 1 < table.size(); ++j) table[j] = table[j + 1];
        table.back() = Bar{};
        return;
    }
}

// The bar's client area, which is what the user sees of it and where it is
// painted: in its dialog units, and in pixels.
struct Client {
    std::int32_t width = 0, height = 0;
    RECT px{};
};

Client measureClient(HWND bar) {
    Client c;
    if (!GetClientRect(bar, &c.px)) return c;
    RECT m{0, 0, 1000, 1000};
    if (!MapDialogRect(bar, &m)) return c;
    c.width = zl::units::fromPixels(c.px.right, m.right);
    c.height = zl::units::fromPixels(c.px.bottom, m.bottom);
    return c;
}

HBRUSH brushOf(Long color) { return CreateSolidBrush(static_cast<COLORREF>(color) & 0xFFFFFF); }

void fill(HWND bar, HDC dc, const zl::progress::Rect& r, const Client& client, Long color) {
    RECT px = zl::units::toPixels(bar, r.left, r.top, r.right - r.left, r.bottom - r.top);
    LONG right = px.left + px.right, bottom = px.top + px.bottom;
    // An edge on the client area's own edge lies there in pixels too, so that
    // rounding through dialog units never leaves a line of the ground at 100 %.
    if (r.right >= client.width) right = std::max(right, client.px.right);
    if (r.bottom >= client.height) bottom = std::max(bottom, client.px.bottom);
    zl::OwnedGdi<HRGN> region{CreateRectRgn(px.left, px.top, right, bottom)};
    zl::OwnedGdi<HBRUSH> brush{brushOf(color)};
    FillRgn(dc, region.get(), brush.get());
}

// Lays the ground of the mode (BackColor for modes 0 and 2, ForeColor for 1 and
// 3) over the whole client area. A flood fill from the corner, bounded by that
// colour, would stop at once where the corner already had it and leave stripes
// of other colours (after the colours were swapped, say).
void CLEARBAR(const Bar& b) {
    if (!b.hBar) return;
    RECT all{};
    GetClientRect(b.hBar, &all);
    HDC dc = GetDC(b.hBar);
    zl::OwnedGdi<HBRUSH> brush{brushOf(zl::progress::clearUsesForeColor(b.Mode) ? b.ForeColor : b.BackColor)};
    FillRect(dc, &all, brush.get());
    ReleaseDC(b.hBar, dc);
}

void DRAWBAR(const Bar& b) {
    if (!b.hBar) return;
    const Client client = measureClient(b.hBar);
    zl::progress::Paint p = zl::progress::drawBar(client.width, client.height, b.Percent, b.Mode);
    if (!p.any) return;
    HDC dc = GetDC(b.hBar);
    fill(b.hBar, dc, p.rect, client, p.useForeColor ? b.ForeColor : b.BackColor);
    ReleaseDC(b.hBar, dc);
}

void remember(Bar& b) { b.shown = {true, b.ForeColor, b.BackColor, b.Percent, b.Mode}; }

// Drawing over what is there shows the asked percent only when the bar grows in
// the colours it already shows. The ground is laid first on the first draw, for
// a lower percent, after a change of colours or mode, when the caller asks (0 or
// 1 percent), and always in modes 1 and 3, which paint BackColor over the part
// not yet done and so need a fresh ForeColor ground for a growing percent.
void showProgress(Bar& b, bool clearFirst) {
    const Bar::Shown& was = b.shown;
    const bool ground = clearFirst || !was.any || b.Percent < was.Percent || b.Mode != was.Mode ||
                        b.ForeColor != was.ForeColor || b.BackColor != was.BackColor ||
                        zl::progress::clearUsesForeColor(b.Mode);
    if (ground) CLEARBAR(b);
    DRAWBAR(b);
    remember(b);
}

INT_PTR CALLBACK barProc(HWND w, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_PAINT) {
        InvalidateRect(w, nullptr, TRUE);
        PAINTSTRUCT ps;
        BeginPaint(w, &ps);
        if (Bar* b = findBar(w)) {
            CLEARBAR(*b);
            DRAWBAR(*b);
            remember(*b);
        }
        EndPaint(w, &ps);
        return TRUE;
    }
    if (msg == WM_DESTROY) removeBar(w);  // only this bar: the others keep working
    return FALSE;
}

struct StyleRow {
    std::uint32_t style, exStyle;
    bool titled;
};
constexpr StyleRow kStyles[zl::zlBarCaptioned + 1] = {
    {WS_POPUP, 0, false},
    {WS_POPUP | WS_DLGFRAME, 0, false},
    {WS_POPUP, WS_EX_CLIENTEDGE, false},
    {WS_POPUP | WS_BORDER, 0, false},
    {WS_POPUP | WS_DLGFRAME, WS_EX_CLIENTEDGE, false},
    {WS_DLGFRAME, 0, true},
    {WS_DLGFRAME, WS_EX_CLIENTEDGE, true},
    {WS_CAPTION, 0, true},
};

LongPtr makeBar(LongPtr hParent, Long left, Long top, Long width, Long height, Long style, std::string_view title) {
    ++counter;
    table.resize(static_cast<size_t>(counter) + 1);
    if (style < zl::zlBarPopup || style > zl::zlBarCaptioned) return vb::refused(LongPtr{0});
    HWND owner = hParent ? vb::window(hParent) : GetDesktopWindow();
    zl::units::DialogSpec form;
    form.style = kStyles[style].style;
    form.exStyle = kStyles[style].exStyle;
    form.x = left;
    form.y = top;
    form.cx = width;
    form.cy = height;
    if (kStyles[style].titled) form.title = zl::units::widen(title);
    form.pointSize = 8;
    form.face = u"MS Sans Serif";
    HWND bar = zl::units::createDialog(form, owner, barProc, 0);
    if (!bar) vb::becauseLast();
    vb::fpuReset();
    if (!bar) return 0;
    table[static_cast<size_t>(counter)].hBar = bar;
    ShowWindow(bar, SW_SHOWNOACTIVATE);
    UpdateWindow(bar);
    return vb::longPtr(bar);
}

void deleteBar(HWND bar) {
    removeBar(bar);
    if (HWND owner = GetWindow(bar, GW_OWNER)) EnableWindow(owner, TRUE);
    DestroyWindow(bar);
    vb::fpuReset();
}

std::string trimmed(std::string_view s) { return std::string(zl::trimSpaces(s)); }

// Each copy thread owns its names: a second call must not change what the first copies.
struct CopyRequest {
    std::string target, source;
};

DWORD WINAPI copyThread(LPVOID arg) {
    std::unique_ptr<CopyRequest> job(static_cast<CopyRequest*>(arg));
    CoInitialize(nullptr);
    zl::userAction() = zl::zlCopyRunning;
    zl::winCall([&] { return CopyFileA(job->source.c_str(), job->target.c_str(), FALSE); });
    zl::userAction() = zl::zlCopyEnded;
    CoUninitialize();
    return 0;
}

}  // namespace

ZL_EXPORT LongPtr __stdcall ZLSETPROGRESSBAR(LongPtr hParent, Long left, Long top, Long width, Long height, Long style,
                                              BSTR* title) {
    return vb::guard<LongPtr>(0, [&] { return makeBar(hParent, left, top, width, height, style, vb::byref(title)); });
}

ZL_EXPORT void __stdcall ZLPROGRESSBAR(LongPtr hBar, Long foreColor, Long backColor, Long percent, Long mode) {
    vb::guard([&] {
        Bar* b = findBar(vb::window(hBar));
        if (!b) return vb::refused();  // not one of the library's bars
        b->ForeColor = foreColor;
        b->BackColor = backColor;
        b->Percent = percent;
        b->Mode = mode;
        showProgress(*b, percent <= 1);
        vb::fpuReset();
    });
}

ZL_EXPORT void __stdcall ZLMOVEPROGRESSBAR(LongPtr hBar, Long x, Long y) {
    vb::guard([&] {
        if (!IsWindow(vb::window(hBar))) vb::because(ERROR_INVALID_WINDOW_HANDLE);
        zl::progress::moveWindow(vb::window(hBar), x, y);
    });
}

// Only the library's own bars are destroyed: a caller's form handed here by mistake
// stays, as ZLPROGRESSBAR ignores windows that are not bars.
static bool isBarWindow(HWND w) {
    return IsWindow(w) && GetWindowLongPtrA(w, DWLP_DLGPROC) == reinterpret_cast<LONG_PTR>(&barProc);
}

ZL_EXPORT void __stdcall ZLDELPROGRESSBAR(LongPtr hBar) {
    vb::guard([&] {
        HWND bar = vb::window(hBar);
        if (!isBarWindow(bar)) {
            removeBar(bar);
            return vb::refused();
        }
        deleteBar(bar);
    });
}

namespace {

// Copies `size` bytes from `in` to `out` with a bar that shows each 16384-byte
// block; the bar goes however the copy ends. False when a read or write failed.
bool copyShowing(const ProgressDef& def, zl::NumberedFile& in, zl::NumberedFile& out, std::uint64_t size,
                 std::string_view caption) {
    const std::int64_t n = static_cast<std::int64_t>(size);
    Bar work;
    work.hBar = vb::window(makeBar(def.hParent, def.Left, def.Top, def.Width, def.Height, def.Style, caption));
    const auto barGone = zl::onExit([&] {
        if (work.hBar) deleteBar(work.hBar);
    });
    work.ForeColor = def.ForeColor;
    work.BackColor = def.BackColor;
    work.Mode = def.Mode;
    CLEARBAR(work);
    // The bar moves per 16384-byte block; the disk sees 64 blocks at a time.
    constexpr std::int64_t kChunk = 64 * zl::progress::kCopyBlock;
    std::vector<char> chunk(static_cast<size_t>(std::min<std::int64_t>(kChunk, std::max<std::int64_t>(n, 1))));
    bool firstBlock = true;
    for (std::int64_t copied = 0; copied < n;) {
        const DWORD want = static_cast<DWORD>(std::min<std::int64_t>(kChunk, n - copied));
        const std::int64_t got = in.read(chunk.data(), want);
        if (got != want) return got < 0 ? false : vb::because(ERROR_HANDLE_EOF, false);  // shorter than it was
        for (const Long percent : zl::progress::blockPercents(copied, got, n)) {
            // Drawing the same percent again shows nothing new.
            if (percent != work.Percent || firstBlock) {
                work.Percent = percent;
                showProgress(work, false);
            }
            firstBlock = false;
        }
        if (!out.write(std::string_view(chunk.data(), static_cast<size_t>(got)))) return false;
        copied += got;
    }
    return true;
}

// Copies into a new file beside the target and replaces the target only when every
// byte arrived, so a failed copy never destroys an existing target.
void copyWithBar(const ProgressDef& def, const std::string& src, const std::string& dst, std::string_view caption) {
    zl::NumberedFile in;
    // Shared for writing too: a file another program is still writing is copied
    // as far as it reaches now.
    if (!in.open(src, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING)) return;
    // A target that cannot be opened for writing ends the call before any bar or
    // byte: no name, a folder, or a read-only file (Windows refuses to replace
    // one; so do we, wherever we run).
    if (dst.empty()) return vb::because(ERROR_PATH_NOT_FOUND);
    DWORD targetAttributes = GetFileAttributesA(dst.c_str());
    if (targetAttributes != INVALID_FILE_ATTRIBUTES &&
        (targetAttributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)))
        return vb::because(ERROR_ACCESS_DENIED);
    zl::Replacement out(dst);
    if (!out.create()) return;
    std::uint64_t size = 0;
    if (!in.size(size)) return;
    const bool good = copyShowing(def, in, out.file(), size, caption);
    in.close();
    if (good) out.replaceTarget();  // on failure the new file goes, the target stays
}

}  // namespace

ZL_EXPORT Long __stdcall ZLCOPYFILEPROGRESSBAR(ProgressDef* bar, const char* source, const char* target, const char* title) {
    return vb::guard<Long>(0, [&] {
        if (bar)
            copyWithBar(*bar, std::string(vb::byval(source)), std::string(vb::byval(target)), trimmed(vb::byval(title)));
        else
            vb::refused();
        return Long{0};
    });
}

ZL_EXPORT LongPtr __stdcall ZLFILECOPYASYNC(const char* target, const char* source) {
    return vb::guard<LongPtr>(0, [&]() -> LongPtr {
        auto job = std::make_unique<CopyRequest>(CopyRequest{trimmed(vb::byval(target)), trimmed(vb::byval(source))});
        // Cleared before the thread exists, so a poll right after this call never
        // sees the end of an earlier copy.
        zl::userAction() = zl::zlCopyRunning;
        auto r = zl::winCall([&] { return CreateThread(nullptr, 0, copyThread, job.get(), 0, nullptr); });
        if (!r.value) return vb::because(r.cause(), LongPtr{0});
        job.release();
        return vb::longPtr(r.value);
    });
}
