// The common dialogs and the folder browser, owned by the caller's active window.
#include <windows.h>
#include <commdlg.h>
#include <cderr.h>
#include <shlobj.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "frame/owned_win.hpp"
#include "frame/trim.hpp"
#include "frame/vb.hpp"
#include "ui/codes.hpp"
#include "ui/dialogs.hpp"

// The flags Zorlit.bas names are Windows' own.
static_assert(zl::zlOfnReadOnly == OFN_READONLY && zl::zlOfnOverwritePrompt == OFN_OVERWRITEPROMPT &&
              zl::zlOfnHideReadOnly == OFN_HIDEREADONLY && zl::zlOfnNoChangeDir == OFN_NOCHANGEDIR &&
              zl::zlOfnAllowMultiSelect == OFN_ALLOWMULTISELECT && zl::zlOfnPathMustExist == OFN_PATHMUSTEXIST &&
              zl::zlOfnFileMustExist == OFN_FILEMUSTEXIST && zl::zlOfnExplorer == OFN_EXPLORER);
// The caller's printer flags go into PRINTDLGA without translation, so a value that differs from
// Windows' own has to stop the build.
static_assert(zl::zlPdAllPages == PD_ALLPAGES && zl::zlPdSelection == PD_SELECTION &&
              zl::zlPdPageNums == PD_PAGENUMS && zl::zlPdNoSelection == PD_NOSELECTION &&
              zl::zlPdNoPageNums == PD_NOPAGENUMS && zl::zlPdCollate == PD_COLLATE &&
              zl::zlPdPrintToFile == PD_PRINTTOFILE && zl::zlPdReturnDC == PD_RETURNDC);

using vb::Integer;
using vb::Long;

namespace zl {

#pragma pack(push, 1)
struct FontChoice {
    char FaceName[255];
    char padding;
    std::int32_t Size, Bold, Italic, Underline, StrikeOut, Color;
};
#pragma pack(pop)
static_assert(sizeof(FontChoice) == 280);
static_assert(offsetof(FontChoice, Size) == 256 && offsetof(FontChoice, Color) == 276);

}  // namespace zl

// The file dialogs' record without the fields Windows 2000 added (76 bytes in the
// 32-bit build).
constexpr DWORD fileDialogSize = offsetof(OPENFILENAMEA, lpTemplateName) + sizeof(LPCSTR);

#if !defined(_WIN64)
// The system's record sizes as the callers of this library's era know them.
static_assert(fileDialogSize == 76);  // OPENFILENAME_SIZE_VERSION_400A
// 66 is no multiple of four: the Windows header packs this record to single bytes in 32-bit
// builds.
static_assert(sizeof(PRINTDLGA) == 66);
static_assert(sizeof(PAGESETUPDLGA) == 84);
static_assert(sizeof(CHOOSECOLORA) == 36);
static_assert(sizeof(CHOOSEFONTA) == 60);
#endif
// Checked in 64-bit builds too, as the record holds no pointers: five 4-byte numbers, eight single
// bytes and a 32-byte face name.
static_assert(sizeof(LOGFONTA) == 60);

