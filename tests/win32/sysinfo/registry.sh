#!/bin/sh
# Registry values the system-information tests read, written into the build's
# Wine prefix before the test program starts.
# usage: registry.sh WINE-RUN
set -u
winerun=$1
add() { "$winerun" reg add "$@" /f </dev/null >/dev/null 2>&1 || { echo "reg add $* failed" >&2; exit 1; }; }

v='HKCU\Software\ZorlitTest\Values'
add "$v" /v Text /t REG_SZ /d 'Zorlit registry text'
add "$v" /v Padded /t REG_SZ /d 'padded value   '
add "$v" /v Empty /t REG_SZ /d ''
add "$v" /v Bytes /t REG_BINARY /d 41424344
add "$v" /v Number /t REG_DWORD /d 0x00434241
add "$v" /ve /t REG_SZ /d 'default text'
# The longest text the 2048-byte value buffer holds, and one that does not fit.
add "$v" /v Fits /t REG_SZ /d "$(printf '%2047s' '' | tr ' ' x)"
add "$v" /v TooLong /t REG_SZ /d "$(printf '%3000s' '' | tr ' ' y)"

office='HKLM\SOFTWARE\Microsoft\Office'
add "$office\\9.0\\Common\\InstallRoot" /ve /t REG_SZ /d ''
add "$office\\9.0\\Common\\InstallRoot" /v OfficeBin /t REG_SZ /d 'C:\Office2000\Office\'
add "$office\\10.0\\Common\\InstallRoot" /ve /t REG_SZ /d 'C:\OfficeXP\Office10\'
add "$office\\10.0\\Common\\InstallRoot" /v OfficeBin /t REG_SZ /d 'C:\not\this\one'
# No default value at all: the read gives the missing mark, and OfficeBin is not asked.
add "$office\\12.0\\Common\\InstallRoot" /v OfficeBin /t REG_SZ /d 'C:\not\asked'
add "$office\\9.0\\Access" /ve /t REG_SZ /d ''
# An Access key without a default value, as installers leave it.
add "$office\\10.0\\Access\\Settings" /v Installed /t REG_DWORD /d 1
exit 0
