"""Checks the VB module against the library, once per host it serves.

The module holds three variants behind #If VBA7 / #If Win64: 64-bit VBA against
Zorlit64.DLL, 32-bit VBA 7 and VB6 against Zorlit.DLL. For each variant: every
Declare names one of the 190 exports once (all of them with --complete), through
the variant's Lib and with PtrSafe exactly in VBA 7, and every record Type lays out
by the variant's rule exactly as the matching DLL's record (sizes and offsets of
the reference, and of the 64-bit records). Besides: the VB6 variant is the module
fragments in vb/ unchanged, both VBA 7 variants give the same slots LongPtr, and
the table of pointer-sized values in docs/64-bit.md lists exactly those slots,
and every Public Enum of the module is one of the library's code tables in src/
(a C++ `enum zlName` in a header, the same members with the same values).

usage: check_bas.py ROOT MODULE [--complete]
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from exports import NAMES  # noqa: E402
from vbdecl import DECL, fragments, logical_lines, split_args, split_procedures, system_lib  # noqa: E402

# Record: (size, {field: offset}) as Zorlit.DLL's records define them.
RECORDS = {
    "RgbParts": (12, {"Red": 0, "Green": 4, "Blue": 8}),
    "MemoryBlock": (12, {"Size": 0, "Handle": 4, "Pointer": 8}),
    "MessageInfo": (16, {"Window": 0, "Message": 4, "WParam": 8, "LParam": 12}),
    "ProgressDef": (36, {"hParent": 0, "Style": 20, "Mode": 24, "ForeColor": 28, "BackColor": 32}),
    "FontChoice": (280, {"FaceName": 0, "Size": 256, "Bold": 260, "Italic": 264, "Underline": 268,
                         "StrikeOut": 272, "Color": 276}),
    "CpuInfo": (145, {"Vendor": 0, "SpeedMHz": 12, "Features": 16, "HasMMX": 20, "FeatureBit31": 24,
                      "HasFPU": 28, "HasSerial": 32, "CpuType": 36, "Model": 40, "ExtSignature": 44,
                      "Family": 48, "ExtFamily": 52, "Stepping": 56, "CpuidOK": 60, "BrandIndex": 64,
                      "Serial": 68, "ModelName": 97}),
    "CpuRegisters": (32, {"EAX": 0, "EBX": 4, "ECX": 8, "EDX": 12}),
    "ListViewDef": (932, {"hGrid": 0, "hParent": 4, "Cols": 40, "ColWidths": 44, "ColLines": 300,
                          "FontName": 556, "FontSize": 616, "Border": 644, "Caption": 648, "Rows": 904,
                          "RsSlot": 916, "ArrRef": 920, "ArrLastCol": 924, "ArrLastRow": 928}),
    "ListViewCell": (304, {"hGrid": 0, "CtlId": 4, "Align": 16, "ForeColor": 20, "Y": 32, "X": 36,
                           "Height": 44, "Text": 48}),
    "ListViewAction": (12, {"hGrid": 0, "Code": 4, "Value": 8}),
}

# The same records in Zorlit64.DLL (the C++ structs assert the same numbers).
RECORDS64 = {
    "RgbParts": RECORDS["RgbParts"],
    "MemoryBlock": (24, {"Size": 0, "Handle": 8, "Pointer": 16}),
    "MessageInfo": (32, {"Window": 0, "Message": 8, "WParam": 16, "LParam": 24}),
    "ProgressDef": (40, {"hParent": 0, "Left": 8, "Style": 24, "Mode": 28, "ForeColor": 32, "BackColor": 36}),
    "FontChoice": RECORDS["FontChoice"],
    "CpuInfo": RECORDS["CpuInfo"],
    "CpuRegisters": RECORDS["CpuRegisters"],
    "ListViewDef": (944, {"hGrid": 0, "hParent": 8, "AsChild": 16, "Cols": 48, "ColWidths": 52,
                          "ColLines": 308, "FontName": 564, "FontSize": 624, "Border": 652, "Caption": 656,
                          "Rows": 912, "RsSlot": 924, "ArrRef": 928, "ArrLastCol": 936, "ArrLastRow": 940}),
    "ListViewCell": (312, {"hGrid": 0, "CtlId": 8, "Row": 16, "Align": 20, "ForeColor": 24, "Y": 36, "X": 40,
                           "Height": 48, "Text": 52}),
    "ListViewAction": (24, {"hGrid": 0, "Code": 8, "Value": 16}),
}

SIZES = {"byte": 1, "boolean": 2, "integer": 2, "long": 4, "single": 4, "double": 8, "currency": 8,
         "string": 4, "variant": 16, "object": 4, "date": 8, "longptr": 4}

# name, Lib, PtrSafe, pointer bytes, records
VARIANTS = {
    "win64": ("Zorlit64.DLL", True, 8, RECORDS64),
    "vba7": ("Zorlit.DLL", True, 4, RECORDS),
    "vb6": ("Zorlit.DLL", False, 4, RECORDS),
}


def vb_layout(fields, pointer_bytes):
    """Offsets and size of a Type as VB lays it out when it passes it to a DLL:
    each member aligned to its own size up to the pointer size (4 bytes in 32-bit
    hosts, 8 in 64-bit VBA), fixed strings and Byte arrays byte-aligned. Also the
    members that alignment alone moved (no explicit padding before them)."""
    off, offsets, moved = 0, {}, []
    for name, typ, count, fixed in fields:
        t = typ.lower()
        if fixed is not None:
            size, align = fixed, 1
        else:
            size = pointer_bytes if t in ("longptr", "string", "object") else SIZES[t]
            if t == "variant" and pointer_bytes == 8:
                size = 24
            align = min(size, pointer_bytes)
        aligned = (off + align - 1) // align * align
        if aligned != off:
            moved.append(name)
        off = aligned
        offsets[name] = off
        off += size * count
    return offsets, off, moved


def variants(text):
    """The module's lines per host, by its #If VBA7 / #If Win64 directives."""
    consts = {"win64": {"VBA7": True, "WIN64": True}, "vba7": {"VBA7": True, "WIN64": False},
              "vb6": {"VBA7": False, "WIN64": False}}
    out = {}
    for host, c in consts.items():
        lines, stack = [], []  # stack of (this branch taken, some branch taken)
        for raw in text.splitlines():
            s = raw.strip()
            m = re.match(r"#If\s+(\w+)\s+Then$", s, re.I)
            if m:
                on = c.get(m.group(1).upper(), False)
                stack.append((on, on))
                continue
            if re.match(r"#Else$", s, re.I):
                _on, done = stack.pop()
                stack.append((not done, True))
                continue
            if re.match(r"#End\s+If$", s, re.I):
                stack.pop()
                continue
            if s.startswith("#"):
                raise ValueError(f"unknown directive: {s}")
            if all(on for on, _ in stack):
                lines.append(raw)
        if stack:
            raise ValueError("an #If without #End If")
        out[host] = "\n".join(lines)
    return out


