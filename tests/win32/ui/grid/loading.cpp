// Loading grids from String arrays and from a recordset: a small IDispatch of
// our own that answers the names a DAO Recordset answers and writes down every
// call it receives.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gridcall.hpp"
#include "lasterror.hpp"

using namespace gt;

namespace {

using Log = std::vector<std::string>;

// One field of the fake table: type is the number handed out for TYPE, and values[r] is what VALUE
// returns for record r.
struct Column {
    int type;
    std::vector<VARIANT> values;  // one per record
};

struct Data {
    std::vector<Column> columns;
    int records = 0;
    Log log;
    int pastEnd = 0;  // moves and reads past the last record (or before the first)
    int recordsets = 0;  // recordset objects alive: the caller's and its clones
};

// The position in this table is the DISPID less one: GetIDsOfNames hands out k + 1 and Invoke
// looks the name up again, so CLONE is 1 and VALUE is 9. The comparison is case-sensitive, so a
// caller has to ask in capitals.
const wchar_t* const kNames[] = {L"CLONE", L"MOVELAST", L"MOVEFIRST", L"MOVENEXT", L"RECORDCOUNT",
                                 L"ABSOLUTEPOSITION", L"FIELDS", L"TYPE", L"VALUE"};

// A put is recognised by its bit, while get and method must be the exact flag. A call with both
// flags set is logged as "other" and fails a test that expects "get" or "method".
std::string kindOf(WORD flags) {
    if (flags & DISPATCH_PROPERTYPUT) return "put";
    if (flags == DISPATCH_PROPERTYGET) return "get";
    if (flags == DISPATCH_METHOD) return "method";
    return "other";
}

// Describes rgvarg[0], with a leading blank so that Invoke can append it directly. The variant
// type is part of the text: a field index passed as a double 2 gives " R8:2", the same index as a
// long " I4:2".
std::string argText(const DISPPARAMS* p) {
    if (!p || p->cArgs == 0) return "";
    const VARIANT& a = p->rgvarg[0];
    if (a.vt == VT_R8) return " R8:" + std::to_string(static_cast<int>(a.dblVal));
    if (a.vt == VT_I4) return " I4:" + std::to_string(a.lVal);
    return " vt" + std::to_string(a.vt);
}

// Answers the names; each object tags its log lines ("rs", "clone1", "f<col>").
class Dispatch : public IDispatch {
public:
    explicit Dispatch(std::shared_ptr<Data> data, std::string tag) : data_(std::move(data)), tag_(std::move(tag)) {}
    virtual ~Dispatch() = default;
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (riid == IID_IUnknown || riid == IID_IDispatch) {
            *out = static_cast<IDispatch*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++refs_; }
    ULONG STDMETHODCALLTYPE Release() override {
        ULONG r = --refs_;
        // The new count was copied to r first, because refs_ no longer exists after the delete.
        if (r == 0) delete this;
        return r;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* n) override {
        *n = 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        for (UINT i = 0; i < count; ++i) {
            ids[i] = DISPID_UNKNOWN;
            // One-based, because 0 is the predefined DISPID_VALUE.
            for (DISPID k = 0; k < static_cast<DISPID>(std::size(kNames)); ++k)
                if (std::wcscmp(names[i], kNames[k]) == 0) ids[i] = k + 1;
            if (ids[i] == DISPID_UNKNOWN) return DISP_E_UNKNOWNNAME;
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* p, VARIANT* result, EXCEPINFO*,
                                     UINT*) override {
        if (id < 1 || id > static_cast<DISPID>(std::size(kNames))) return DISP_E_MEMBERNOTFOUND;
        std::wstring wname = kNames[id - 1];
        std::string name(wname.begin(), wname.end());
        // Logged before it is answered, so calls that fail are on record too.
        data_->log.push_back(tag_ + "." + name + " " + kindOf(flags) + argText(p));
        return answer(name, p, result);
    }

protected:
    virtual HRESULT answer(const std::string& name, DISPPARAMS* p, VARIANT* result) = 0;
    std::shared_ptr<Data> data_;
    std::string tag_;

private:
    // A new object starts with its creator's reference. The tests release theirs by hand. A clone
    // or field put into a result passes that reference on to the caller.
    ULONG refs_ = 1;
};

// A field is tied to the record that was current when FIELDS was read, so a later move of the
// recordset does not change its value.
class Field : public Dispatch {
public:
    Field(std::shared_ptr<Data> d, int col, int record) : Dispatch(std::move(d), "f" + std::to_string(col)), col_(col), record_(record) {}

protected:
    HRESULT answer(const std::string& name, DISPPARAMS*, VARIANT* result) override {
        const Column& c = data_->columns[static_cast<size_t>(col_)];
        if (name == "TYPE" && result) {
            result->vt = VT_I2;
            result->iVal = static_cast<SHORT>(c.type);
            return S_OK;
        }
        // VariantCopy duplicates a string, so the caller can clear its result without touching the
        // test data. It also clears the target first, which must therefore be an initialised
        // VARIANT.
        if (name == "VALUE" && result) return VariantCopy(result, const_cast<VARIANT*>(&c.values[static_cast<size_t>(record_)]));
        return DISP_E_MEMBERNOTFOUND;
    }

private:
    int col_, record_;
};

class Recordset : public Dispatch {
public:
    Recordset(std::shared_ptr<Data> d, std::string tag) : Dispatch(std::move(d), std::move(tag)) { ++data_->recordsets; }
    ~Recordset() override { --data_->recordsets; }

protected:
    HRESULT answer(const std::string& name, DISPPARAMS* p, VARIANT* result) override {
        if (name == "CLONE") {
            result->vt = VT_DISPATCH;
            result->pdispVal = new Recordset(data_, "clone" + std::to_string(++clones_));
            return S_OK;
        }
        // With no records this gives -1, and MOVEFIRST gives 0. Both are outside the range 0 to
        // records - 1, so a FIELDS call on an empty recordset fails and is counted.
        if (name == "MOVELAST") position_ = data_->records - 1;
        if (name == "MOVEFIRST") position_ = 0;
        // The move past the end succeeds but is counted. With 3 records the moves to 1 and 2 are
        // free, and the third, to 3, raises pastEnd.
        if (name == "MOVENEXT" && ++position_ >= data_->records) ++data_->pastEnd;
        if (name == "RECORDCOUNT") {
            result->vt = VT_I4;
            result->lVal = data_->records;
        }
        if (name == "ABSOLUTEPOSITION") {
            // Zero-based. The position is stored before the check, so after a failed put the
            // FIELDS calls fail as well until a valid move.
            position_ = p->rgvarg[0].lVal;
            if (position_ < 0 || position_ >= data_->records) {
                ++data_->pastEnd;
                return DISP_E_EXCEPTION;  // as DAO: no such record
            }
        }
        if (name == "FIELDS") {
            // The index is read as a double, the form in which the log tests expect it (R8).
            // Another variant type would be misread here.
            int col = static_cast<int>(p->rgvarg[0].dblVal);
            // Past the last record a DAO recordset has no current record: the call fails.
            if (position_ < 0 || position_ >= data_->records) ++data_->pastEnd;
            // A column beyond the last fails too, but does not count in pastEnd, which is about
            // records.
            if (position_ < 0 || position_ >= data_->records || col >= static_cast<int>(data_->columns.size()))
                return DISP_E_EXCEPTION;
            result->vt = VT_DISPATCH;
            result->pdispVal = new Field(data_, col, position_);
        }
        return S_OK;
    }

private:
    int position_ = 0;
    // Counts on through the whole process and is not reset between tests. "clone1" is therefore
    // the first clone made in the run, and a test that names it has to come before the others that
    // clone.
    static inline int clones_ = 0;
};

VARIANT v(VARTYPE vt) {
    VARIANT x;
    VariantInit(&x);
    x.vt = vt;
    return x;
}
VARIANT text(const wchar_t* s) {
    VARIANT x = v(VT_BSTR);
    x.bstrVal = SysAllocString(s);
    return x;
}

// Loads the recordset and gives Err.LastDllError as VB reads it right after.
DWORD load(Dispatch* rs, Handle h) {
    VARIANT var = v(VT_DISPATCH | VT_BYREF);  // VB passes the object variable by reference
    IDispatch* obj = rs;
    var.ppdispVal = &obj;
    auto loadRecords = vbt::fn<void(VARIANT*, Handle)>("ZLLOADRECLISTVIEW");
    return vbt::lastErrorOf([&] { loadRecords(&var, h); });
}

// Text columns "name<col>-<record>".
std::shared_ptr<Data> textData(int cols, int records) {
    auto d = std::make_shared<Data>();
    d->records = records;
    for (int c = 0; c < cols; ++c) {
        Column col{10, {}};
        // Column 2, record 9 becomes "n2-9", which a loaded cell shows with a blank in front.
        for (int r = 0; r < records; ++r) col.values.push_back(text((L"n" + std::to_wstring(c) + L"-" + std::to_wstring(r)).c_str()));
        d->columns.push_back(col);
    }
    return d;
}

}  // namespace

TEST(GridLoad, RecordsetFieldsOfEveryType) {
    auto d = std::make_shared<Data>();
    d->records = 3;
    auto add = [&](int type, VARIANT value) { d->columns.push_back({type, {value, value, value}}); };
    VARIANT x;
    add(0, v(VT_NULL));
    x = v(VT_BOOL), x.boolVal = VARIANT_TRUE, add(1, x);
    x = v(VT_UI1), x.bVal = 200, add(2, x);
    x = v(VT_I2), x.iVal = -5, add(3, x);
    x = v(VT_I4), x.lVal = 123456, add(4, x);
    x = v(VT_CY), x.cyVal.int64 = 125000, add(5, x);
    x = v(VT_R4), x.fltVal = 0.5f, add(6, x);
    x = v(VT_R8), x.dblVal = 1.0 / 3, add(7, x);
    x = v(VT_I8), x.llVal = 1234567890123LL, add(16, x);
    x = v(VT_DECIMAL), VarDecFromR8(2.25, &x.decVal), x.vt = VT_DECIMAL, add(19, x);
    x = v(VT_DECIMAL), VarDecFromR8(-7.5, &x.decVal), x.vt = VT_DECIMAL, add(20, x);
    x = v(VT_R8), x.dblVal = 1e20, add(21, x);
    SYSTEMTIME st{2003, 1, 0, 5, 14, 7, 9, 0};
    x = v(VT_DATE), SystemTimeToVariantTime(&st, &x.date), add(8, x);
    add(10, text(L"Meier"));
    add(12, text(L"memo"));
    add(15, text(L"{guid}"));
    add(18, text(L"c"));
    add(22, text(L"t"));
    add(23, text(L"ts"));
    add(9, text(L"binary"));
    add(11, text(L"ole"));
    add(17, text(L"varbinary"));
    d->columns[1].values[1].boolVal = VARIANT_FALSE;  // record 2 is False
    const char* expected[] = {"Nullwert", " T", " 200", " -5", " 123456", " 12.5", " .5", " .333333333333333",
                              " 1234567890123", " 2.25", " -7.5", " 1E+20", " 05.01.2003 14:07:09", " Meier", " memo",
                              " {guid}", " c", " t", " ts", "keep", "keep", "keep"};
    const int cols = static_cast<int>(d->columns.size());

    ListViewDef def = onForm(10, 10, cols * 10, 80, cols, 1);  // 10 rows
    Handle h = create(def);
    ASSERT_NE(h, 0);
    for (int c = 20; c <= 22; ++c) {  // the types that keep the cell's text
        ListViewCell keep{};
        keep.hGrid = h;
        vbFixed(keep.Text, "keep");
        setColumn(keep, c);
    }
    auto* stray = new Recordset(d, "rs");
    EXPECT_EQ(load(stray, 424242), DWORD(ERROR_INVALID_PARAMETER));  // no such grid: nothing is called
    stray->Release();
    EXPECT_TRUE(d->log.empty());

    auto* rs = new Recordset(d, "rs");
    EXPECT_EQ(load(rs, h), 0u);
    EXPECT_TRUE(actionIs(17, 3));
    for (int c = 0; c < cols; ++c) EXPECT_EQ(cellText(h, c + 1), expected[c]) << "type " << d->columns[c].type;
    EXPECT_EQ(cellText(h, cols + 2), " F");
    EXPECT_EQ(cellText(h, 2 * cols + 5), " 123456");  // record 3
    EXPECT_EQ(cellText(h, 2 * cols + 22), "keep");
    EXPECT_EQ(cellText(h, 3 * cols + 14), "");  // rows past the last record are empty
    EXPECT_EQ(cellText(h, 9 * cols + 22), "");
    EXPECT_EQ(d->pastEnd, 0);
    ListViewCell shown;  // the record keeps what its cell shows
    ASSERT_TRUE(getCell(h, 1, 14, shown));
    EXPECT_STREQ(shown.Text, " Meier");
    ASSERT_TRUE(getCell(h, 2, 2, shown));
    EXPECT_STREQ(shown.Text, " F");
    ASSERT_TRUE(getCell(h, 1, 22, shown));
    EXPECT_STREQ(shown.Text, "keep");

    ASSERT_GE(d->log.size(), 12u);
    const char* first[] = {"rs.CLONE method", "clone1.MOVELAST method", "clone1.RECORDCOUNT get", "clone1.MOVEFIRST method",
                           "clone1.FIELDS get R8:0", "f0.TYPE get", "clone1.FIELDS get R8:1", "f1.TYPE get", "f1.VALUE get",
                           "clone1.FIELDS get R8:2", "f2.TYPE get", "f2.VALUE get"};
    for (size_t i = 0; i < std::size(first); ++i) EXPECT_EQ(d->log[i], first[i]) << "call " << i;
    int moves = 0, fields = 0;
    for (auto& line : d->log) {
        moves += line == "clone1.MOVENEXT method";
        fields += line.rfind("clone1.FIELDS get R8:", 0) == 0;
    }
    EXPECT_EQ(moves, 2);  // to the second and the third record, never past the last
    EXPECT_EQ(fields, 3 * cols);
    rs->Release();
    del(h);
}

TEST(GridLoad, RecordsetWithHeaderRowRefillsOnScroll) {
    auto d = textData(3, 40);
    ListViewDef def = onForm(10, 10, 150, 100, 3, 1);  // 12 rows: header and 11 data rows
    def.HeaderRow = 1;
    def.RsSlot = -1;  // a negative slot counts as none
    Handle h = create(def);
    ASSERT_NE(h, 0);
    ListViewCell head{};
    head.hGrid = h;
    vbFixed(head.Text, "Name");
    setRow(head, 1);
    auto* rs = new Recordset(d, "rs");
    load(rs, h);
    EXPECT_EQ(cellText(h, 1), "Name");
    // Cells 1 to 3 are the header, so cell 4 opens the first data row, and cell 36, the last of 12
    // rows, shows record 10.
    EXPECT_EQ(cellText(h, 4), " n0-0");
    EXPECT_EQ(cellText(h, 6), " n2-0");
    EXPECT_EQ(cellText(h, 36), " n2-10");

    // Emptied so that log[0] below is the first call of the refill.
    d->log.clear();
    scroll(h, SB_THUMBPOSITION, 50);
    EXPECT_TRUE(actionIs(15, 20));
    scroll(h, SB_ENDSCROLL);
    ASSERT_FALSE(d->log.empty());
    // The part up to the dot is cut off, because the clone's number depends on how many clones
    // earlier tests made.
    EXPECT_EQ(d->log[0].substr(d->log[0].find('.')), ".ABSOLUTEPOSITION put I4:20");
    for (auto& line : d->log) EXPECT_EQ(line.find("MOVEFIRST"), std::string::npos) << line;
    EXPECT_EQ(cellText(h, 4), " n0-20");
    EXPECT_TRUE(actionIs(15, 20));  // the refill records no action

    // An array load keeps the slot: scrolling still refills from the recordset.
    Table2D t(3, 5);
    loadArray(t, 2, 4, h);
    EXPECT_EQ(cellText(h, 4), " r0c0");
    scroll(h, SB_ENDSCROLL);
    EXPECT_EQ(cellText(h, 4), " n0-20");

    // A second recordset reuses the grid's slot.
    auto d2 = textData(3, 10);
    auto* rs2 = new Recordset(d2, "other");
    load(rs2, h);
    EXPECT_TRUE(actionIs(17, 10));
    d->log.clear();
    scroll(h, SB_THUMBPOSITION, 20);  // 20 % of 10 records
    scroll(h, SB_ENDSCROLL);
    EXPECT_TRUE(d->log.empty());  // the old clone is no longer asked
    EXPECT_EQ(cellText(h, 4), " n0-2");
    // Three header cells, seven full data rows, third column: cell 27. With record 2 on top, the
    // eighth data row is record 9.
    EXPECT_EQ(cellText(h, 3 + 7 * 3 + 3), " n2-9");  // the last record, on data row 8
    EXPECT_EQ(cellText(h, 3 + 8 * 3 + 1), "");
    EXPECT_EQ(d->pastEnd + d2->pastEnd, 0);
    rs->Release();
    rs2->Release();
    del(h);
}

TEST(GridLoad, ArraysFillTheDataRows) {
    Table2D t(3, 100);  // (0 To 2, 0 To 99)
    ListViewDef d3 = onForm(10, 10, 150, 96, 3, 1);  // 12 rows
    Handle h = create(d3);
    ASSERT_NE(h, 0);
    loadArray(t, 2, 99, h);
    EXPECT_TRUE(actionIs(17, 99));
    EXPECT_EQ(cellText(h, 1), " r0c0");
    EXPECT_EQ(cellText(h, 36), " r11c2");

    // Near the end: rows 95 to 99, and the cells below them empty.
    scroll(h, SB_THUMBPOSITION, 96);
    // 96 % of the last index 99 is 95.04, and row 95 is expected on top.
    EXPECT_TRUE(actionIs(15, 95));
    scroll(h, SB_ENDSCROLL);
    EXPECT_EQ(cellText(h, 1), " r95c0");
    EXPECT_EQ(cellText(h, 15), " r99c2");
    EXPECT_EQ(cellText(h, 16), "");
    EXPECT_EQ(cellText(h, 36), "");
    ListViewCell c;
    ASSERT_TRUE(getCell(h, 1, 1, c));
    EXPECT_STREQ(c.Text, " r95c0");
    // Row 6 is the first below the data. The stored record has to be emptied along with the window
    // text.
    ASSERT_TRUE(getCell(h, 6, 1, c));
    EXPECT_STREQ(c.Text, "");
    del(h);

    ListViewDef d5 = onForm(10, 10, 250, 96, 5, 1);  // more columns than the array
    h = create(d5);
    ASSERT_NE(h, 0);
    loadArray(t, 2, 99, h);
    EXPECT_EQ(cellText(h, 3), " r0c2");
    EXPECT_EQ(cellText(h, 4), "");
    // Cell 6 opens the second row of five. It is expected empty with 2 as the last column, and
    // holds r1c0 in the next load, where the last column 4 fits the grid.
    EXPECT_EQ(cellText(h, 6), "");
    // A last column beyond the array's own reads as empty, never past its storage.
    loadArray(t, 4, 99, h);
    // A lone blank means the cell was loaded with an empty text. A cell that was not filled gives
    // "".
    EXPECT_EQ(cellText(h, 4), " ");
    EXPECT_EQ(cellText(h, 6), " r1c0");
    del(h);
}

TEST(GridLoad, RecordsetPagedPastItsEnd) {
    auto d = textData(3, 25);
    ListViewDef def = onForm(10, 10, 150, 96, 3, 1);  // 12 rows: header and 11 data rows
    def.HeaderRow = 1;
    Handle h = create(def);
    ASSERT_NE(h, 0);
    auto* rs = new Recordset(d, "rs");
    load(rs, h);
    // A page is the 11 rows shown; the first row stops at the last record, 24.
    for (int top : {11, 22, 24, 24}) {
        scroll(h, SB_PAGEDOWN);
        scroll(h, SB_ENDSCROLL);
        // The third page would reach 33 and is held at 24. The fourth stays there, and the action
        // is still reported.
        EXPECT_TRUE(actionIs(14, top));
    }
    EXPECT_EQ(cellText(h, 4), " n0-24");
    EXPECT_EQ(cellText(h, 7), "");
    scroll(h, SB_THUMBPOSITION, 100);
    scroll(h, SB_ENDSCROLL);
    EXPECT_TRUE(actionIs(15, 24));
    scroll(h, SB_LINEDOWN);
    EXPECT_TRUE(actionIs(12, 24));
    // End: the last record on the last row.
    EXPECT_TRUE(press(form(), VK_END, [] { return actionIs(10, 25); }));
    EXPECT_EQ(cellText(h, 4), " n0-14");
    EXPECT_EQ(cellText(h, 36), " n2-24");
    EXPECT_EQ(d->pastEnd, 0);
    // Position 25 would be one past the last record, although 25 is the value End reports.
    for (auto& line : d->log) EXPECT_EQ(line.find("ABSOLUTEPOSITION put I4:25"), std::string::npos);
    rs->Release();
    del(h);
}

TEST(GridLoad, AnEmptyRecordsetShowsNothing) {
    auto d = textData(2, 0);
    ListViewDef def = onForm(10, 10, 100, 40, 2, 1);
    Handle h = create(def);
    ASSERT_NE(h, 0);
    ListViewCell old{};
    old.hGrid = h;
    vbFixed(old.Text, "old");
    setCell(old, 1, 1);
    auto* rs = new Recordset(d, "rs");
    EXPECT_EQ(load(rs, h), 0u);  // an empty recordset is loaded: nothing failed
    EXPECT_TRUE(actionIs(17, 0));
    EXPECT_EQ(cellText(h, 1), "");
    scroll(h, SB_LINEDOWN);
    scroll(h, SB_ENDSCROLL);
    EXPECT_TRUE(actionIs(12, 0));
    Log calls;  // without the objects' tags
    for (auto& line : d->log) calls.push_back(line.substr(line.find('.')));
    EXPECT_EQ(calls, (Log{".CLONE method", ".MOVELAST method", ".RECORDCOUNT get", ".MOVEFIRST method"}));
    rs->Release();
    del(h);
}

TEST(GridLoad, ColouringALoadedColumnKeepsItsTexts) {
    ListViewDef d = onForm(10, 10, 150, 40, 3, 1);
    Handle h = create(d);
    ASSERT_NE(h, 0);
    Table2D t(3, 10);
    loadArray(t, 2, 9, h);
    ListViewCell green{};
    green.hGrid = h;
    // Colours are written as 0x00BBGGRR: this is green, and 0x0000FF below is red.
    green.BackColor = 0x00FF00;
    setColumn(green, 2);
    ListViewCell row{};
    row.hGrid = h;
    row.ForeColor = 0x0000FF;
    setRow(row, 3);
    // Gives the windows time to paint, since the checks below read pixels from the screen.
    pump(200);
    for (int r = 1; r <= 5; ++r) {
        ListViewCell c;
        ASSERT_TRUE(getCell(h, r, 2, c)) << r;
        std::string shown = " r" + std::to_string(r - 1) + "c1";
        EXPECT_EQ(cellText(h, c.CtlId), shown) << r;
        EXPECT_STREQ(c.Text, shown.c_str()) << r;
        HWND w = GetDlgItem(wnd(h), c.CtlId);
        RECT cr;
        GetClientRect(w, &cr);
        // A point near the upper right corner, where the cell's ground is expected rather than its
        // text.
        EXPECT_EQ(screenColour(w, cr.right - 2, 1), RGB(0, 255, 0)) << r;
        EXPECT_GT(inkIn(w, RGB(0, 255, 0), 0, cr.bottom).count, 0) << r;  // the text is drawn
    }
    EXPECT_EQ(cellText(h, 7), " r2c0");
    del(h);
}

TEST(GridLoad, ASlotNamedInTheDefinitionIsNotTaken) {
    auto d = textData(3, 40);
    ListViewDef first = onForm(10, 100, 150, 40, 3, 1);
    Handle a = create(first);
    ASSERT_NE(a, 0);
    auto* rs = new Recordset(d, "rs");
    load(rs, a);
    // A record reused for a second grid still holds the first grid's state.
    ListViewDef reused = onForm(10, 10, 150, 40, 3, 1);
    // Slot, row count and top row are all set as if a load had taken place, but b itself is never
    // loaded.
    reused.RsSlot = 1;
    reused.TotalRows = 40;
    reused.TopIndex = 5;
    Handle b = create(reused);
    ASSERT_NE(b, 0);
    d->log.clear();
    scroll(b, SB_LINEDOWN);
    scroll(b, SB_ENDSCROLL);
    // Had TotalRows 40 and TopIndex 5 been taken over, one line down would report 6. The 0 shows
    // that create started b without them.
    EXPECT_TRUE(actionIs(12, 0));
    // The log was emptied after a's load, so any entry here would mean that b's refill had asked
    // a's recordset.
    EXPECT_TRUE(d->log.empty());
    EXPECT_EQ(cellText(b, 1), "");
    rs->Release();
    del(b);
    del(a);
}

TEST(GridLoad, DeletingOrReloadingLetsGoOfTheClone) {
    auto d = textData(2, 5);
    auto* rs = new Recordset(d, "rs");
    ASSERT_EQ(d->recordsets, 1);
    for (int i = 0; i < 50; ++i) {
        ListViewDef def = onForm(10, 10, 100, 40, 2, 1);
        Handle h = create(def);
        ASSERT_NE(h, 0);
        load(rs, h);
        EXPECT_EQ(d->recordsets, 2) << "the caller's and the grid's clone";
        load(rs, h);  // the new clone replaces the old one
        EXPECT_EQ(d->recordsets, 2) << "reload " << i;
        EXPECT_EQ(cellText(h, 3), " n0-1");
        del(h);
        EXPECT_EQ(d->recordsets, 1) << "grid " << i << " deleted";
    }
    // A grid that keeps its clone scrolls on while another one is deleted.
    ListViewDef keptDef = onForm(10, 10, 100, 24, 2, 1), goneDef = onForm(150, 10, 100, 24, 2, 1);
    Handle kept = create(keptDef), gone = create(goneDef);
    load(rs, kept);
    load(rs, gone);
    EXPECT_EQ(d->recordsets, 3);
    del(gone);
    EXPECT_EQ(d->recordsets, 2);
    scroll(kept, SB_LINEDOWN);
    scroll(kept, SB_ENDSCROLL);
    EXPECT_EQ(cellText(kept, 1), " n0-1");
    del(kept);
    rs->Release();
    EXPECT_EQ(d->recordsets, 0);
}

// The reference page's recordset example: three records of two text fields.
TEST(Example, ZLLOADRECLISTVIEW) {
    auto d = textData(2, 3);
    ListViewDef def = onForm(10, 10, 150, 40, 3, 1);
    Handle grid = create(def);
    ASSERT_NE(grid, 0);
    auto* rs = new Recordset(d, "rs");
    load(rs, grid);
    ListViewAction a = action();
    EXPECT_EQ(a.Code, 17);
    EXPECT_EQ(a.Value, 3);
    EXPECT_EQ(cellText(grid, 1), " n0-0");
    del(grid);
    rs->Release();
}