namespace {

// Kept between printer dialogs; the library never frees them.
HGLOBAL printerDevMode = nullptr;
// Both printer dialogs read and replace this pair, so the printer chosen in one is preset in the
// other. The two handles belong together and are updated together, after a confirmed dialog.
HGLOBAL printerDevNames = nullptr;

using FileDialog = BOOL(WINAPI*)(LPOPENFILENAMEA);

// Why a common dialog ended without a choice, in the numbers FormatMessage
// explains: the user's cancel is ERROR_CANCELLED; the dialogs' own codes
// become the Windows error that says the same.
void dialogEnded() {
    // The code read here belongs to the most recent common dialog call, so this has to run after a
    // dialog has failed and before another one opens.
    switch (CommDlgExtendedError()) {
        case 0: return vb::because(ERROR_CANCELLED);
        case CDERR_MEMALLOCFAILURE:
        case CDERR_MEMLOCKFAILURE: return vb::because(ERROR_NOT_ENOUGH_MEMORY);
        case FNERR_BUFFERTOOSMALL: return vb::because(ERROR_INSUFFICIENT_BUFFER);
        case FNERR_INVALIDFILENAME: return vb::because(ERROR_INVALID_NAME);
        case PDERR_NODEFAULTPRN:
        case PDERR_PRINTERNOTFOUND: return vb::because(ERROR_INVALID_PRINTER_NAME);
        // These four concern how the record was filled in, not the user's choice or the machine's
        // state, so they are kept apart from the cases above.
        case CDERR_STRUCTSIZE:
        case CDERR_NOHINSTANCE:
        case CDERR_NOTEMPLATE:
        case CDERR_NOHOOK: return vb::refused();
        default: return vb::because(ERROR_GEN_FAILURE);
    }
}

// Shared body of the open and save dialogs; the caller passes the Windows function to run. The
// strings are built before the record because it holds bare pointers into them, and they must stay
// alive and unresized until the dialog returns. The flags are written back after a cancel as well,
// the file name only after a choice.
Long fileDialog(FileDialog dialog, Long defaultFlags, bool saveFilter, const char* title, BSTR* fileName,
                const char* initialDir, const char* filter, const char* defaultExt, Long* flags) {
    // Zero means the default, which is also stored in the caller's variable; a null pointer gets
    // the default further down.
    if (flags && *flags == 0) *flags = defaultFlags;
    const zl::CodePage& cp = zl::activeCodePage();
    std::string filterText = saveFilter ? zl::dialogFilter(vb::byval(filter), 259, cp)
                                        : zl::dialogFilter(vb::byval(filter), std::string::npos, cp);
    std::string dir(vb::byval(initialDir));
    if (dir.empty()) {
        // The zeroed array reads as an empty path if the call writes nothing.
        char cwd[MAX_PATH] = {};
        GetCurrentDirectoryA(MAX_PATH, cwd);
        dir = cwd;
    }
    // This buffer carries the suggested name in and the chosen one out. Its 260 bytes must match
    // nMaxFile below; the suggestion can fill at most 259 of them.
    std::string file = zl::fixedBuffer(vb::byref(fileName), 260, cp);
    std::string fileTitle(260, '\0');
    std::string dirBuf = zl::fixedBuffer(dir, 260, cp);
    std::string titleBuf = zl::fixedBuffer(vb::byval(title), 260, cp);
    std::string extBuf = zl::fixedBuffer(vb::byval(defaultExt), 256, cp);

    OPENFILENAMEA ofn{};
    ofn.lStructSize = fileDialogSize;
    ofn.hwndOwner = GetActiveWindow();
    // An empty filter becomes null, not a pointer to an empty list; the title below is treated the
    // same way, which makes Windows show its own caption.
    ofn.lpstrFilter = vb::byval(filter).empty() ? nullptr : filterText.data();
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file.data();
    ofn.nMaxFile = 260;
    ofn.lpstrFileTitle = fileTitle.data();
    ofn.nMaxFileTitle = 260;
    ofn.lpstrInitialDir = dirBuf.data();
    ofn.lpstrTitle = vb::byval(title).empty() ? nullptr : titleBuf.data();
    ofn.Flags = flags ? static_cast<DWORD>(*flags) : static_cast<DWORD>(defaultFlags);
    ofn.lpstrDefExt = extBuf.data();
    BOOL result = dialog(&ofn);
    if (!result) dialogEnded();
    vb::fpuReset();
    if (flags) *flags = static_cast<Long>(ofn.Flags);
    // c_str ends the text at the first zero byte, so the unused rest of the 260 bytes is not
    // stored.
    if (result > 0) vb::store(fileName, std::string_view(file.c_str()));
    return result;
}

}  // namespace

ZL_EXPORT Long __stdcall ZLGETOPENFILEDLG(const char* title, BSTR* fileName, const char* initialDir, const char* filter,
                                         const char* defaultExt, Long* flags) {
    return vb::guard<Long>(0, [&] {
        // By default the chosen file must exist, and the filter text is passed on at full length.
        return fileDialog(GetOpenFileNameA, OFN_FILEMUSTEXIST, false, title, fileName, initialDir, filter, defaultExt, flags);
    });
}

ZL_EXPORT Long __stdcall ZLGETSAVEFILEDLG(const char* title, BSTR* fileName, const char* initialDir, const char* filter,
                                         const char* defaultExt, Long* flags) {
    return vb::guard<Long>(0, [&] {
        // By default the user is asked before an existing file is overwritten, and the filter text
        // is cut at 259 bytes.
        return fileDialog(GetSaveFileNameA, OFN_OVERWRITEPROMPT, true, title, fileName, initialDir, filter, defaultExt, flags);
    });
}

