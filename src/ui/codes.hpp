// The codes the library's functions take and give, by the names Zorlit.bas
// gives them (its Public Enums): the vb-module test compares the two.
#pragma once

#include <cstdint>

namespace zl {

// ZLSETPROGRESSBAR and ProgressDef.Style: the bar's window.
enum zlProgressStyle : std::int32_t {
    zlBarPopup = 0,
    zlBarDialogFrame = 1,
    zlBarSunken = 2,
    zlBarThinBorder = 3,
    zlBarFrameSunken = 4,
    zlBarTitled = 5,
    zlBarTitledSunken = 6,
    zlBarCaptioned = 7,
};

// ZLPROGRESSBAR and ProgressDef.Mode: where the bar fills from.
enum zlProgressMode : std::int32_t {
    zlFillFromLeft = 0,
    zlFillFromRight = 1,
    zlFillFromTop = 2,
    zlFillFromBottom = 3,
};

// ZLGETUSERACTION after ZLFILECOPYASYNC.
enum zlCopyState : std::int32_t {
    zlCopyRunning = 0,
    zlCopyEnded = 1,
};

// ZLGRADIENT: direction.
enum zlGradientDirection : std::int32_t {
    zlGradientHorizontal = 0,
    zlGradientVertical = 1,
};

// ZLGRADIENT: what target is.
enum zlGradientTarget : std::int32_t {
    zlGradientWindow = 0,
    zlGradientDC = 1,
};

// ZLGETOPENFILEDLG and ZLGETSAVEFILEDLG: flags (Windows' OFN_ values).
enum zlFileDialogFlag : std::int32_t {
    zlOfnReadOnly = 0x1,
    zlOfnOverwritePrompt = 0x2,
    zlOfnHideReadOnly = 0x4,
    zlOfnNoChangeDir = 0x8,
    zlOfnAllowMultiSelect = 0x200,
    zlOfnPathMustExist = 0x800,
    zlOfnFileMustExist = 0x1000,
    zlOfnExplorer = 0x80000,
};

// ZLGETPRINTERDLG: flags (Windows' PD_ values).
enum zlPrintDialogFlag : std::int32_t {
    zlPdAllPages = 0x0,
    zlPdSelection = 0x1,
    zlPdPageNums = 0x2,
    zlPdNoSelection = 0x4,
    zlPdNoPageNums = 0x8,
    zlPdCollate = 0x10,
    zlPdPrintToFile = 0x20,
    zlPdReturnDC = 0x100,
};

// ListViewDef.Border: the grid's window.
enum zlGridBorder : std::int32_t {
    zlGridPopup = 1,
    zlGridThinBorder = 2,
    zlGridDialogFrame = 3,
    zlGridSunken = 4,
    zlGridFrameSunken = 5,
    zlGridFrameStatic = 6,
    zlGridTitled = 7,
    zlGridWindow = 8,
};

// ListViewAction.Code: what happened last (ZLGETLISTVIEWACTION).
enum zlGridAction : std::int32_t {
    zlGridClick = 1,
    zlGridDoubleClick = 2,
    zlGridRightButton = 3,
    zlGridShiftUp = 5,
    zlGridShiftDown = 6,
    zlGridHome = 9,
    zlGridEnd = 10,
    zlGridLineUp = 11,
    zlGridLineDown = 12,
    zlGridPageUp = 13,
    zlGridPageDown = 14,
    zlGridThumb = 15,
    zlGridEnter = 16,
    zlGridLoaded = 17,
    zlGridEditStart = 18,
    zlGridEditCommit = 19,
    zlGridEditChange = 20,
};

// ZLCLEARLISTVIEW: what is cleared.
enum zlGridClear : std::int32_t {
    zlClearTexts = 1,
    zlClearAll = 2,
    zlClearColors = 3,
};

// ListViewCell.Align: where a cell's text stands (0 keeps the stored alignment).
enum zlGridAlign : std::int32_t {
    zlAlignLeft = 1,
    zlAlignCenter = 2,
    zlAlignRight = 3,
};

}  // namespace zl