def read_types(text):
    out = {}
    cur = None
    for line in logical_lines(text):
        s = line.split("'", 1)[0].strip()
        m = re.match(r"(?:Public\s+|Private\s+)?Type\s+(\w+)$", s, re.I)
        if m:
            cur = (m.group(1), [])
            continue
        if cur and re.match(r"End\s+Type$", s, re.I):
            out[cur[0]] = cur[1]
            cur = None
            continue
        if cur and s:
            f = re.match(r"(\w+)(?:\((\d+)\))?\s+As\s+(\w+)(?:\s*\*\s*(\d+))?$", s, re.I)
            if not f:
                raise ValueError(f"cannot read field: {s}")
            name, upper, typ, fixed = f.groups()
            cur[1].append((name, typ, int(upper) + 1 if upper else 1, int(fixed) if fixed else None))
    return out


def read_declares(text):
    """{name: (ptrsafe, lib, [(byval, arg, array, type)], result type)}"""
    out, dupes = {}, []
    for line in logical_lines(text):
        if not re.match(r"^\s*(Public\s+|Private\s+)?Declare\b", line, re.I):
            continue
        if system_lib(line):
            continue  # the module's own use of Windows, checked by system_declares
        m = DECL.match(line)
        if not m:
            raise ValueError(f"unreadable Declare: {line}")
        _kind, name, alias, args, result = m.groups()
        name = alias or name
        if name in out:
            dupes.append(name)
        lib = re.search(r'Lib\s+"([^"]+)"', line).group(1)
        out[name] = (bool(re.search(r"\bDeclare\s+PtrSafe\b", line, re.I)), lib, split_args(args), result or "")
    return out, dupes


def system_declares(host, text, failures):
    """The Windows functions the module's own VBA declares: Private (a program's
    own Declare of the same function must not clash), PtrSafe exactly in VBA 7."""
    ptrsafe = VARIANTS[host][1]
    for line in logical_lines(text):
        if not system_lib(line):
            continue
        name = re.search(r"\b(?:Function|Sub)\s+(\w+)", line, re.I).group(1)
        if not re.match(r"^\s*Private\s+Declare\b", line, re.I):
            failures.append(f"{host}: {name} (a Windows function) is not Private")
        if bool(re.search(r"\bDeclare\s+PtrSafe\b", line, re.I)) != ptrsafe:
            failures.append(f"{host}: {name} {'lacks' if ptrsafe else 'has'} PtrSafe")
        if host == "vb6" and re.search(r"\bLongPtr\b", line, re.I):
            failures.append(f"vb6: {name} uses LongPtr")


