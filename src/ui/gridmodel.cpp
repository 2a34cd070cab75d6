#include "ui/gridmodel.hpp"

#include "ui/codes.hpp"

#include <algorithm>

namespace zl::grid {

Tables& tables() {
    static Tables all;
    return all;
}

// The pointer goes stale once grids grows or loses an element; look the grid up again after such a
// change.
ListViewDef* Tables::findGrid(Handle hGrid) {
    for (auto& g : grids)
        if (g.hGrid == hGrid) return &g;
    return nullptr;
}

std::size_t Tables::findCell(Handle hGrid, std::int32_t row, std::int32_t col) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].hGrid == hGrid && cells[i].Row == row && cells[i].Col == col) return i + 1;
    return 0;
}

std::size_t Tables::findCellById(Handle hGrid, std::int32_t ctlId) const {
    for (std::size_t i = 0; i < cells.size(); ++i)
        if (cells[i].hGrid == hGrid && cells[i].CtlId == ctlId) return i + 1;
    return 0;
}

bool Tables::removeGrid(Handle hGrid) {
    auto g = std::find_if(grids.begin(), grids.end(), [&](const ListViewDef& d) { return d.hGrid == hGrid; });
    if (g == grids.end()) return false;
    grids.erase(g);
    // erase_if keeps the remaining cells in order, but their 1-based positions move down.
    std::erase_if(cells, [&](const ListViewCell& c) { return c.hGrid == hGrid; });
    return true;
}

std::uint32_t cellStyle(std::uint8_t align, std::int32_t style) {
    std::uint32_t s = 0;
    switch (align) {
        case 0:
        case zlAlignLeft: s = kStaticNotify; break;
        case zlAlignCenter: s = kStaticNotify | kStaticCenter; break;
        case zlAlignRight: s = kStaticNotify | kStaticRight; break;
        default: s = 0; break;
    }
    if (style > 0) s |= static_cast<std::uint32_t>(style);
    return s;
}

void mergeCell(ListViewCell& stored, const ListViewCell& passed, const CodePage& cp) {
    // A passed text counts when it is not empty; it is stored trimmed, so a text
    // of spaces (what VB's fixed-length "" holds) clears the stored one.
    std::string_view text = field(passed.Text);
    if (!text.empty()) setField(stored.Text, trimSpaces(text), cp);
    if (passed.Align != 0) stored.Align = passed.Align;
    if (passed.Style > 0) stored.Style = passed.Style;
    if (passed.BackColor > 0) stored.BackColor = passed.BackColor;
    if (passed.ForeColor > 0) stored.ForeColor = passed.ForeColor;
}

}  // namespace zl::grid