// The pointers carry values in and out, and each may be null. They are written only after the user
// confirms, so a cancel leaves the caller's variables as they were. A device context handed out
// through dc is not deleted here; releasing it is up to the caller.
ZL_EXPORT Long __stdcall ZLGETPRINTERDLG(Long* flags, vb::LongPtr* dc, Integer* copies, Integer* fromPage, Integer* toPage,
                                        Integer minPage, Integer maxPage) {
    return vb::guard<Long>(0, [&]() -> Long {
        // VB's Integer is signed while the dialog counts pages unsigned: page 40000 arrives as
        // -25536 and is turned back into 40000 here. A null pointer counts as 0.
        auto word = [](const Integer* v) { return v ? static_cast<std::uint16_t>(*v) : std::uint16_t{0}; };
        zl::PageRange pages = zl::clampPages(word(fromPage), word(toPage), static_cast<std::uint16_t>(minPage),
                                             static_cast<std::uint16_t>(maxPage));
        PRINTDLGA pd{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = GetActiveWindow();
        pd.hDevMode = printerDevMode;
        pd.hDevNames = printerDevNames;
        // The help flag is added to whatever the caller asked for.
        pd.Flags = static_cast<DWORD>(flags ? *flags : 0) | PD_SHOWHELP;
        pd.nCopies = word(copies);
        pd.nFromPage = pages.from;
        pd.nToPage = pages.to;
        pd.nMinPage = static_cast<std::uint16_t>(minPage);
        pd.nMaxPage = static_cast<std::uint16_t>(maxPage);
        BOOL ok = PrintDlgA(&pd);
        if (!ok) dialogEnded();
        vb::fpuReset();
        if (!ok) return 0;
        if (dc) *dc = vb::longPtr(pd.hDC);
        if (copies) *copies = static_cast<Integer>(pd.nCopies);
        if (fromPage) *fromPage = static_cast<Integer>(pd.nFromPage);
        if (toPage) *toPage = static_cast<Integer>(pd.nToPage);
        if (flags) *flags = static_cast<Long>(pd.Flags);
        printerDevMode = pd.hDevMode;
        printerDevNames = pd.hDevNames;
        return 1;
    });
}

// Returns nothing to the caller; its effect is the pair of kept handles, with which the next
// printer dialog opens.
ZL_EXPORT void __stdcall ZLGETPRINTERSETUPDLG() {
    vb::guard([&] {
        PRINTDLGA pd{};
        pd.lStructSize = sizeof pd;
        pd.hwndOwner = GetActiveWindow();
        pd.hDevMode = printerDevMode;
        pd.hDevNames = printerDevNames;
        pd.Flags = PD_PRINTSETUP | PD_SHOWHELP;
        if (PrintDlgA(&pd)) {
            printerDevMode = pd.hDevMode;
            printerDevNames = pd.hDevNames;
        } else {
            dialogEnded();
        }
        vb::fpuReset();
    });
}

// Opens from a zeroed record rather than the kept printer handles, and passes none of the settings
// back.
ZL_EXPORT void __stdcall ZLGETPAGESETUPDLG() {
    vb::guard([&] {
        PAGESETUPDLGA ps{};
        ps.lStructSize = sizeof ps;
        ps.hwndOwner = GetActiveWindow();
        if (!PageSetupDlgA(&ps)) dialogEnded();
        vb::fpuReset();
    });
}

// A chosen color comes back as a COLORREF with red in the lowest byte: pure red is 255, pure blue
// 16711680.
ZL_EXPORT Long __stdcall ZLGETCOLORDLG() {
    return vb::guard<Long>(-1, [&]() -> Long {
        // ChooseColorA needs room for sixteen custom colors. The array is local, so they start out
        // black on each call and are not remembered.
        COLORREF custom[16] = {};
        CHOOSECOLORA cc{};
        cc.lStructSize = sizeof cc;
        cc.hwndOwner = GetActiveWindow();
        cc.lpCustColors = custom;
        if (!ChooseColorA(&cc)) dialogEnded();
        vb::fpuReset();
        return cc.rgbResult ? static_cast<Long>(cc.rgbResult) : -1;
    });
}

// Runs the font dialog on a LOGFONTA in a global memory block and copies the choice into the
// caller's record. That record stays untouched after a cancel, and a null pointer just drops the
// choice.
static void fontDialog(zl::FontChoice* font) {
    zl::OwnedGlobal block{GlobalAlloc(GHND, sizeof(LOGFONTA))};
    if (!block) return vb::becauseLast();
    auto* lf = static_cast<LOGFONTA*>(GlobalLock(block.get()));
    if (!lf) return vb::becauseLast();
    // Declared after the block, so it is destroyed first: the memory is unlocked before its owner
    // goes, on every way out.
    const auto unlock = zl::onExit([&] { GlobalUnlock(block.get()); });
    LOGFONTA start{};
    start.lfWeight = FW_NORMAL;
    start.lfCharSet = DEFAULT_CHARSET;
    start.lfPitchAndFamily = FF_ROMAN;
    // Fifteen characters and the zero byte fit the 32-byte field.
    std::strcpy(start.lfFaceName, "Times New Roman");
    *lf = start;
    CHOOSEFONTA cf{};
    cf.lStructSize = sizeof cf;
    cf.hwndOwner = GetActiveWindow();
    cf.lpLogFont = lf;
    // Counted in tenths of a point, so 120 is 12 points.
    cf.iPointSize = 120;
    // CF_INITTOLOGFONTSTRUCT makes the dialog start from the font set above, CF_LIMITSIZE puts the
    // size limits below into force, and CF_EFFECTS offers underline, strikeout and color.
    cf.Flags = CF_SCREENFONTS | CF_PRINTERFONTS | CF_INITTOLOGFONTSTRUCT | CF_EFFECTS | CF_LIMITSIZE | CF_FORCEFONTEXIST;
    cf.rgbColors = 0;
    cf.nFontType = REGULAR_FONTTYPE;
    cf.nSizeMin = 6;
    cf.nSizeMax = 72;
    const BOOL chosenOne = ChooseFontA(&cf);
    if (!chosenOne) dialogEnded();
    if (chosenOne && font) {
        LOGFONTA chosen = *lf;
        std::string face = zl::fontFaceField(chosen.lfFaceName, sizeof chosen.lfFaceName, zl::activeCodePage());
        // Exactly 255 bytes, the length fontFaceField returns: the name is padded with spaces and
        // carries no zero byte.
        std::memcpy(font->FaceName, face.data(), 255);
        // This is the font's height in logical units, not points: 12 points at 96 dpi is -16.
        font->Size = chosen.lfHeight;
        // Only a weight of exactly 700 counts as bold; 600 or 900 gives 0.
        font->Bold = chosen.lfWeight == FW_BOLD ? 1 : 0;
        font->Italic = chosen.lfItalic;
        font->Underline = chosen.lfUnderline;
        font->StrikeOut = chosen.lfStrikeOut;
        font->Color = static_cast<std::int32_t>(cf.rgbColors);
    }
    vb::fpuReset();
}

ZL_EXPORT void __stdcall ZLGETFONTDLG(zl::FontChoice* font) {
    vb::guard([&] { fontDialog(font); });
}

// Three outcomes: a null string after a cancel, an empty string for a choice without a file system
// path, and otherwise the path in the ANSI code page.
ZL_EXPORT BSTR __stdcall ZLGETFOLDERDLG() {
    return vb::guard<BSTR>(nullptr, [&]() -> BSTR {
        // The prompt is German text of 1252; given as UTF-16 it reads the same
        // under every code page (its a-umlaut is a lead byte in 932 and 936).
        static wchar_t prompt[] = L"Bitte w\u00E4hlen Sie ein Laufwerk oder Verzeichnis aus.";
        BROWSEINFOW bi{};
        bi.hwndOwner = GetActiveWindow();
        bi.lpszTitle = prompt;
        bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_DONTGOBELOWDOMAIN;
        // The returned item list belongs to the caller of the shell, so it is held by an owner
        // that covers each return below.
        zl::CoTaskPtr<ITEMIDLIST> item{SHBrowseForFolderW(&bi)};
        vb::fpuReset();
        if (!item) return vb::because<BSTR>(ERROR_CANCELLED, nullptr);
        // The path whole in the code page, also where its bytes pass MAX_PATH (a
        // double-byte path of 200 characters): a path cut short names another folder.
        wchar_t path[MAX_PATH] = {};
        if (!SHGetPathFromIDListW(item.get(), path)) {
            vb::because(ERROR_PATH_NOT_FOUND);  // a choice that is no folder of the file system
            return vb::result(std::string_view());
        }
        const int wide = static_cast<int>(wcsnlen(path, MAX_PATH));
        // The first call only measures and the second converts. The length passed excludes the
        // zero byte, so n does too: "C:\Temp" gives 7. If measuring fails, n is 0 and the result
        // is empty.
        const int n = WideCharToMultiByte(CP_ACP, 0, path, wide, nullptr, 0, nullptr, nullptr);
        std::string bytes(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
        if (n > 0) WideCharToMultiByte(CP_ACP, 0, path, wide, bytes.data(), n, nullptr, nullptr);
        return vb::result(zl::trimSpaces(bytes));
    });
}