def pointer_slots(declares, types):
    """The (export or Type, argument / "result" / field) slots typed LongPtr."""
    slots = set()
    for name, (_p, _l, args, result) in declares.items():
        for _byval, arg, _arr, typ in args:
            if typ.lower() == "longptr":
                slots.add((name, arg))
        if result.lower() == "longptr":
            slots.add((name, "result"))
    for name, fields in types.items():
        for fname, typ, _c, _f in fields:
            if typ.lower() == "longptr":
                slots.add((name, fname))
    return slots


def doc_slots(path):
    """The rows of the table of pointer-sized values in docs/64-bit.md."""
    rows = set()
    for line in open(path, encoding="utf-8"):
        cells = [c.replace("`", "").strip() for c in line.strip().strip("|").split("|")]
        if len(cells) >= 4 and cells[2] == "Long" and cells[3] == "LongPtr":
            rows.add((cells[0], cells[1].split()[0]))  # "address (ByRef)" names the argument
    return rows


def vb_number(text):
    """A VB Long literal (decimal, &H hex) as its 32-bit pattern."""
    t = text.strip()
    m = re.match(r"^(-)?&H([0-9A-F]+)&?$", t, re.I)
    n = int(m.group(2), 16) * (-1 if m.group(1) else 1) if m else int(t)
    return n & 0xFFFFFFFF


def cpp_number(text):
    """A C++ enumerator value as written in the code tables, as its 32-bit pattern."""
    t = re.sub(r"^static_cast<[\w:]+>\((.*)\)$", r"\1", text.strip())
    t = re.sub(r"(?<=[0-9A-Fa-f])[uUlL]+$", "", t)
    return int(t, 0) & 0xFFFFFFFF


def read_enums(text):
    """{name: [(member, value)]} of the module's Enums, and the faults found reading them."""
    out, faults, cur = {}, [], None
    for line in logical_lines(text):
        s = line.split("'", 1)[0].strip()
        m = re.match(r"(?:Public\s+|Private\s+)?Enum\s+(\w+)$", s, re.I)
        if m:
            cur = m.group(1)
            if cur in out:
                faults.append(f"Enum {cur} declared twice")
            out[cur] = []
            continue
        if cur and re.match(r"End\s+Enum$", s, re.I):
            cur = None
            continue
        if cur and s:
            f = re.match(r"(\w+)\s*=\s*(\S+)$", s)
            if not f:
                faults.append(f"Enum {cur}: cannot read member {s!r} (give every member its value)")
                continue
            try:
                out[cur].append((f.group(1), vb_number(f.group(2))))
            except ValueError:
                faults.append(f"Enum {cur}: cannot read the value of {s!r}")
    return out, faults


def code_tables(root):
    """{name: ([(member, value)], file)} of the C++ enums named zl... in src/."""
    out = {}
    for path in sorted(glob.glob(os.path.join(root, "src", "**", "*.hpp"), recursive=True)):
        text = re.sub(r"//[^\n]*", "", open(path, encoding="utf-8").read())
        for m in re.finditer(r"\benum\s+(zl\w+)\s*(?::\s*[\w:]+)?\s*\{(.*?)\}", text, re.S):
            members = []
            for item in m.group(2).split(","):
                if item.strip():
                    name, _, value = item.partition("=")
                    members.append((name.strip(), cpp_number(value)))
            out[m.group(1)] = (members, os.path.relpath(path, root))
    return out


def check_enums(root, host, text, failures):
    enums, faults = read_enums(text)
    failures += [f"{host}: {f}" for f in faults]
    tables = code_tables(root)
    names = {n.lower() for n in NAMES}
    seen = {}
    for enum, members in enums.items():
        if not enum.startswith("zl"):
            failures.append(f"{host}: Enum {enum} lacks the prefix zl")
        for member, _v in members:
            if not member.startswith("zl"):
                failures.append(f"{host}: {enum}.{member} lacks the prefix zl")
            # VB names are case-insensitive: a member may not take a function's or another member's name.
            if member.lower() in names:
                failures.append(f"{host}: {enum}.{member} is also the name of a function")
            if member.lower() in seen:
                failures.append(f"{host}: {enum}.{member} is also a member of {seen[member.lower()]}")
            seen[member.lower()] = enum
        if enum not in tables:
            failures.append(f"{host}: Enum {enum} has no code table enum {enum} in src/")
            continue
        want, where = tables[enum]
        if sorted(members) != sorted(want):
            diff = sorted(set(members) ^ set(want))
            failures.append(f"{host}: Enum {enum} differs from {where}: {diff}")
    for enum, (_m, where) in tables.items():
        if enum not in enums:
            failures.append(f"{host}: the code table {enum} ({where}) has no Enum in the module")
    return enums


