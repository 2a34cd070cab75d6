' ---- Loading the DLL from the document's folder --------------------------------
' Office looks for a declared DLL on Windows' search path, which does not hold the
' workbook's folder. Call ZorlitLoad(ThisWorkbook.Path) once at start (Workbook_Open,
' or CurrentProject.Path in Access): it loads the DLL of this host's bitness from
' that folder by its full path, and from then on every Declare above finds the
' loaded DLL by its name. False when it cannot be loaded; reason then says why.
#If VBA7 Then
Private Declare PtrSafe Function ZorlitLoadLibrary Lib "kernel32" Alias "LoadLibraryA" (ByVal fileName As String) As LongPtr
#Else
Private Declare Function ZorlitLoadLibrary Lib "kernel32" Alias "LoadLibraryA" (ByVal fileName As String) As Long
#End If

Public Function ZorlitLoad(ByVal folder As String, Optional ByRef reason As String) As Boolean
    Dim dll As String, path As String, code As Long
#If Win64 Then
    dll = "Zorlit64.DLL"
#Else
    dll = "Zorlit.DLL"
#End If
    path = folder
    If Len(path) > 0 And Right$(path, 1) <> "\" Then path = path & "\"
    path = path & dll
    If ZorlitLoadLibrary(path) <> 0 Then
        reason = ""
        ZorlitLoad = True
        Exit Function
    End If
    code = Err.LastDllError
    Select Case code
        Case 2, 3, 126: reason = "not found: " & path
        Case 5: reason = "access denied: " & path & " (unblock the file: Properties > Unblock)"
        Case 193: reason = "not a DLL for this Office (32-bit Office takes Zorlit.DLL, 64-bit Zorlit64.DLL): " & path
        Case Else: reason = "cannot be loaded: " & path
    End Select
    reason = reason & " (Windows error " & code & ")"
    ZorlitLoad = False
End Function
