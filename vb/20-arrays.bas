' ---- Arrays: sort, search, insert and delete -----------------------------------
' start/count: 0, 0 is the whole array; otherwise subscripts start to start+count-1.
' Sorting: descending = 0 ascending, any other value descending.
Public Declare Sub ZLSORTARRAYI Lib "Zorlit.DLL" (list() As Integer, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYL Lib "Zorlit.DLL" (list() As Long, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYB Lib "Zorlit.DLL" (list() As Byte, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYS Lib "Zorlit.DLL" (list() As Single, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYD Lib "Zorlit.DLL" (list() As Double, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYC Lib "Zorlit.DLL" (list() As Currency, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)
Public Declare Sub ZLSORTARRAYSTR Lib "Zorlit.DLL" (list() As String, ByVal start As Long, ByVal count As Long, ByVal descending As Byte)

' Searching: position of the first match counted from 1 within the range, 0 for none.
' operator: "=", ">", "<", ">=", "=>", "<=", "=<" or "<>". The numeric members take an Integer value.
Public Declare Function ZLSEARCHARRAYI Lib "Zorlit.DLL" (list() As Integer, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYL Lib "Zorlit.DLL" (list() As Long, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYB Lib "Zorlit.DLL" (list() As Byte, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYS Lib "Zorlit.DLL" (list() As Single, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYD Lib "Zorlit.DLL" (list() As Double, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYC Lib "Zorlit.DLL" (list() As Currency, ByVal start As Long, ByVal count As Long, ByVal value As Integer, operator As String) As Long
Public Declare Function ZLSEARCHARRAYSTR Lib "Zorlit.DLL" (list() As String, ByVal start As Long, ByVal count As Long, value As String, operator As String) As Long

' Insert and delete without resizing: count 0 runs from start to the upper bound.
Public Declare Sub ZLINSERTINARRAYI Lib "Zorlit.DLL" (list() As Integer, ByVal start As Long, ByVal count As Long, ByVal value As Integer)
Public Declare Sub ZLINSERTINARRAYL Lib "Zorlit.DLL" (list() As Long, ByVal start As Long, ByVal count As Long, ByVal value As Long)
Public Declare Sub ZLINSERTINARRAYB Lib "Zorlit.DLL" (list() As Byte, ByVal start As Long, ByVal count As Long, ByVal value As Byte)
Public Declare Sub ZLINSERTINARRAYS Lib "Zorlit.DLL" (list() As Single, ByVal start As Long, ByVal count As Long, ByVal value As Single)
Public Declare Sub ZLINSERTINARRAYD Lib "Zorlit.DLL" (list() As Double, ByVal start As Long, ByVal count As Long, ByVal value As Double)
Public Declare Sub ZLINSERTINARRAYC Lib "Zorlit.DLL" (list() As Currency, ByVal start As Long, ByVal count As Long, ByVal value As Currency)
Public Declare Sub ZLINSERTINARRAYSTR Lib "Zorlit.DLL" (list() As String, ByVal start As Long, ByVal count As Long, value As String)
Public Declare Sub ZLDELETEINARRAYI Lib "Zorlit.DLL" (list() As Integer, ByVal start As Long, ByVal count As Long, ByVal value As Integer)
Public Declare Sub ZLDELETEINARRAYL Lib "Zorlit.DLL" (list() As Long, ByVal start As Long, ByVal count As Long, ByVal value As Long)
Public Declare Sub ZLDELETEINARRAYB Lib "Zorlit.DLL" (list() As Byte, ByVal start As Long, ByVal count As Long, ByVal value As Byte)
Public Declare Sub ZLDELETEINARRAYS Lib "Zorlit.DLL" (list() As Single, ByVal start As Long, ByVal count As Long, ByVal value As Single)
Public Declare Sub ZLDELETEINARRAYD Lib "Zorlit.DLL" (list() As Double, ByVal start As Long, ByVal count As Long, ByVal value As Double)
Public Declare Sub ZLDELETEINARRAYC Lib "Zorlit.DLL" (list() As Currency, ByVal start As Long, ByVal count As Long, ByVal value As Currency)
Public Declare Sub ZLDELETEINARRAYSTR Lib "Zorlit.DLL" (list() As String, ByVal start As Long, ByVal count As Long, ByVal value As String)
