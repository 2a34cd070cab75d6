' ---- Why a call failed ---------------------------------------------------------
' Every function leaves the cause of its failure or neutral result in
' Err.LastDllError, as a Windows error number (0 when it did what was asked, or
' when "no" is the answer). ZorlitErrorText gives the text Windows has for such a
' number, in the language of Windows:
'     If ZLFILESIZE(p) < 0 Then MsgBox ZorlitErrorText(Err.LastDllError)
#If VBA7 Then
Private Declare PtrSafe Function ZorlitFormatMessage Lib "kernel32" Alias "FormatMessageA" ( _
    ByVal flags As Long, ByVal source As LongPtr, ByVal messageId As Long, ByVal languageId As Long, _
    ByVal buffer As String, ByVal size As Long, ByVal arguments As LongPtr) As Long
Private Declare PtrSafe Function ZorlitModuleHandle Lib "kernel32" Alias "GetModuleHandleA" ( _
    ByVal moduleName As String) As LongPtr
#Else
Private Declare Function ZorlitFormatMessage Lib "kernel32" Alias "FormatMessageA" ( _
    ByVal flags As Long, ByVal source As Long, ByVal messageId As Long, ByVal languageId As Long, _
    ByVal buffer As String, ByVal size As Long, ByVal arguments As Long) As Long
Private Declare Function ZorlitModuleHandle Lib "kernel32" Alias "GetModuleHandleA" ( _
    ByVal moduleName As String) As Long
#End If

' The text Windows has for an error number, without its line break; "" for a
' number Windows has no text for. WinInet's numbers (12000 to 12999, such as
' 12003 after a failed FTP command) come from WinInet's own table when it is loaded.
Public Function ZorlitErrorText(ByVal code As Long) As String
    Const FROM_HMODULE As Long = &H800&
    Const FROM_SYSTEM As Long = &H1000&
    Const IGNORE_INSERTS As Long = &H200&
    Dim message As String, n As Long
    message = String$(1024, vbNullChar)
    If code >= 12000 And code <= 12999 Then
        n = ZorlitFormatMessage(FROM_HMODULE Or FROM_SYSTEM Or IGNORE_INSERTS, ZorlitModuleHandle("wininet.dll"), _
            code, 0, message, Len(message), 0)
    Else
        n = ZorlitFormatMessage(FROM_SYSTEM Or IGNORE_INSERTS, 0, code, 0, message, Len(message), 0)
    End If
    message = Left$(message, n)
    Do While Len(message) > 0
        Select Case Right$(message, 1)
            Case vbCr, vbLf, " "
                message = Left$(message, Len(message) - 1)
            Case Else
                Exit Do
        End Select
    Loop
    ZorlitErrorText = message
End Function
