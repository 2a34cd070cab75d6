Attribute VB_Name = "Zorlit"
' Zorlit 2.1.01: declarations for Visual Basic 6, 32-bit VBA and 64-bit VBA.
' Add this module to your project and put the DLL of your host's bitness next to
' your program (or in the system folder): Zorlit.DLL for VB6 and 32-bit Office,
' Zorlit64.DLL for 64-bit Office. #If VBA7 / #If Win64 below choose the declarations
' (PtrSafe and LongPtr in VBA 7) and the DLL. Every function is exported by name.
Option Explicit
