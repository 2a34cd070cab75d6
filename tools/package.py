"""Makes the release package: Zorlit.DLL, Zorlit64.DLL, Zorlit.bas, the reference as
HTML under docs/ (index.html the top page) and the install note INSTALL.txt.

usage: package.py ROOT [OUTPUT.zip] [DLL] [BAS] [DLL64]
"""
import os
import sys
import zipfile

sys.path.insert(0, os.path.dirname(__file__))
import htmldocs  # noqa: E402

VERSION = "2.1.01"




def readable(name):
    """A zip entry that everyone may read once extracted (0644), as the files beside it."""
    info = zipfile.ZipInfo(name, date_time=(2027, 1, 1, 0, 0, 0))
    info.external_attr = 0o100644 << 16
    info.compress_type = zipfile.ZIP_DEFLATED
    return info


def build(root, out, dll, bas, dll64):
    note = open(os.path.join(root, "INSTALL.txt"), encoding="utf-8").read()
    with zipfile.ZipFile(out, "w", zipfile.ZIP_DEFLATED) as z:
        z.write(dll, "Zorlit.DLL")
        z.write(dll64, "Zorlit64.DLL")
        z.write(bas, "Zorlit.bas")
        for name, data in htmldocs.pages(root).items():
            z.writestr(readable("docs/" + name), data)
        z.writestr(readable("INSTALL.txt"), note.replace("\r\n", "\n").replace("\n", "\r\n"))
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
