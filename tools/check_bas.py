"""Checks the VB module against the library: every Declare names one of the 190
exports once, and every record Type lays out in VB exactly as the library's record
(sizes and field offsets of the reference).

usage: check_bas.py ROOT [--complete]   (--complete: all 190 must be declared)
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
from exports import NAMES  # noqa: E402
from vbdecl import declarations, fragments, logical_lines  # noqa: E402

# Record: (size, {field: offset}) as the library's records define them.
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
    "ListViewDef": (932, {}),
    "ListViewCell": (304, {}),
    "ListViewAction": (12, {"hGrid": 0, "Code": 4, "Value": 8}),
}

SIZES = {"byte": 1, "boolean": 2, "integer": 2, "long": 4, "single": 4, "double": 8, "currency": 8,
         "string": 4, "variant": 16, "object": 4, "date": 8}


def vb_layout(fields):
    """Offsets and size of a Type as VB lays it out when it passes it to a DLL:
    each member aligned to its own size up to 4 bytes, fixed strings and Byte
    arrays byte-aligned, the whole rounded to its largest alignment."""
    off, align_max, offsets = 0, 1, {}
    for name, typ, count, fixed in fields:
        t = typ.lower()
        if fixed is not None:
            size, align = fixed, 1
        else:
            size = SIZES[t]
            align = min(size, 4)
        off = (off + align - 1) // align * align
        offsets[name] = off
        off += size * count
        align_max = max(align_max, align)
    return offsets, off, align_max


def types(root):
    out = {}
    for path in fragments(root):
        with open(path, encoding="latin-1") as f:
            lines = logical_lines(f.read())
        cur = None
        for line in lines:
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
                    raise ValueError(f"{path}: cannot read field: {s}")
                name, upper, typ, fixed = f.groups()
                count = int(upper) + 1 if upper else 1
                out_fixed = int(fixed) if fixed else None
                cur[1].append((name, typ, count, out_fixed))
    return out


def main(root, complete):
    failures = []
    seen = {}
    for name, _k, nbytes, _a, _r, path in declarations(root):
        if name not in NAMES:
            failures.append(f"{path}: {name} is not an export")
        if name in seen:
            failures.append(f"{name} declared twice")
        seen[name] = nbytes
    if complete:
        for n in NAMES:
            if n not in seen:
                failures.append(f"no Declare for {n}")
    found = types(root)
    for rec, (size, want) in RECORDS.items():
        if rec not in found:
            if complete:
                failures.append(f"no Type {rec}")
            continue
        offsets, end, _ = vb_layout(found[rec])
        if end != size:
            failures.append(f"Type {rec}: {end} bytes in VB, the library's record has {size}")
        for field, off in want.items():
            if offsets.get(field) != off:
                failures.append(f"Type {rec}.{field}: offset {offsets.get(field)} in VB, {off} in the library")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(seen)} declarations, {len(found)} types checked")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main(sys.argv[1], "--complete" in sys.argv)
