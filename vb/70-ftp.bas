' ---- FTP client -------------------------------------------------------------
' A host may name its port as "name:port" (default 21). "ftpes://name" (AUTH TLS,
' port 21) and "ftps://name" (TLS from the start, port 990) connect over TLS, the
' server's certificate checked by Windows; the handle's lists and transfers are
' then protected too. Every function leaves the reason of a failure in
' ZLFTPSTATUSCODE / ZLFTPSTATUSMSG. The password for anonymous logins comes from
' the environment variable ZORLIT_FTP_ANONYMOUS_PASSWORD when it is set and not
' empty, else it is "mirth".

' Control connection
Public Declare Function ZLFTPCONNECT Lib "Zorlit.DLL" (ByVal host As String, ByVal user As String, ByVal password As String) As Long
Public Declare Function ZLFTPSTATUSCODE Lib "Zorlit.DLL" () As Long
Public Declare Function ZLFTPSTATUSMSG Lib "Zorlit.DLL" () As String
Public Declare Sub ZLFTPQUIT Lib "Zorlit.DLL" (ByVal handle As Long)
Public Declare Function ZLFTPCHANGEDIR Lib "Zorlit.DLL" (ByVal handle As Long, ByVal path As String) As Long
Public Declare Function ZLFTPCURDIR Lib "Zorlit.DLL" (ByVal handle As Long) As String
Public Declare Function ZLFTPMAKEDIR Lib "Zorlit.DLL" (ByVal handle As Long, ByVal name As String) As Long
Public Declare Function ZLFTPREMOVEDIR Lib "Zorlit.DLL" (ByVal handle As Long, ByVal name As String) As Long
Public Declare Function ZLFTPFILEDELETE Lib "Zorlit.DLL" (ByVal handle As Long, ByVal name As String) As Long
Public Declare Function ZLFTPFILERENAME Lib "Zorlit.DLL" (ByVal handle As Long, ByVal oldName As String, ByVal newName As String) As Long

' Listings: the count of entries found - 1 (-1 when none) into list(0), list(1), ...
Public Declare Function ZLFTPFOLDERLIST Lib "Zorlit.DLL" (ByVal handle As Long, ByVal host As String, list() As String) As Long
Public Declare Function ZLFTPFOLDERLISTEX Lib "Zorlit.DLL" (ByVal handle As Long, ByVal host As String, list() As String) As Long
Public Declare Function ZLFTPFILELIST Lib "Zorlit.DLL" (ByVal handle As Long, ByVal host As String, list() As String) As Long
Public Declare Function ZLFTPFILELISTEX Lib "Zorlit.DLL" (ByVal handle As Long, ByVal host As String, list() As String) As Long
Public Declare Function ZLFTPFILEPARSENAME Lib "Zorlit.DLL" (ByVal line As String) As String

' Transfers: mode 1 is TYPE A, anything else TYPE I; window 0 shows no progress.
Public Declare Function ZLFTPFILEUPLOAD Lib "Zorlit.DLL" (ByVal handle As Long, ByVal window As Long, ByVal host As String, ByVal remoteFile As String, ByVal localFile As String, ByVal mode As Long) As Long
Public Declare Function ZLFTPFILEDOWNLOAD Lib "Zorlit.DLL" (ByVal handle As Long, ByVal window As Long, ByVal host As String, ByVal remoteFile As String, ByVal localFile As String, ByVal mode As Long) As Long
Public Declare Function ZLFILEUPLOAD Lib "Zorlit.DLL" (ByVal server As String, ByVal user As String, ByVal password As String, ByVal localFile As String, ByVal remoteFile As String, flags As Integer) As Long

' ZLFTPFILEUPLOAD and ZLFTPFILEDOWNLOAD: the transfer type (any other value is binary).
Public Enum zlFtpTransfer
    zlFtpAscii = 1
    zlFtpBinary = 2
End Enum

' ZLFILEUPLOAD's result: 0 when uploaded, unlike the other transfers.
Public Enum zlUploadResult
    zlUploadDone = 0
    zlUploadFailed = 1
End Enum
