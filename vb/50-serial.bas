' ---- Serial ports ------------------------------------------------------------
' ZLOPENCOM returns a handle number; ZLGETCOM(handle, 0), the baud rate, is 0
' exactly when the open failed (nothing is open under the number).
' Items: 0 baud, 1 break, 2 data bits, 3 carrier detect, 4 CTS handshake,
' 5 DSR handshake, 6 DSR sensitivity, 7 DTR handshake, 8 DTR on, 9 discard nulls,
' 10 parity check, 11 parity replacement char, 12 replacement on, 13 parity,
' 14 ring, 15 carrier detect, 16 RTS control, 17 receive buffer, 18 bytes waiting,
' 19 stop bits, 20 transmit buffer, 21 bytes to send, 22 XON/XOFF in, 23 XON/XOFF out.
Public Declare Function ZLOPENCOM Lib "Zorlit.DLL" (ByVal port As String) As Long
Public Declare Sub ZLCLOSECOM Lib "Zorlit.DLL" (ByVal handle As Long)
Public Declare Function ZLGETCOM Lib "Zorlit.DLL" (ByVal handle As Long, ByVal item As Long) As Long
Public Declare Sub ZLSETCOM Lib "Zorlit.DLL" (ByVal handle As Long, ByVal item As Long, ByVal value As Long)
Public Declare Sub ZLRESETCOM Lib "Zorlit.DLL" (ByVal handle As Long)
Public Declare Sub ZLSENDSTRINGCOM Lib "Zorlit.DLL" (ByVal handle As Long, text As String)
Public Declare Sub ZLRECEIVECOM Lib "Zorlit.DLL" (ByVal handle As Long, ByVal count As Long, received As String)
Public Declare Sub ZLGETCONPORTDLG Lib "Zorlit.DLL" (ByVal port As String)
