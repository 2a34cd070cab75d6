Attribute VB_Name = "Zorlit"
' Zorlit.DLL 2.1.01: declarations for Visual Basic 6 and 32-bit VBA.
' Add this module to your project and put Zorlit.DLL next to your program
' (or in the system folder). Every function is exported by name.
Option Explicit

' ---- Library frame -----------------------------------------------------------
Public Declare Function ZLVERSION Lib "Zorlit.DLL" () As String
