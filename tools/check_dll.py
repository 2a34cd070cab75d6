"""Checks a built DLL's tables: exports exactly as the .def (undecorated names at
their ordinals), imports only from Windows system DLLs, and the version resource
(the file version and the DLL's own file name).

usage: check_dll.py DLL DEF [--complete] [--objdump TOOL]
"""
import os
import re
import struct
import subprocess
import sys

SYSTEM = {"kernel32.dll", "user32.dll", "gdi32.dll", "advapi32.dll", "comdlg32.dll",
          "comctl32.dll", "shell32.dll", "ole32.dll", "oleaut32.dll", "wsock32.dll",
          "wininet.dll", "winspool.drv", "version.dll", "msvcrt.dll",
          "secur32.dll", "crypt32.dll"}


def version_resource(data):
    """(file version, OriginalFilename) from the version resource's bytes."""
    fixed = data.find(struct.pack("<I", 0xFEEF04BD))
    version = None
    if fixed >= 0:
        ms, ls = struct.unpack_from("<II", data, fixed + 8)
        version = (ms >> 16, ms & 0xFFFF, ls >> 16, ls & 0xFFFF)
    key = "OriginalFilename\0".encode("utf-16le")
    at = data.find(key)
    name = None
    if at >= 0:
        at += len(key)
        at += (-at) % 4  # the value starts on a 32-bit boundary
        end = at
        while data[end:end + 2] != b"\0\0":
            end += 2
        name = data[at:end].decode("utf-16le")
    return version, name


def main(dll, deffile, complete=False, objdump="i686-w64-mingw32-objdump"):
    dump = subprocess.run([objdump, "-p", dll], check=True, capture_output=True, text=True).stdout
    failures = []
    version, name = version_resource(open(dll, "rb").read())
    if version != (2, 1, 0, 3):
        failures.append(f"version resource: file version {version}, not 2.1.0.3")
    if name != os.path.basename(dll):
        failures.append(f"version resource: OriginalFilename {name!r}, the file is {os.path.basename(dll)}")
    imports = {m.lower() for m in re.findall(r"^\s*DLL Name: (\S+)", dump, re.M)}
    for extra in sorted(imports - SYSTEM):
        failures.append(f"imports a non-system DLL: {extra}")
    expected = {}
    for line in open(deffile):
        m = re.match(r"\s+(\w+)(?: = \w+@\d+)? @(\d+)", line)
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
    args = sys.argv[1:]
    tool = "i686-w64-mingw32-objdump"
    if "--objdump" in args:
        tool = args[args.index("--objdump") + 1]
    main(args[0], args[1], "--complete" in args, tool)
