/*
 * Times how fast the exported list view refills its visible cells on scrolling. The case fills a
 * two-dimensional String array, loads it into the control and then collects the control's child
 * windows, so that the baseline writes to the control's own cells. Both sides start from the top
 * row through a shared, untimed reset.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "bench.hpp"
#include "ui/gridmodel.hpp"

namespace {

void pumpAll() {
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
}

}  // namespace

// A 40-row, 6-column grid over a 100,000-row String array, scrolled a page at a
// time through 100 pages, against setting the same cell texts directly.
BENCH_CASE(grid_scroll_refill_100k) {
    using zl::grid::ListViewDef;
    const int cols = 6, rows = 100000, pages = 100;
    SAFEARRAYBOUND b[2] = {{static_cast<ULONG>(cols), 0}, {static_cast<ULONG>(rows), 0}};
    SAFEARRAY* sa = SafeArrayCreate(VT_BSTR, 2, b);
    auto* data = static_cast<BSTR*>(sa->pvData);
    // The first dimension varies fastest in a SAFEARRAY, so row r, column c lies at r * cols + c:
    // row 2, column 3 is element 15.
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) data[r * cols + c] = vbt::ansi("Zeile " + std::to_string(r) + " Feld " + std::to_string(c));

    ListViewDef d{};
    d.Width = 300;
    d.Height = 320;  // 40 rows of 8 units
    d.Left = d.Top = 10;
    d.Cols = cols;
    d.Border = 1;
    d.VLines = d.HLines = 1;
    d.BackColor = 0xFFFFFF;
    HWND grid = vbt::wnd(vbt::fn<vbt::LongPtr(ListViewDef*)>("ZLCREATELISTVIEW")(&d));
    vbt::fn<void(SAFEARRAY**, std::int32_t, std::int32_t, vbt::LongPtr)>("ZLLOADARRLISTVIEW")(&sa, cols - 1, rows - 1,
                                                                                   vbt::ptr(grid));
    std::vector<HWND> cells;
    // Cell ids are taken to count up from 1 without gaps; the first id with no window ends the
    // list.
    for (int id = 1; HWND w = GetDlgItem(grid, id); ++id) cells.push_back(w);
    const int screenRows = static_cast<int>(cells.size()) / cols;

    // Runs untimed before either side, and also handles messages still queued from the previous
    // run.
    auto home = [&] {
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 0), 0);
        SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        pumpAll();
    };
    auto scrollOurs = [&] {
        for (int p = 0; p < pages; ++p) {
            SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_PAGEDOWN, 0), 0);
            SendMessageA(grid, WM_VSCROLL, MAKEWPARAM(SB_ENDSCROLL, 0), 0);
        }
    };
    std::string text;
    auto setDirectly = [&] {
        // Pages start at 1 because the first page down already leaves the top rows: with 40 rows
        // on screen, top runs from 40 to 4000.
        for (int p = 1; p <= pages; ++p) {
            int top = p * screenRows;
            for (int i = 0; i < screenRows; ++i)
                for (int c = 0; c < cols; ++c) {
                    BSTR e = data[(top + i) * cols + c];
                    text.assign(1, ' ');
                    // The BSTR holds ANSI bytes rather than wide characters, hence the cast and
                    // the length in bytes.
                    text.append(reinterpret_cast<const char*>(e), SysStringByteLen(e));
                    SetWindowTextA(cells[static_cast<size_t>(i * cols + c)], text.c_str());
                }
        }
    };
    // Ours and the baseline take turns, so a busy moment of the machine weighs
    // on both alike; the medians of the rounds are compared.
    std::vector<double> oursMs, baseMs;
    for (int round = 0; round < 7; ++round) {
        oursMs.push_back(bench::medianMs(1, home, scrollOurs));
        baseMs.push_back(bench::medianMs(1, home, setDirectly));
    }
    std::sort(oursMs.begin(), oursMs.end());
    std::sort(baseMs.begin(), baseMs.end());
    double ours = oursMs[oursMs.size() / 2], base = baseMs[baseMs.size() / 2];
    std::printf("  (grid of %d rows, %zu cells)\n", screenRows, cells.size());
    bench::report("grid-scroll-refill-100k", ours, base);
    // The control goes first, while the array it was loaded from still exists.
    vbt::fn<void(vbt::LongPtr)>("ZLDELLISTVIEW")(vbt::ptr(grid));
    SafeArrayDestroy(sa);
}
