"""Writes Zorlit.def and Zorlit.bas from the Declare statements in vb/*.bas.

The .def lists all 190 names at their fixed ordinals; names without a Declare yet
stay as comments, so a built export can never take another one's ordinal.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from exports import NAMES, ordinal  # noqa: E402
from vbdecl import declarations, fragments  # noqa: E402


def main(root, out):
    built = {}
    for name, _kind, nbytes, _args, _res, path in declarations(root):
        if name not in NAMES:
            sys.exit(f"{path}: {name} is not one of the library's exports")
        if name in built:
            sys.exit(f"{path}: {name} declared twice")
        built[name] = nbytes
    lines = ['LIBRARY "Zorlit.DLL"', "EXPORTS"]
    for name in NAMES:
        if name in built:
            lines.append(f"    {name} = {name}@{built[name]} @{ordinal(name)}")
        else:
            lines.append(f"    ; {name} @{ordinal(name)} (not built yet)")
    deftext = "\n".join(lines) + "\n"
    bas = []
    for path in fragments(root):
        with open(path, encoding="latin-1") as f:
            bas.append(f.read().rstrip("\n") + "\n")
    bastext = "\n".join(bas).replace("\r\n", "\n").replace("\n", "\r\n")
    write(os.path.join(out, "Zorlit.def"), deftext)
    write(os.path.join(out, "Zorlit.bas"), bastext, newline="")
    # The committed copy follows the module, so the source tree shows the table too.
    write(os.path.join(root, "exports", "Zorlit.def"), deftext)


def write(path, text, newline=None):
    try:
        with open(path, encoding="latin-1", newline=newline) as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(path, "w", encoding="latin-1", newline=newline) as f:
        f.write(text)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
