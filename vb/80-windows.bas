' ---- Message box and window helpers ------------------------------------------
' ZLMSGBOX shows a message box on a thread of its own and returns at once; poll
' ZLGETUSERACTION until it is no longer -1 (then it holds IDOK, IDCANCEL, ...).
Public Declare Function ZLMSGBOX Lib "Zorlit.DLL" (text As String, ByVal style As Long, title As String) As Long
Public Declare Function ZLGETUSERACTION Lib "Zorlit.DLL" () As Long
Public Declare Function ZLGETVBADIALOG Lib "Zorlit.DLL" () As Long
Public Declare Function ZLSCREENCHANGE Lib "Zorlit.DLL" (ByVal width As Integer, ByVal height As Integer) As Long
Public Declare Sub ZLMOVEWINDOW Lib "Zorlit.DLL" (ByVal window As Long, ByVal x As Long, ByVal y As Long)
Public Declare Sub ZLMAKEMDICLIENT Lib "Zorlit.DLL" (ByVal child As Long, ByVal parent As Long)
Public Declare Sub ZLMAKECHILD Lib "Zorlit.DLL" (ByVal child As Long, ByVal parent As Long, ByVal x As Long, ByVal y As Long)
Public Declare Sub ZLGRADIENT Lib "Zorlit.DLL" (ByVal target As Long, ByVal color1 As Long, ByVal color2 As Long, _
    ByVal x As Long, ByVal y As Long, ByVal width As Long, ByVal height As Long, _
    ByVal direction As Long, ByVal mode As Long)
Public Declare Function ZLOWNERFROMHANDLE Lib "Zorlit.DLL" (ByVal handle As Integer) As String

' ZLGRADIENT: direction.
Public Enum zlGradientDirection
    zlGradientHorizontal = 0
    zlGradientVertical = 1
End Enum

' ZLGRADIENT: what target is.
Public Enum zlGradientTarget
    zlGradientWindow = 0
    zlGradientDC = 1
End Enum
