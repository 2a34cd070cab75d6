// Grid cell texts under the code page in force (the CTest entries
// win32-ui-grid-cp932 and so on): a loaded text longer than a cell record holds
// is shown whole and stored up to the last whole character.
#include <gtest/gtest.h>

#include <string>

#include "codepage.hpp"
#include "gridcall.hpp"

using namespace gt;

TEST(CodePageGrid, LoadedTextsAreStoredInWholeCharacters) {
    // The script's first character that takes more than one byte, else its first.
    const std::wstring script = cpt::script();
    std::string k;
    for (size_t i = 0; i < script.size() && k.size() < 2; ++i) {
        const size_t n = (script[i] >= 0xD800 && script[i] <= 0xDBFF) ? 2 : 1;
        const std::string b = cpt::bytes(script.substr(i, n));
        if (k.empty() || b.size() > k.size()) k = b;
        i += n - 1;
    }
    ASSERT_FALSE(k.empty());
    Table2D t(1, 2);
    auto* data = static_cast<BSTR*>(t.sa->pvData);
    SysFreeString(data[0]);
    data[0] = vbt::ansi(std::string(253, 'x') + k);
    ListViewDef d = onForm(10, 10, 150, 40, 1, 1);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    loadArray(t, 0, 1, h);
    // The cell shows " " and the text; its record keeps at most 255 bytes.
    const std::string shown = " " + std::string(253, 'x') + k;
    EXPECT_EQ(cellText(h, 1), shown);
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 1, 1, c));
    EXPECT_EQ(std::string(c.Text), shown.size() <= 255 ? shown : " " + std::string(253, 'x'));
    del(h);
}
