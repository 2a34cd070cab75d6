' ---- System information ------------------------------------------------------
' Registry reads that find nothing give Chr$(0) (one character, code 0); an
' existing empty value gives "". ZLGETREGVALUESTR and ZLOFFICEPATH hand that
' mark on unchanged.
' ZLISPLATFORM codes: 1 NT3, 2 Windows 95, 3 Windows 98, 4 98SE, 5 NT4, 6 ME,
' 7 NT 5 or later with minor version 0 (2000, also Vista and 10.0),
' 8 NT 5 or later with minor version 1 or more (XP, 7, 8); any other code returns -1.
' ZLFREEMEM items: 1 memory load (%), 2 total physical, 3 available physical,
' 4 total page file, 5 available page file, 6 total virtual, 7 available virtual.
Public Declare Function ZLISPLATFORM Lib "Zorlit.DLL" (ByVal platform As Long) As Long
Public Declare Function ZLOSVERSIONSTR Lib "Zorlit.DLL" () As String
Public Declare Function ZLGETWINDOWSDIR Lib "Zorlit.DLL" () As String
Public Declare Function ZLGETSYSTEMDIR Lib "Zorlit.DLL" () As String
Public Declare Function ZLGETCOMMONFILESDIR Lib "Zorlit.DLL" () As String
Public Declare Function ZLGETAPPDATADIR Lib "Zorlit.DLL" () As String
Public Declare Function ZLOFFICEPATH Lib "Zorlit.DLL" (ByVal version As Long) As String
Public Declare Function ZLACCESSINSTALLED Lib "Zorlit.DLL" (ByVal version As Long) As Long
Public Declare Function ZLGETREGVALUESTR Lib "Zorlit.DLL" (ByVal root As Long, ByVal subKey As String, _
    ByVal valueName As String) As String
Public Declare Function ZLISCOMINTERFACE Lib "Zorlit.DLL" (progId As String) As Long
Public Declare Function ZLFREEMEM Lib "Zorlit.DLL" (ByVal which As Long) As Currency
' Runs the command line and returns when the program has ended; show is a SW_ value.
Public Declare Sub ZLSHELL Lib "Zorlit.DLL" (ByVal command As String, ByVal show As Byte)

' Processor
Public Type CpuInfo
    Vendor As String * 12
    SpeedMHz As Long
    Features As Long
    HasMMX As Long
    FeatureBit31 As Long
    HasFPU As Long
    HasSerial As Long
    CpuType As Long
    Model As Long
    ExtSignature As Long
    Family As Long
    ExtFamily As Long
    Stepping As Long
    CpuidOK As Long
    BrandIndex As Long
    Serial As String * 29
    ModelName As String * 48
End Type

' ZLSETCPUINFO: EAX to EDX of the CPUID request; the spares are written as 0.
Public Type CpuRegisters
    EAX As Long
    EBX As Long
    ECX As Long
    EDX As Long
    Spare1 As Long
    Spare2 As Long
    Spare3 As Long
    Spare4 As Long
End Type

Public Declare Sub ZLGETCPUINFO Lib "Zorlit.DLL" (info As CpuInfo)
Public Declare Sub ZLSETCPUINFO Lib "Zorlit.DLL" (regs As CpuRegisters, ByVal leaf As Long)

' ZLISPLATFORM: the Windows tested for.
Public Enum zlPlatform
    zlPlatformNT3 = 1
    zlPlatform95 = 2
    zlPlatform98 = 3
    zlPlatform98SE = 4
    zlPlatformNT4 = 5
    zlPlatformME = 6
    zlPlatform2000 = 7
    zlPlatformXP = 8
End Enum

' ZLGETREGVALUESTR: the root key (Windows' HKEY_ values).
Public Enum zlRegRoot
    zlHKeyClassesRoot = &H80000000
    zlHKeyCurrentUser = &H80000001
    zlHKeyLocalMachine = &H80000002
    zlHKeyUsers = &H80000003
End Enum

' ZLOFFICEPATH and ZLACCESSINSTALLED: the Office major version.
Public Enum zlOfficeVersion
    zlOffice2000 = 9
    zlOfficeXP = 10
    zlOffice2003 = 11
    zlOffice2007 = 12
    zlOffice2010 = 14
    zlOffice2013 = 15
    zlOffice2016 = 16
End Enum

' ZLFREEMEM: the figure read.
Public Enum zlMemoryItem
    zlMemoryLoad = 1
    zlMemoryTotalPhysical = 2
    zlMemoryAvailPhysical = 3
    zlMemoryTotalPageFile = 4
    zlMemoryAvailPageFile = 5
    zlMemoryTotalVirtual = 6
    zlMemoryAvailVirtual = 7
End Enum
