#!/bin/sh
# Runs a test program in a Wine prefix of its own (made on first use), with its
# own server, which is ended afterwards: usage own-prefix.sh win32|win64 PREFIX PROGRAM ARGS...
arch=$1
prefix=$2
shift 2
export WINEPREFIX="$prefix" WINEARCH="$arch" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ ! -f "$prefix/.zorlit-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$prefix"
  wineboot -i </dev/null >/dev/null 2>&1 || true
  # A crashing program must fail its test, not wait on a crash dialog.
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f </dev/null >/dev/null 2>&1 || true
  wineserver -w
  touch "$prefix/.zorlit-ready"
fi
# The server and Wine's services start here, away from the output CTest reads.
wine cmd /c exit </dev/null >/dev/null 2>&1 || true
rc=0
wine "$@" || rc=$?
wineserver -k >/dev/null 2>&1 || true
exit $rc
