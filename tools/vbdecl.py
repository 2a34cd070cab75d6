"""Reads the Declare statements of the VB module fragments in vb/."""
import glob
import os
import re

DECL = re.compile(
    r'^\s*(?:Public\s+|Private\s+)?Declare\s+(?:PtrSafe\s+)?(Function|Sub)\s+(\w+)\s+Lib\s+"Zorlit(?:64)?\.DLL"'
    r'(?:\s+Alias\s+"(\w+)")?\s*\((.*)\)\s*(?:As\s+(\w+))?\s*$', re.I)
ARG = re.compile(r'(?:Optional\s+)?(ByVal\s+|ByRef\s+)?(\w+)(\(\))?\s+As\s+(\w+)', re.I)
EIGHT_BYTES = {"double", "currency"}

# The module's own helpers may declare these Windows DLLs' functions; such a
# Declare is VBA code of the module, never an export of the library.
SYSTEM_LIBS = {"kernel32", "user32"}
LIB = re.compile(r'^\s*(?:Public\s+|Private\s+)?Declare\s+(?:PtrSafe\s+)?(?:Function|Sub)\s+\w+\s+Lib\s+"([^"]+)"', re.I)


def system_lib(line):
    """The Windows DLL a Declare binds when it is one of SYSTEM_LIBS, else None."""
    m = LIB.match(line)
    if not m:
        return None
    lib = m.group(1).lower()
    lib = lib[:-4] if lib.endswith(".dll") else lib
    return lib if lib in SYSTEM_LIBS else None


def fragments(root):
    return sorted(glob.glob(os.path.join(root, "vb", "*.bas")))


def logical_lines(text):
    """Joins VB line continuations (' _' at the end of a line)."""
    out, cur = [], ""
    for raw in text.splitlines():
        line = raw.rstrip()
        if line.endswith(" _"):
            cur += line[:-2] + " "
            continue
        out.append(cur + line)
        cur = ""
    if cur:
        out.append(cur)
    return out


def parse_arg(arg):
    """One declared argument as (byval, name, is_array, type)."""
    m = ARG.match(arg.strip())
    if not m:
        raise ValueError(f"cannot read argument: {arg!r}")
    byval = (m.group(1) or "").strip().lower() == "byval"
    return byval, m.group(2), bool(m.group(3)), m.group(4)


def split_args(args):
    return [parse_arg(a) for a in args.split(",") if a.strip()]


def arg_bytes(arg):
    """32-bit stack bytes of one declared argument: 8 for ByVal Double/Currency, else 4."""
    byval, _name, _array, typ = parse_arg(arg)
    if byval and typ.lower() in EIGHT_BYTES:
        return 8
    return 4


def declarations(root):
    """Yields (name, kind, stack bytes, argument text, result type, file)."""
    for path in fragments(root):
        with open(path, encoding="latin-1") as f:
            for line in logical_lines(f.read()):
                m = DECL.match(line)
                if not m:
                    if system_lib(line):
                        continue
                    if re.match(r'^\s*(Public\s+|Private\s+)?Declare\b', line, re.I):
                        raise ValueError(f"{path}: unreadable Declare: {line}")
                    continue
                kind, name, alias, args, result = m.groups()
                name = alias or name
                parts = [a for a in args.split(",") if a.strip()]
                yield name, kind, sum(arg_bytes(a) for a in parts), args, result, path


PROCEDURE = re.compile(r"^\s*(?:Public\s+|Private\s+|Friend\s+)?(?:Static\s+)?(?:Function|Sub|Property)\s+\w+", re.I)


def split_procedures(text):
    """A fragment's declarations and its procedures (from the first Function, Sub
    or Property, with the comment lines just above it). VB takes declarations
    only before the first procedure of a module, so the procedures of every
    fragment go once after all three variants."""
    lines = text.split("\n")
    for i, line in enumerate(lines):
        if PROCEDURE.match(line):
            start = i
            while start > 0 and lines[start - 1].lstrip().startswith("'"):
                start -= 1
            return "\n".join(lines[:start]).rstrip("\n") + "\n", "\n".join(lines[start:]).rstrip("\n") + "\n"
    return text, ""
