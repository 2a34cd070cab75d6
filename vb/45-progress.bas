' ---- Progress bars and file copying ------------------------------------------
' Positions and sizes of a bar are in dialog units of the default dialog font.
Public Type ProgressDef
    hParent As Long
    Left As Long
    Top As Long
    Width As Long
    Height As Long
    Style As Long
    Mode As Long
    ForeColor As Long
    BackColor As Long
End Type

Public Declare Function ZLSETPROGRESSBAR Lib "Zorlit.DLL" (ByVal hParent As Long, ByVal left As Long, _
    ByVal top As Long, ByVal width As Long, ByVal height As Long, ByVal style As Long, title As String) As Long
Public Declare Sub ZLPROGRESSBAR Lib "Zorlit.DLL" (ByVal hBar As Long, ByVal foreColor As Long, _
    ByVal backColor As Long, ByVal percent As Long, ByVal mode As Long)
Public Declare Sub ZLMOVEPROGRESSBAR Lib "Zorlit.DLL" (ByVal hBar As Long, ByVal x As Long, ByVal y As Long)
Public Declare Sub ZLDELPROGRESSBAR Lib "Zorlit.DLL" (ByVal hBar As Long)
Public Declare Function ZLCOPYFILEPROGRESSBAR Lib "Zorlit.DLL" (bar As ProgressDef, ByVal source As String, _
    ByVal target As String, ByVal title As String) As Long
Public Declare Function ZLFILECOPYASYNC Lib "Zorlit.DLL" (ByVal target As String, ByVal source As String) As Long

' ZLSETPROGRESSBAR and ProgressDef.Style: the bar's window.
Public Enum zlProgressStyle
    zlBarPopup = 0
    zlBarDialogFrame = 1
    zlBarSunken = 2
    zlBarThinBorder = 3
    zlBarFrameSunken = 4
    zlBarTitled = 5
    zlBarTitledSunken = 6
    zlBarCaptioned = 7
End Enum

' ZLPROGRESSBAR and ProgressDef.Mode: where the bar fills from.
Public Enum zlProgressMode
    zlFillFromLeft = 0
    zlFillFromRight = 1
    zlFillFromTop = 2
    zlFillFromBottom = 3
End Enum

' ZLGETUSERACTION after ZLFILECOPYASYNC.
Public Enum zlCopyState
    zlCopyRunning = 0
    zlCopyEnded = 1
End Enum
