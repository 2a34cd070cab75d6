#!/bin/sh
# Pseudo-terminal pairs for the serial tests: COM7<->COM8 and COM12<->COM13.
# usage: ptys.sh start|stop DIR WINE-RUN PREFIX
# Each pair is one socat process; its ends are linked into the Wine prefix as
# dosdevices/comN (effective at once) and recorded under HKLM\Software\Wine\Ports
# (so the mapping also holds should the Wine server start again meanwhile).
set -u
action=$1 dir=$2 winerun=$3 prefix=$4
pairs="7:8 12:13"

ports() { for p in $pairs; do echo "${p%:*} ${p#*:}"; done; }

regfile() { # map|unmap: the Ports values as a .reg file on stdout
  printf 'REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\Software\\Wine\\Ports]\r\n'
  for n in $(ports); do
    if [ "$1" = map ]; then printf '"COM%s"="%s"\r\n' "$n" "$dir/com$n"; else printf '"COM%s"=-\r\n' "$n"; fi
  done
}

stop() {
  for pidfile in "$dir"/socat-*.pid; do
    [ -f "$pidfile" ] || continue
    pid=$(cat "$pidfile")
    kill "$pid" 2>/dev/null
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do sleep 0.1; i=$((i + 1)); done
    kill -9 "$pid" 2>/dev/null
    rm -f "$pidfile"
  done
  # The registry first: a Wine server started by regedit maps the ports still
  # recorded as it comes up, and those links are removed after it.
  if [ -f "$dir/mapped" ]; then
    regfile unmap >"$dir/unmap.reg"
    "$winerun" regedit /s "$(winepath_of "$dir/unmap.reg")" </dev/null >/dev/null 2>&1
    rm -f "$dir/mapped" "$dir/unmap.reg"
    sleep 1
  fi
  for n in $(ports); do
    [ -L "$prefix/dosdevices/com$n" ] && rm -f "$prefix/dosdevices/com$n"
    rm -f "$dir/com$n"
  done
}

winepath_of() { printf 'Z:%s' "$(echo "$1" | tr / '\\\\')"; }

case "$action" in
  start)
    mkdir -p "$dir"
    stop
    for p in $pairs; do
      a=${p%:*} b=${p#*:}
      # setsid and closed descriptors: socat must not hold CTest's pipes.
      setsid socat -d -d "pty,raw,echo=0,link=$dir/com$a" "pty,raw,echo=0,link=$dir/com$b" \
        </dev/null >"$dir/socat-$a.log" 2>&1 &
      echo $! >"$dir/socat-$a.pid"
    done
    for n in $(ports); do
      i=0
      while [ ! -e "$dir/com$n" ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i + 1)); done
      [ -e "$dir/com$n" ] || { echo "socat made no pty for COM$n" >&2; cat "$dir"/socat-*.log >&2; stop; exit 1; }
    done
    # The registry first: a Wine server started by this call maps its ports as
    # it comes up; the links below are then (re)made to point at our ptys.
    regfile map >"$dir/map.reg"
    "$winerun" regedit /s "$(winepath_of "$dir/map.reg")" </dev/null >/dev/null 2>&1
    touch "$dir/mapped"
    for n in $(ports); do ln -sfn "$dir/com$n" "$prefix/dosdevices/com$n"; done
    ;;
  stop) stop ;;
  *) echo "usage: $0 start|stop DIR WINE-RUN PREFIX" >&2; exit 2 ;;
esac
exit 0
