' ---- Files and folders ---------------------------------------------------------
Public Declare Function ZLFILEEXISTS Lib "Zorlit.DLL" (ByVal fileName As String) As Long
Public Declare Function ZLFOLDEREXISTS Lib "Zorlit.DLL" (ByVal folderName As String) As Long
Public Declare Function ZLGETNEXTFILE Lib "Zorlit.DLL" (ByVal fileName As String) As String
Public Declare Function ZLFOLDERCOUNT Lib "Zorlit.DLL" (ByVal folder As String, withSubfolders As Integer) As Long
Public Declare Function ZLFOLDERLIST Lib "Zorlit.DLL" (ByVal folder As String, withSubfolders As Integer, list() As String) As Long
Public Declare Function ZLFILECOUNT Lib "Zorlit.DLL" (ByVal folder As String, withSubfolders As Integer, ByVal mask As String, totalBytes As Currency) As Long
Public Declare Function ZLFILELIST Lib "Zorlit.DLL" (ByVal folder As String, withSubfolders As Integer, ByVal mask As String, list() As String, totalBytes As Currency) As Long

' ---- Directories, volumes and disks ---------------------------------------------
Public Declare Function ZLMAKEDIR Lib "Zorlit.DLL" (ByVal path As String) As Integer
Public Declare Function ZLCHANGEDIR Lib "Zorlit.DLL" (ByVal path As String) As Long
Public Declare Function ZLVOLUMELABEL Lib "Zorlit.DLL" (ByVal drive As String) As String
Public Declare Function ZLDISKFREE Lib "Zorlit.DLL" (ByVal drive As String) As Currency
Public Declare Function ZLDISKSIZE Lib "Zorlit.DLL" (ByVal drive As String) As Currency
Public Declare Function ZLFORMATBYTES Lib "Zorlit.DLL" (ByVal bytes As Currency, unit As Long) As Double
Public Declare Function ZLFILESIZE Lib "Zorlit.DLL" (ByVal fileName As String) As Currency

' ---- Versions and checksums -------------------------------------------------------
Public Declare Function ZLFILEVERSION Lib "Zorlit.DLL" (ByVal fileName As String) As String
Public Declare Function ZLFILEISNEWER Lib "Zorlit.DLL" (ByVal first As String, ByVal second As String, ByVal asText As Long) As Long
Public Declare Function ZLCRC32 Lib "Zorlit.DLL" (text As String) As Long
Public Declare Function ZLFILECRC32 Lib "Zorlit.DLL" (ByVal fileName As String) As Long

' ZLFORMATBYTES: the unit of the amount (0 in: pick it).
Public Enum zlByteUnit
    zlUnitBytes = 0
    zlUnitKB = 1
    zlUnitMB = 2
    zlUnitGB = 3
End Enum

' ZLFILEISNEWER: how the first file compares with the second.
Public Enum zlFileAge
    zlFirstNewer = -1
    zlFirstOlder = 0
    zlFilesAlike = 1
End Enum
