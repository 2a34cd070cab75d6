"""Makes the release package: Zorlit.DLL, Zorlit.bas, the reference and an install note.

usage: package.py ROOT [OUTPUT.zip] [DLL] [BAS]
"""
import glob
import os
import sys
import zipfile

VERSION = "2.1.01"

INSTALL = """Zorlit.DLL {v}

1. Copy Zorlit.DLL next to your program (the folder of your .exe, or of the Office
   document's host for VBA), or into the Windows system folder (SysWOW64 on 64-bit
   Windows). Zorlit.DLL is a 32-bit DLL: it works in VB6 and in 32-bit Office only.
2. Add Zorlit.bas to your project (VB6: Project > Add Module; VBA: File > Import File).
   It declares every function and record of the library.
3. The reference is in docs/: README.md lists one page per family.
""".format(v=VERSION)


def build(root, out, dll, bas):
    docs = sorted(glob.glob(os.path.join(root, "docs", "*.md")))
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(dll, "Zorlit.DLL")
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
    print(build(root, out, dll, bas))


if __name__ == "__main__":
    main()
