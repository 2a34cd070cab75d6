"""Makes the release package: Zorlit.DLL, Zorlit64.DLL, Zorlit.bas, the reference and
an install note.

usage: package.py ROOT [OUTPUT.zip] [DLL] [BAS] [DLL64]
"""
import glob
import os
import sys
import zipfile

VERSION = "2.1.01"

INSTALL = """Zorlit {v}

Which DLL: the one that matches the program that loads it, not Windows.
- Zorlit.DLL is the 32-bit DLL: for VB6 programs and for 32-bit Office (VBA), also on
  64-bit Windows.
- Zorlit64.DLL is the 64-bit DLL: for 64-bit Office (the default install of Office 2019
  and Microsoft 365). In Office, File > Account > About tells "32-bit" or "64-bit".
  A 64-bit Office cannot load Zorlit.DLL, and a 32-bit program cannot load Zorlit64.DLL.

1. Copy the DLL next to your program (the folder of your .exe, or of the Office
   document's host for VBA), or into the Windows system folder: on 64-bit Windows
   Zorlit.DLL goes into SysWOW64 and Zorlit64.DLL into System32; on 32-bit Windows
   Zorlit.DLL goes into System32. Copying both is harmless: each host loads its own.
2. Add Zorlit.bas to your project (VB6: Project > Add Module; VBA: File > Import File).
   It declares every function and record of the library for all three hosts: VB6,
   32-bit VBA and 64-bit VBA (#If VBA7 / #If Win64 choose the declarations, and which
   DLL they bind).
3. The reference is in docs/: README.md lists one page per family; 64-bit.md tells which
   values are LongPtr in 64-bit Office.
""".format(v=VERSION)


def build(root, out, dll, bas, dll64):
    docs = sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(dll, "Zorlit.DLL")
        z.write(dll64, "Zorlit64.DLL")
        z.write(bas, "Zorlit.bas")
        for d in docs:
            z.write(d, "docs/" + os.path.basename(d))
        z.writestr("INSTALL.txt", INSTALL.replace("\n", "\r\n"))
    return out


def main():
    root = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) > 2 else os.path.join(root, "dist", f"Zorlit-{VERSION}.zip")
    dll = sys.argv[3] if len(sys.argv) > 3 else os.path.join(root, "dist", "Zorlit.DLL")
    bas = sys.argv[4] if len(sys.argv) > 4 else os.path.join(root, "dist", "Zorlit.bas")
    dll64 = sys.argv[5] if len(sys.argv) > 5 else os.path.join(root, "dist", "Zorlit64.DLL")
    print(build(root, out, dll, bas, dll64))


if __name__ == "__main__":
    main()
