"""Checks the built DLL's tables: exports exactly as the .def (undecorated names at
their ordinals), imports only from Windows system DLLs."""
import os
import re
import subprocess
import sys

SYSTEM = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "comdlg32.dll",
          "comctl32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll", "wsock32.dll",
          "wininet.dll", "winspool.drv", "version.dll", "msvcrt.dll",
          "secur32.dll", "crypt32.dll"}


def main(dll, deffile, complete=False):
    dump = subprocess.run(["i686-w64-mingw32-objdump", "-p", dll], check=True,
                          capture_output=True, text=True).stdout
    failures = []
    imports = {m.lower() for m in re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)}
    for extra in sorted(imports - SYSTEM):
        failures.append(f"imports a non-system DLL: {extra}")
    expected = {}
    for line in open(deffile):
        m = re.match(r"\s+(\w+) = \w+@\d+ @(\d+)", line)
        if m:
            expected[int(m.group(2))] = m.group(1)
    base = re.search(r"Ordinal Base (\d+)", dump)
    table = dump.split("[Ordinal/Name Pointer] Table", 1)
    actual = {}
    if base and len(table) == 2:
        for m in re.finditer(r"^\s*\[\s*(\d+)\] (\S+)$", table[1].split("\n\n", 1)[0], re.M):
            actual[int(base.group(1)) + int(m.group(1))] = m.group(2)
    if actual != expected:
        for o in sorted(set(actual) | set(expected)):
            if actual.get(o) != expected.get(o):
                failures.append(f"ordinal {o}: DLL has {actual.get(o)}, .def has {expected.get(o)}")
    if complete:
        sys.path.insert(0, os.path.dirname(__file__))
        from exports import NAMES
        want = {i + 1: n for i, n in enumerate(NAMES)}
        for o in sorted(set(actual) | set(want)):
            if actual.get(o) != want.get(o):
                failures.append(f"ordinal {o}: DLL has {actual.get(o)}, the library's list has {want.get(o)}")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(expected)} exports, {len(imports)} imported DLLs checked")
    sys.exit(1 if failures or not expected else 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], "--complete" in sys.argv)