def check_variant(host, text, complete, failures):
    lib, ptrsafe, pointer_bytes, records = VARIANTS[host]
    declares, dupes = read_declares(text)
    system_declares(host, text, failures)
    for d in dupes:
        failures.append(f"{host}: {d} declared twice")
    for name, (safe, got_lib, _a, _r) in declares.items():
        if name not in NAMES:
            failures.append(f"{host}: {name} is not an export")
        if got_lib != lib:
            failures.append(f"{host}: {name} binds {got_lib}, not {lib}")
        if safe != ptrsafe:
            failures.append(f"{host}: {name} {'lacks' if ptrsafe else 'has'} PtrSafe")
        if host == "vb6" and any(t.lower() == "longptr" for _b, _n, _x, t in _a):
            failures.append(f"vb6: {name} uses LongPtr")
    if complete:
        for n in NAMES:
            if n not in declares:
                failures.append(f"{host}: no Declare for {n}")
    types = read_types(text)
    for rec, (size, want) in records.items():
        if rec not in types:
            if complete:
                failures.append(f"{host}: no Type {rec}")
            continue
        offsets, end, moved = vb_layout(types[rec], pointer_bytes)
        if end != size:
            failures.append(f"{host}: Type {rec}: {end} bytes in VB, the library's record has {size}")
        for field, off in want.items():
            if offsets.get(field) != off:
                failures.append(f"{host}: Type {rec}.{field}: offset {offsets.get(field)} in VB, {off} in the library")
        if host == "win64" and moved:
            failures.append(f"win64: Type {rec}: {moved} placed by alignment, not by explicit padding")
    return declares, types


def main(root, module, complete):
    failures = []
    text = open(module, encoding="latin-1", newline="").read()
    if "\r\n" not in text or re.search(r"(?<!\r)\n", text):
        failures.append("the module's lines do not all end in CR LF")
    text = text.replace("\r\n", "\n")
    try:
        hosts = variants(text)
    except ValueError as e:
        print("FAIL:", e)
        sys.exit(1)
    seen = {}
    for host in VARIANTS:
        seen[host] = check_variant(host, hosts[host], complete, failures)
        check_enums(root, host, hosts[host], failures)
    # The VB6 variant: the fragments exactly (what VB6 and VBA 6 programs had before).
    # Their procedures come once after all declarations, as VB requires; the
    # fragments' own #If VBA7 blocks read as VB6 reads them.
    split = [split_procedures(open(p, encoding="latin-1").read().replace("\r\n", "\n").rstrip("\n") + "\n")
             for p in fragments(root)]
    try:
        frags = variants("\n".join([d for d, _ in split] + [p for _, p in split if p]))["vb6"]
    except ValueError as e:
        print("FAIL: vb/*.bas:", e)
        sys.exit(1)
    vb6 = [l for l in hosts["vb6"].split("\n") if not l.startswith("' ====")]
    if [l for l in vb6 if l.strip()] != [l for l in frags.split("\n") if l.strip()]:
        failures.append("vb6: the declarations differ from the fragments in vb/")
    # Both VBA 7 variants: the same slots pointer-sized, and what the docs table says.
    wide64 = pointer_slots(*seen["win64"])
    wide32 = pointer_slots(*seen["vba7"])
    if wide64 != wide32:
        failures.append(f"vba7 and win64 differ in LongPtr slots: {sorted(wide64 ^ wide32)}")
    doc = os.path.join(root, "docs", "64-bit.md")
    listed = doc_slots(doc) if os.path.exists(doc) else set()
    for slot in sorted(wide64 - listed):
        failures.append(f"docs/64-bit.md does not list {slot[0]} {slot[1]}")
    for slot in sorted(listed - wide64):
        failures.append(f"docs/64-bit.md lists {slot[0]} {slot[1]}, which the module does not make LongPtr")
    for f in failures:
        print("FAIL:", f)
    counts = ", ".join(f"{h} {len(seen[h][0])} declarations / {len(seen[h][1])} types" for h in VARIANTS)
    print(f"{counts}; {len(wide64)} pointer-sized slots")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2], "--complete" in sys.argv)
