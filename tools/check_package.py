"""Builds the release package into the build folder and checks what it holds.

usage: check_package.py ROOT BUILD32 BUILD64
"""
import os
import subprocess
import sys
import zipfile

root, build32, build64 = sys.argv[1], sys.argv[2], sys.argv[3]
out = os.path.join(build64, "Zorlit-test.zip")
subprocess.run([sys.executable, os.path.join(root, "tools", "package.py"), root, out,
                os.path.join(build32, "bin", "Zorlit.DLL"), os.path.join(build64, "Zorlit.bas"),
                os.path.join(build64, "bin", "Zorlit64.DLL")],
               check=True, stdout=subprocess.DEVNULL)
names = zipfile.ZipFile(out).namelist()
failures = []
for need in ("Zorlit.DLL", "Zorlit64.DLL", "Zorlit.bas", "INSTALL.txt", "docs/index.html", "docs/README.html",
             "docs/64-bit.html", "docs/enums.html", "docs/install.html"):
    if need not in names:
        failures.append(f"missing {need}")
# The reference as HTML, one page per public page; maintainer pages stay in the repository.
docs = {n for n in names if n.startswith("docs/")}
expected = {"docs/" + f[:-3] + ".html" for f in os.listdir(os.path.join(root, "docs"))
            if f.endswith(".md") and f != "ARCHITECTURE.md"}
if docs != expected:
    failures.append(f"docs differ: {sorted(docs ^ expected)}")
with zipfile.ZipFile(out) as z:
    for name, machine in (("Zorlit.DLL", 0x14C), ("Zorlit64.DLL", 0x8664)):
        data = z.read(name)
        pe = int.from_bytes(data[0x3C:0x40], "little") if data[:2] == b"MZ" else None
        if pe is None or data[pe:pe + 4] != b"PE\0\0":
            failures.append(f"{name} is not a PE file")
        elif int.from_bytes(data[pe + 4:pe + 6], "little") != machine:
            failures.append(f"{name} is not built for machine {machine:#x}")
    note = z.read("INSTALL.txt").decode("latin-1")
    for words in ("32-bit", "64-bit", "Zorlit64.DLL", "system folder", "not Windows", "ZorlitLoad(ThisWorkbook.Path",
                  "Unblock", "53", "48", "453", "49", "updated for use on 64-bit systems", "ZLLOCALIP(1)"):
        if words not in note:
            failures.append(f"install note lacks {words!r}")
    # Extracted on Linux or a Mac, every file is readable by everyone.
    for info in z.infolist():
        mode = info.external_attr >> 16
        if mode and mode & 0o444 != 0o444:
            failures.append(f"{info.filename} is stored mode {oct(mode & 0o777)}, not readable by everyone")
    for name in docs:
        page = z.read(name).decode("utf-8")
        for words in ("For maintainers", "Testing notes", "Under Wine", "ARCHITECTURE"):
            if words in page:
                failures.append(f"{name} holds maintainer material ({words!r})")
    bas = z.read("Zorlit.bas").decode("latin-1")
    if '"Zorlit64.DLL"' not in bas or "#If VBA7 Then" not in bas:
        failures.append("Zorlit.bas in the package does not serve 64-bit VBA")
os.remove(out)
for f in failures:
    print("FAIL:", f)
print(f"{len(names)} files in the package")
sys.exit(1 if failures else 0)
