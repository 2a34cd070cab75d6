"""Reads the Declare statements of the VB module fragments in vb/."""
import glob
import os
import re

DECL = re.compile(
    r'^\s*(?:Public\s+|Private\s+)?Declare\s+(?:PtrSafe\s+)?(Function|Sub)\s+(\w+)\s+Lib\s+"Zorlit(?:64)?\.DLL"'
    r'(?:\s+Alias\s+"(\w+)")?\s*\((.*)\)\s*(?:As\s+(\w+))?\s*$', re.I)
ARG = re.compile(r'(?:Optional\s+)?(ByVal\s+|ByRef\s+)?(\w+)(\(\))?\s+As\s+(\w+)', re.I)
EIGHT_BYTES = {"double", "currency"}


PROCEDURE = re.compile(r"^\s*(?:Public\s+|Private\s+)?(?:Function|Sub)\s+\w+", re.I | re.M)


def all_fragments(root):
    return sorted(glob.glob(os.path.join(root, "vb", "*.bas")))


def is_helpers(path):
    """A fragment of VBA procedures (helpers such as ZorlitLoad): written once for all
    three hosts, with its own #If VBA7, and placed after every declaration."""
    with open(path, encoding="latin-1") as f:
        return bool(PROCEDURE.search(f.read()))


def fragments(root):
    """The declaration fragments: the Declares, Types and Enums of each family."""
    return [p for p in all_fragments(root) if not is_helpers(p)]


def helper_fragments(root):
    return [p for p in all_fragments(root) if is_helpers(p)]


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
                    # The module's own helpers declare Windows functions: those are no exports.
                    if re.match(r'^\s*(Public\s+|Private\s+)?Declare\b.*\bLib\s+"Zorlit', line, re.I):
                        raise ValueError(f"{path}: unreadable Declare: {line}")
                    continue
                kind, name, alias, args, result = m.groups()
                name = alias or name
                parts = [a for a in args.split(",") if a.strip()]
                yield name, kind, sum(arg_bytes(a) for a in parts), args, result, path
