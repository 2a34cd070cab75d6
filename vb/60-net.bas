' ---- Sockets -----------------------------------------------------------------
' Blocking IPv4 networking. The open functions return a handle number even when
' the open failed (nothing is then open under it); waits end after about 58.6 s.
Public Declare Function ZLLOCALIP Lib "Zorlit.DLL" (ByVal index As Byte) As String
Public Declare Function ZLADDRIP Lib "Zorlit.DLL" (ByVal host As String) As String
Public Declare Function ZLIPTOADDR Lib "Zorlit.DLL" (ByVal address As String) As String
Public Declare Function ZLOPENTCPCLIENT Lib "Zorlit.DLL" (ByVal port As Long, ByVal service As String, ByVal host As String) As Long
Public Declare Function ZLOPENTCPSERVER Lib "Zorlit.DLL" (ByVal port As Long) As Long
Public Declare Function ZLOPENUDPCONNECT Lib "Zorlit.DLL" (ByVal port As Long) As Long
Public Declare Function ZLACCEPTTCP Lib "Zorlit.DLL" (ByVal server As Long) As Long
Public Declare Sub ZLCLOSETCP Lib "Zorlit.DLL" (ByVal handle As Long)
Public Declare Sub ZLCLOSEUDP Lib "Zorlit.DLL" (ByVal handle As Long)
Public Declare Sub ZLSENDTCP Lib "Zorlit.DLL" (ByVal handle As Long, ByVal text As String)
Public Declare Sub ZLSENDUDP Lib "Zorlit.DLL" (ByVal handle As Long, ByVal text As String, ByVal host As String, ByVal port As Long)
Public Declare Function ZLRECEIVETCP Lib "Zorlit.DLL" (ByVal handle As Long, ByVal count As Long) As String
Public Declare Function ZLRECEIVEUDP Lib "Zorlit.DLL" (ByVal handle As Long, ByVal host As String, ByVal port As Long) As String
