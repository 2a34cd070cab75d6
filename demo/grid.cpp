/*
 * Builds a grid, gives it a header and 500 rows from a string array, then plays a scroll and a
 * click by sending it the notifications a user would cause. After the load and after each of these
 * events the latest action is fetched and printed, so it has to be read before the next event. The
 * grid is captured before it is deleted.
 */
#include "tour.hpp"

#include "../tests/win32/ui/grid/gridcall.hpp"

// A grid with a header row loaded from a 500-row array, scrolled, with row 4 selected.
TOUR_STEP(grid, 85) {
    using namespace gt;
    static const char* names[] = {"Meier", "Schulz", "Becker", "Wagner", "Hoffmann", "Koch", "Richter", "Klein"};
    static const char* towns[] = {"Berlin", "Hamburg", "Bremen", "Kiel", "Essen", "Bonn", "Ulm"};
    const int cols = 4, rows = 500;
    // The first dimension varies fastest in memory, so this is a(0 To 3, 0 To 499) in VB terms,
    // and column c of row r lies at r * cols + c: column 1 of row 2 is data[9].
    SAFEARRAYBOUND b[2] = {{static_cast<ULONG>(cols), 0}, {static_cast<ULONG>(rows), 0}};
    SAFEARRAY* sa = SafeArrayCreate(VT_BSTR, 2, b);
    auto* data = static_cast<BSTR*>(sa->pvData);
    for (int r = 0; r < rows; ++r) {
        char amount[32];
        // Row 1 gives "2919,31 " and row 2 gives "838,62 ".
        std::snprintf(amount, sizeof amount, "%d,%02d ", (r * 7919) % 5000, (r * 31) % 100);  // a space off the line
        data[r * cols + 0] = vbt::ansi(std::to_string(10000 + r));
        data[r * cols + 1] = vbt::ansi(names[r % 8]);
        // 3 and 7 share no factor, so the step of 3 visits all seven towns: Berlin, Kiel, Ulm and
        // so on.
        data[r * cols + 2] = vbt::ansi(towns[(r * 3) % 7]);
        data[r * cols + 3] = vbt::ansi(amount);
    }

    // A sunken client edge (Wine draws it itself, with or without a window
    // manager); the four columns fill the client area left of the scroll bar.
    ListViewDef d = definition(236, 130, cols, 4);
    vbFixed(d.ColWidths, "40;70;70;42");
    // Running sums of the widths above: 40, 40 + 70 = 110, 180 and 222. Both lists must change
    // together.
    vbFixed(d.ColLines, "40;110;180;222");
    vbFixed(d.FontName, "Arial");
    d.FontSize = 9;
    d.HeaderRow = 1;
    d.VLines = d.HLines = 1;
    d.VScrollBar = 1;
    d.VLineColor = d.HLineColor = 0xC0C0C0;
    d.SelColor = 0xF0D8A8;  // light blue
    d.Left = 20;
    d.Top = 20;
    gt::Handle h = create(d);
    tour::say("ZLCREATELISTVIEW = %s", h ? "a grid window" : "0");
    if (!h) return;

    ListViewCell amounts{};  // amounts right-aligned, as a user expects them
    amounts.hGrid = h;
    amounts.Align = 3;
    setColumn(amounts, cols);
    const char* heads[] = {"Nr.", "Name", "Ort", "Betrag"};
    for (int c = 0; c < cols; ++c) {
        ListViewCell head{};
        head.hGrid = h;
        vbFixed(head.Text, heads[c]);
        // Colours have blue in the high byte: blue &H80, green &H60, red &H40, a dark blue.
        head.BackColor = 0x806040;
        head.ForeColor = 0xFFFFFF;
        head.Align = 2;
        // Rows and columns count from 1 here, and row 1 is the header.
        setCell(head, 1, c + 1);
    }
    // Passes the upper bounds 3 and 499, not the counts.
    vbt::fn<void(SAFEARRAY**, std::int32_t, std::int32_t, gt::Handle)>("ZLLOADARRLISTVIEW")(&sa, cols - 1, rows - 1, h);
    ListViewAction a = action();
    tour::say("ZLLOADARRLISTVIEW: action %d, value %d", a.Code, static_cast<int>(a.Value));
    // Windows sends this pair when the scroll box is let go: the new position first, then the end
    // of scrolling.
    scroll(h, SB_THUMBPOSITION, 24);
    scroll(h, SB_ENDSCROLL);
    a = action();
    tour::say("scroll box released at 24: action %d, first row %d", a.Code, static_cast<int>(a.Value));
    ListViewCell c4;
    // Fetches the control id of the cell in row 4, because the click is sent as a notification
    // from that control.
    getCell(h, 4, 2, c4);
    command(h, c4.CtlId, STN_CLICKED);
    a = action();
    vbt::VbArray texts(VT_BSTR, cols, 0);
    vbt::fn<void(SAFEARRAY**, std::int32_t)>("ZLGETLISTVIEWSELECT")(texts.ref(), h);
    tour::say("click on row 4: action %d, row %d: %s |%s |%s |%s", a.Code, static_cast<int>(a.Value), vbt::text(texts.data<BSTR>()[0]).c_str(),
              vbt::text(texts.data<BSTR>()[1]).c_str(), vbt::text(texts.data<BSTR>()[2]).c_str(),
              vbt::text(texts.data<BSTR>()[3]).c_str());
    pump(300);
    tour::screenshot(wnd(h), "grid.bmp");
    del(h);
    // Frees the array together with its 2000 strings.
    SafeArrayDestroy(sa);
}
