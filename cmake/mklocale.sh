#!/bin/sh
# mklocale.sh <localedef> <locale, e.g. ja_JP> <folder>: compiles <locale>.UTF-8
# into <folder> for LOCPATH. localedef exits 1 on mere warnings, so the result
# is judged by the compiled file.
set -u
mkdir -p "$3"
"$1" -i "$2" -f UTF-8 "$3/$2.UTF-8" >/dev/null 2>&1
test -f "$3/$2.UTF-8/LC_CTYPE"
