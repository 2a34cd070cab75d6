' ---- Library frame -----------------------------------------------------------
Public Declare Function ZLVERSION Lib "Zorlit.DLL" () As String

' Records
Public Type RgbParts
    Red As Long
    Green As Long
    Blue As Long
End Type

Public Type MemoryBlock
    Size As Long
    Handle As Long
    Pointer As Long
End Type

Public Type MessageInfo
    Window As Long
    Message As Long
    WParam As Long
    LParam As Long
End Type

' Bytes and words
Public Declare Function ZLLOBYTE Lib "Zorlit.DLL" (ByVal value As Integer) As Integer
Public Declare Function ZLHIBYTE Lib "Zorlit.DLL" (ByVal value As Integer) As Integer
Public Declare Function ZLLOWORD Lib "Zorlit.DLL" (ByVal value As Long) As Long
Public Declare Function ZLHIWORD Lib "Zorlit.DLL" (ByVal value As Long) As Long
Public Declare Function ZLLOINT Lib "Zorlit.DLL" (ByVal value As Long) As Integer
Public Declare Function ZLHIINT Lib "Zorlit.DLL" (ByVal value As Long) As Integer

' Bits and number text
Public Declare Sub ZLROTATE Lib "Zorlit.DLL" (direction As String, value As Long, ByVal count As Byte)
Public Declare Function ZLBINS Lib "Zorlit.DLL" (ByVal value As Long) As String
Public Declare Function ZLOCT Lib "Zorlit.DLL" (ByVal value As Long) As String
Public Declare Sub ZLRGBSPLIT Lib "Zorlit.DLL" (ByVal color As Long, parts As RgbParts)
Public Declare Function ZLGETBIT Lib "Zorlit.DLL" (ByVal value As Long, ByVal bit As Integer) As Long
Public Declare Sub ZLSETBIT Lib "Zorlit.DLL" (variable As Long, ByVal bit As Integer, ByVal state As Byte)
Public Declare Function ZLSETHEXTOLONG Lib "Zorlit.DLL" (ByVal text As String) As Long
Public Declare Function ZLSETHEXTOINT Lib "Zorlit.DLL" (ByVal text As String) As Integer

' Increment, decrement, swap
Public Declare Sub ZLINCR Lib "Zorlit.DLL" (variable As Integer, ByVal stepValue As Integer)
Public Declare Sub ZLDECR Lib "Zorlit.DLL" (variable As Integer, ByVal stepValue As Integer)
Public Declare Sub ZLINCRL Lib "Zorlit.DLL" (variable As Long, ByVal stepValue As Long)
Public Declare Sub ZLDECRL Lib "Zorlit.DLL" (variable As Long, ByVal stepValue As Long)
' ZLSWAPS exchanges two String variables' handles; ZLSWAPN two Longs (declare an
' Alias copy with Single arguments for Singles); ZLSWAPF two Doubles or Currencies.
Public Declare Sub ZLSWAPS Lib "Zorlit.DLL" (first As String, second As String)
Public Declare Sub ZLSWAPN Lib "Zorlit.DLL" (first As Long, second As Long)
Public Declare Sub ZLSWAPF Lib "Zorlit.DLL" (first As Double, second As Double)

' Raw memory (the address is trusted)
Public Declare Function ZLPEEK Lib "Zorlit.DLL" (ByVal address As Long) As Byte
Public Declare Function ZLPEEKI Lib "Zorlit.DLL" (ByVal address As Long) As Integer
Public Declare Function ZLPEEKL Lib "Zorlit.DLL" (ByVal address As Long) As Long
Public Declare Function ZLPEEKS Lib "Zorlit.DLL" (address As Long, ByVal count As Long) As String
Public Declare Function ZLPEEKSTR Lib "Zorlit.DLL" (address As Long, ByVal count As Long) As String
Public Declare Sub ZLPOKE Lib "Zorlit.DLL" (ByVal address As Long, ByVal value As Byte)
Public Declare Sub ZLPOKEI Lib "Zorlit.DLL" (ByVal address As Long, ByVal value As Integer)
Public Declare Sub ZLPOKEL Lib "Zorlit.DLL" (ByVal address As Long, ByVal value As Long)
Public Declare Sub ZLPOKES Lib "Zorlit.DLL" (address As Long, text As String)
Public Declare Sub ZLLOCKMEMORY Lib "Zorlit.DLL" (block As MemoryBlock)
Public Declare Sub ZLUNLOCKMEMORY Lib "Zorlit.DLL" (block As MemoryBlock)

' Easter Sunday
Public Declare Sub ZLOSTERN Lib "Zorlit.DLL" (ByVal year As Integer, day As Byte, month As Byte)

' Message watch, threads, time
Public Declare Function ZLSTARTCALLBACK Lib "Zorlit.DLL" (ByVal window As Long) As Long
Public Declare Function ZLENDCALLBACK Lib "Zorlit.DLL" (ByVal window As Long) As Long
Public Declare Function ZLRESULTCALLBACK Lib "Zorlit.DLL" (info As MessageInfo) As Long
Public Declare Function ZLCALLTHREAD Lib "Zorlit.DLL" (ByVal procedure As Long, ByVal startSuspended As Byte) As Long
Public Declare Function ZLCONTROLTHREAD Lib "Zorlit.DLL" (ByVal thread As Long, ByVal action As Byte) As Long
Public Declare Function ZLTIMEINTERVAL Lib "Zorlit.DLL" (ByVal seconds As Long) As String

' Yes/no results and arguments that are 1, not VB's True (-1): compare with
' = zlYes or = zlNo, never with Not.
Public Enum zlYesNo
    zlNo = 0
    zlYes = 1
End Enum

' ZLSETBIT: the state of the bit.
Public Enum zlBitState
    zlBitClear = 0
    zlBitSet = 1
End Enum

' ZLCALLTHREAD: how the thread starts.
Public Enum zlThreadStart
    zlThreadRun = 0
    zlThreadSuspended = 1
End Enum

' ZLCONTROLTHREAD: what is done with the thread.
Public Enum zlThreadAction
    zlThreadClose = 0
    zlThreadSuspend = 1
    zlThreadResume = 2
    zlThreadExitCode = 3
End Enum
