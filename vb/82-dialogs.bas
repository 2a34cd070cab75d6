' ---- Common dialogs ----------------------------------------------------------
Public Type FontChoice
    FaceName As String * 255
    Size As Long
    Bold As Long
    Italic As Long
    Underline As Long
    StrikeOut As Long
    Color As Long
End Type

Public Declare Function ZLGETOPENFILEDLG Lib "Zorlit.DLL" (ByVal title As String, fileName As String, _
    ByVal initialDir As String, ByVal filter As String, ByVal defaultExt As String, flags As Long) As Long
Public Declare Function ZLGETSAVEFILEDLG Lib "Zorlit.DLL" (ByVal title As String, fileName As String, _
    ByVal initialDir As String, ByVal filter As String, ByVal defaultExt As String, flags As Long) As Long
Public Declare Function ZLGETPRINTERDLG Lib "Zorlit.DLL" (flags As Long, dc As Long, copies As Integer, _
    fromPage As Integer, toPage As Integer, ByVal minPage As Integer, ByVal maxPage As Integer) As Long
Public Declare Sub ZLGETPRINTERSETUPDLG Lib "Zorlit.DLL" ()
Public Declare Sub ZLGETPAGESETUPDLG Lib "Zorlit.DLL" ()
Public Declare Function ZLGETCOLORDLG Lib "Zorlit.DLL" () As Long
Public Declare Sub ZLGETFONTDLG Lib "Zorlit.DLL" (font As FontChoice)
Public Declare Function ZLGETFOLDERDLG Lib "Zorlit.DLL" () As String

' ZLGETOPENFILEDLG and ZLGETSAVEFILEDLG: flags (Windows' OFN_ values).
Public Enum zlFileDialogFlag
    zlOfnReadOnly = &H1
    zlOfnOverwritePrompt = &H2
    zlOfnHideReadOnly = &H4
    zlOfnNoChangeDir = &H8
    zlOfnAllowMultiSelect = &H200
    zlOfnPathMustExist = &H800
    zlOfnFileMustExist = &H1000
    zlOfnExplorer = &H80000
End Enum

' ZLGETPRINTERDLG: flags (Windows' PD_ values).
Public Enum zlPrintDialogFlag
    zlPdAllPages = &H0
    zlPdSelection = &H1
    zlPdPageNums = &H2
    zlPdNoSelection = &H4
    zlPdNoPageNums = &H8
    zlPdCollate = &H10
    zlPdPrintToFile = &H20
    zlPdReturnDC = &H100
End Enum
