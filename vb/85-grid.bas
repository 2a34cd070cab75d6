' ---- Grid list view ----------------------------------------------------------
' A table of text cells in a window of its own (or a child of your form). Sizes
' and positions are dialog units of the grid's font. Poll ZLGETLISTVIEWACTION
' from a Timer to learn what the user did.

' The grid definition: fill it and pass it to ZLCREATELISTVIEW. The fields from
' Rows on are the grid's state; leave them 0.
Public Type ListViewDef
    hGrid As Long
    hParent As Long
    AsChild As Long
    Width As Long
    Height As Long
    Left As Long
    Top As Long
    BackColor As Long
    ForeColor As Long
    SelColor As Long
    Cols As Long
    ColWidths As String * 256
    ColLines As String * 256
    FontName As String * 60
    FontSize As Long
    HeaderRow As Long
    VLines As Long
    HLines As Long
    VScrollBar As Long
    VLineColor As Long
    HLineColor As Long
    Border As Long
    Caption As String * 256
    Rows As Long
    TotalRows As Long
    TopIndex As Long
    RsSlot As Long
    ArrRef As Long
    ArrLastCol As Long
    ArrLastRow As Long
End Type

' One cell (304 bytes, 312 in 64-bit VBA): Align 0/1 left, 2 centred, 3 right.
Public Type ListViewCell
    hGrid As Long
    CtlId As Long
    Col As Long
    Row As Long
    Align As Byte
    Padding(2) As Byte
    ForeColor As Long
    BackColor As Long
    Style As Long
    Y As Long
    X As Long
    Width As Long
    Height As Long
    Text As String * 256
End Type

' The last user action: Code 1 click, 3 right button, 5/6 Shift+Up/Down, 9 Home,
' 10 End, 11-15 scrolling, 16 Enter, 17 loaded, 18 edit started, 19 edit
' committed, 20 edit text changed.
Public Type ListViewAction
    hGrid As Long
    Code As Long
    Value As Long
End Type

Public Declare Function ZLCREATELISTVIEW Lib "Zorlit.DLL" (def As ListViewDef) As Long
Public Declare Sub ZLCLEARLISTVIEW Lib "Zorlit.DLL" (ByVal hGrid As Long, ByVal mode As Byte)
Public Declare Sub ZLSETLISTVIEWCELL Lib "Zorlit.DLL" (cell As ListViewCell, ByVal row As Long, ByVal col As Long)
Public Declare Sub ZLSETLISTVIEWROW Lib "Zorlit.DLL" (cell As ListViewCell, ByVal row As Long)
Public Declare Sub ZLSETLISTVIEWCOLUMN Lib "Zorlit.DLL" (cell As ListViewCell, ByVal col As Long)
Public Declare Sub ZLGETLISTVIEWCELL Lib "Zorlit.DLL" (cell As ListViewCell, row As Long, col As Long)
Public Declare Sub ZLDELLISTVIEW Lib "Zorlit.DLL" (ByVal hGrid As Long)
Public Declare Sub ZLEDITLISTVIEWCELL Lib "Zorlit.DLL" (ByVal hGrid As Long, ByVal row As Long, _
    ByVal col As Long, ByVal useWindowText As Long)
Public Declare Sub ZLGETLISTVIEWACTION Lib "Zorlit.DLL" (action As ListViewAction)
Public Declare Sub ZLGETLISTVIEWSELECT Lib "Zorlit.DLL" (texts() As String, ByVal hGrid As Long)
Public Declare Sub ZLSETLISTVIEWFOCUS Lib "Zorlit.DLL" (ByVal hGrid As Long)
Public Declare Sub ZLLOADRECLISTVIEW Lib "Zorlit.DLL" (recordset As Variant, ByVal hGrid As Long)
Public Declare Sub ZLLOADARRLISTVIEW Lib "Zorlit.DLL" (arr() As String, ByVal lastCol As Long, _
    ByVal lastRow As Long, ByVal hGrid As Long)

' ListViewDef.Border: the grid's window.
Public Enum zlGridBorder
    zlGridPopup = 1
    zlGridThinBorder = 2
    zlGridDialogFrame = 3
    zlGridSunken = 4
    zlGridFrameSunken = 5
    zlGridFrameStatic = 6
    zlGridTitled = 7
    zlGridWindow = 8
End Enum

' ListViewAction.Code: what happened last (ZLGETLISTVIEWACTION).
Public Enum zlGridAction
    zlGridClick = 1
    zlGridDoubleClick = 2
    zlGridRightButton = 3
    zlGridShiftUp = 5
    zlGridShiftDown = 6
    zlGridHome = 9
    zlGridEnd = 10
    zlGridLineUp = 11
    zlGridLineDown = 12
    zlGridPageUp = 13
    zlGridPageDown = 14
    zlGridThumb = 15
    zlGridEnter = 16
    zlGridLoaded = 17
    zlGridEditStart = 18
    zlGridEditCommit = 19
    zlGridEditChange = 20
End Enum

' ZLCLEARLISTVIEW: what is cleared.
Public Enum zlGridClear
    zlClearTexts = 1
    zlClearAll = 2
    zlClearColors = 3
End Enum

' ListViewCell.Align: where a cell's text stands (0 keeps the stored alignment).
Public Enum zlGridAlign
    zlAlignLeft = 1
    zlAlignCenter = 2
    zlAlignRight = 3
End Enum
