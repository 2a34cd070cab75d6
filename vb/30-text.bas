' ---- Strings and paths --------------------------------------------------------
Public Declare Sub ZLAPPENDSLASH Lib "Zorlit.DLL" (path As String)
Public Declare Function ZLGETPATHFROMFILE Lib "Zorlit.DLL" (ByVal fileName As String) As String
Public Declare Function ZLGETFILEFROMPATH Lib "Zorlit.DLL" (ByVal fileName As String) As String
Public Declare Function ZLGETEXTENSIONFROMFILE Lib "Zorlit.DLL" (fileName As String) As String
Public Declare Function ZLSTRINGPARSE Lib "Zorlit.DLL" (text As String, delimiter As String) As Long
Public Declare Function ZLSTRINGPARSEPOS Lib "Zorlit.DLL" (ByVal count As Long) As String
Public Declare Function ZLINSERTINSTRING Lib "Zorlit.DLL" (text As String, insert As String, ByVal position As Long) As String
Public Declare Function ZLDELETEINSTRING Lib "Zorlit.DLL" (text As String, ByVal start As Long, ByVal count As Long) As String
Public Declare Function ZLASCII Lib "Zorlit.DLL" (ByVal text As String, ByVal index As Long) As Byte

' ---- Text files ----------------------------------------------------------------
Public Declare Function ZLFILEAPPEND Lib "Zorlit.DLL" (ByVal fileName As String, ByVal text As String) As Long
Public Declare Function ZLFILEDELETEBYLINENUMBER Lib "Zorlit.DLL" (ByVal fileName As String, lineNumber As Long) As Long
Public Declare Function ZLFILEDELETELINEBYTEXT Lib "Zorlit.DLL" (ByVal fileName As String, ByVal text As String, matchCase As Byte) As Long
' mode: 0 whole line ignoring case, 1 whole line exact, anything else (True) part of the line ignoring case
Public Declare Function ZLFILESEARCHLINE Lib "Zorlit.DLL" (ByVal fileName As String, ByVal text As String, mode As Byte) As Long
Public Declare Function ZLSTRINGINFILE Lib "Zorlit.DLL" (fileName As String, search As String, separator As String, ByVal blockSize As Long) As String
Public Declare Sub ZLCLEARFILEBUFFER Lib "Zorlit.DLL" (ByVal handle As Integer)

' ZLFILESEARCHLINE: how a line matches.
Public Enum zlLineMatch
    zlLineEqualsNoCase = 0
    zlLineEquals = 1
    zlLineContainsNoCase = 255
End Enum
