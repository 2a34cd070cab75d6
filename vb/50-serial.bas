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

' ZLGETCOM and ZLSETCOM: the item read or written.
Public Enum zlComItem
    zlComBaudRate = 0
    zlComBreak = 1
    zlComDataBits = 2
    zlComCarrierDetect = 3
    zlComCtsHandshake = 4
    zlComDsrHandshake = 5
    zlComDsrSensitivity = 6
    zlComDtrHandshake = 7
    zlComDtrOn = 8
    zlComDiscardNull = 9
    zlComParityCheck = 10
    zlComParityChar = 11
    zlComParityReplace = 12
    zlComParity = 13
    zlComRing = 14
    zlComRlsd = 15
    zlComRtsControl = 16
    zlComInBufferSize = 17
    zlComInWaiting = 18
    zlComStopBits = 19
    zlComOutBufferSize = 20
    zlComOutWaiting = 21
    zlComXonXoffIn = 22
    zlComXonXoffOut = 23
End Enum

' Values of item zlComParity.
Public Enum zlComParityValue
    zlParityNone = 0
    zlParityOdd = 1
    zlParityEven = 2
    zlParityMark = 3
    zlParitySpace = 4
End Enum

' Values of item zlComRtsControl.
Public Enum zlComRtsValue
    zlRtsDisable = 0
    zlRtsEnable = 1
    zlRtsHandshake = 2
    zlRtsToggle = 3
End Enum

' Values of item zlComStopBits.
Public Enum zlComStopBitsValue
    zlStopBits1 = 0
    zlStopBits15 = 1
    zlStopBits2 = 2
End Enum
