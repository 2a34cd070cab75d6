' ---- Library frame -----------------------------------------------------------
Public Declare Function ZLVERSION Lib "Zorlit.DLL" () As String
