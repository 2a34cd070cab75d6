"""Writes the export tables, the C++ signature table and Zorlit.bas from the
Declare statements in vb/*.bas (the VB6 declarations) and tools/pointers.py.

usage: gen_exports.py ROOT OUT [win32|win64]

- Zorlit.def: all 190 names at their fixed ordinals, each bound to its stdcall
  symbol NAME@bytes, so a 32-bit definition whose arguments differ in size from
  the declaration fails to link. Names without a Declare yet stay as comments, so
  a built export can never take another one's ordinal.
- Zorlit64.def: the same names at the same ordinals; x64 has one calling
  convention and no decoration.
- signatures.inc: the C++ declaration of every export, slot by slot from the VB
  declaration; vb.hpp includes it, so a definition that differs conflicts with it
  at compile time, in both builds.
- Zorlit.bas: one module for three hosts. #If VBA7: PtrSafe declarations with
  LongPtr where a value is pointer-sized, against Zorlit64.DLL under Win64 (with
  the 64-bit record layouts) and Zorlit.DLL otherwise; #Else: the VB6 module as
  the fragments hold it.
"""
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import pointers  # noqa: E402
from exports import NAMES, ordinal  # noqa: E402
from vbdecl import declarations, fragments, split_args, split_procedures, system_lib  # noqa: E402

# ---- the module ---------------------------------------------------------------

VARIANT_LIB = {"vb6": "Zorlit.DLL", "vba7": "Zorlit.DLL", "win64": "Zorlit64.DLL"}
FIELD = re.compile(r"^(\s*)(\w+)(?:\((\d+)\))?\s+As\s+(\w+)(?:\s*\*\s*(\d+))?\s*(?:'.*)?$", re.I)
SIZES = {"byte": 1, "boolean": 2, "integer": 2, "long": 4, "single": 4, "double": 8, "currency": 8,
         "string": 4, "variant": 16, "object": 4, "date": 8, "longptr": 4}


def field_size(typ, fixed, pointer_bytes):
    """(size, alignment) of one member; fixed strings and Bytes are byte-aligned."""
    if fixed is not None:
        return fixed, 1
    t = typ.lower()
    size = pointer_bytes if t in ("longptr", "string", "object") else SIZES[t]
    if t == "variant" and pointer_bytes == 8:
        size = 24
    return size, min(size, pointer_bytes)


def padding(name_taken, gap, indent):
    """Explicit padding members filling `gap` bytes."""
    k = 1
    while f"Padding{k}" in name_taken:
        k += 1
    name = f"Padding{k}"
    name_taken.add(name)
    if gap == 4:
        return f"{indent}{name} As Long"
    return f"{indent}{name}({gap - 1}) As Byte"


def transform_type(lines, variant):
    """A Type block (its raw lines) for a VBA 7 variant: pointer-sized fields as
    LongPtr, and for Win64 every member on a multiple of its own size by padding."""
    head = lines[0]
    name = re.match(r"\s*(?:Public\s+|Private\s+)?Type\s+(\w+)", head, re.I).group(1)
    wide = pointers.RECORDS.get(name, {})
    out = [head]
    off, align_max = 0, 1
    taken = set()
    for line in lines[1:-1]:
        m = FIELD.match(line)
        if m:
            taken.add(m.group(2))
    for line in lines[1:-1]:
        m = FIELD.match(line)
        if not m:
            out.append(line)
            continue
        indent, fname, upper, typ, fixed = m.groups()
        if fname in wide:
            if typ.lower() != "long":
                raise ValueError(f"Type {name}.{fname}: a pointer-sized field must be Long in VB6")
            line = re.sub(r"\bAs\s+Long\b", "As LongPtr", line, count=1)
            typ = "LongPtr"
        if variant == "win64":
            size, align = field_size(typ, int(fixed) if fixed else None, 8)
            gap = (-off) % align
            if gap:
                out.append(padding(taken, gap, indent))
                off += gap
            off += size * (int(upper) + 1 if upper else 1)
            align_max = max(align_max, align)
        out.append(line)
    # A record with pointer-sized members ends on a multiple of 8 as well.
    if variant == "win64" and align_max == 8:
        gap = (-off) % align_max
        if gap:
            indent = FIELD.match(next(l for l in lines[1:-1] if FIELD.match(l))).group(1)
            out.append(padding(taken, gap, indent))
    unknown = set(wide) - taken
    if unknown:
        raise ValueError(f"Type {name}: no field {sorted(unknown)}")
    out.append(lines[-1])
    return out


def transform_declare(text, variant):
    """A Declare statement (its raw lines joined) for a VBA 7 variant."""
    m = re.match(r'(\s*(?:Public\s+|Private\s+)?Declare\s+)(Function|Sub)\s+(\w+)', text, re.I)
    name = m.group(3)
    wide = pointers.EXPORTS.get(name, {})
    out = m.group(1) + "PtrSafe " + text[len(m.group(1)):]
    out = out.replace('Lib "Zorlit.DLL"', f'Lib "{VARIANT_LIB[variant]}"', 1)
    open_at = out.index("(", out.index("Lib"))
    close_at = out.rindex(")")
    args, tail = out[open_at:close_at], out[close_at:]
    for arg in wide:
        if arg == "result":
            continue
        args, n = re.subn(rf"(\b{arg}\s+As\s+)Long\b", r"\1LongPtr", args, count=1)
        if n != 1:
            raise ValueError(f"{name}: no Long argument {arg}")
    if "result" in wide:
        tail, n = re.subn(r"^\)(\s*)As\s+Long\b", r")\1As LongPtr", tail)
        if n != 1:
            raise ValueError(f"{name}: the result is not Long")
    return out[:open_at] + args + tail


def statements(body):
    """Raw lines grouped into statements: continuations joined, Type blocks whole."""
    lines = body.split("\n")
    i = 0
    while i < len(lines):
        group = [lines[i]]
        while group[-1].rstrip().endswith(" _") and i + 1 < len(lines):
            i += 1
            group.append(lines[i])
        code = group[0].split("'", 1)[0].strip()
        if re.match(r"(?:Public\s+|Private\s+)?Type\s+\w+$", code, re.I):
            while not re.match(r"\s*End\s+Type\b", lines[i], re.I):
                i += 1
                group.append(lines[i])
            yield "type", group
        elif re.match(r"(?:Public\s+|Private\s+)?Declare\b", code, re.I):
            # A Windows function the module's own VBA calls keeps its fragment's
            # own #If VBA7 form.
            yield ("other" if system_lib(" ".join(l.rstrip(" _") for l in group)) else "declare"), group
        else:
            yield "other", group
        i += 1


def variant_body(body, variant):
    if variant == "vb6":
        return body
    out = []
    for kind, group in statements(body):
        if kind == "type":
            out.extend(transform_type(group, variant))
        elif kind == "declare":
            out.extend(transform_declare("\n".join(group), variant).split("\n"))
        else:
            out.extend(group)
    return "\n".join(out)


def module(root):
    parts_of = [split_procedures(open(p, encoding="latin-1").read().replace("\r\n", "\n").rstrip("\n") + "\n")
                for p in fragments(root)]
    text = "\n".join(d for d, _ in parts_of)
    procedures = "\n".join(p for _, p in parts_of if p).rstrip("\n")
    m = re.search(r"^Option Explicit\n", text, re.M)
    prologue, body = text[:m.end()], text[m.end():].rstrip("\n")
    parts = [prologue.rstrip("\n"),
             "#If VBA7 Then",
             "#If Win64 Then",
             "' ==== 64-bit VBA (Office 2010 and later, 64-bit): Zorlit64.DLL ====",
             variant_body(body, "win64"),
             "#Else",
             "' ==== 32-bit VBA 7 (Office 2010 and later, 32-bit): Zorlit.DLL ====",
             variant_body(body, "vba7"),
             "#End If",
             "#Else",
             "' ==== Visual Basic 6 and VBA 6: Zorlit.DLL ====",
             body,
             "#End If"]
    if procedures:
        parts += ["' ==== The module's own procedures, for every host ====", procedures]
    return "\r\n".join("\n".join(parts).split("\n")) + "\r\n"


# ---- the C++ signature table ---------------------------------------------------

# The two "String ByVal handle" arguments arrive as the BSTR itself.
HANDLE_STRINGS = {("ZLDELETEINARRAYSTR", "value"), ("ZLSHELL", "command")}
BYVAL_CPP = {"byte": "vb::Byte", "integer": "vb::Integer", "long": "vb::Long", "longptr": "vb::LongPtr",
             "single": "vb::SingleArg", "double": "vb::DoubleArg", "currency": "vb::Currency",
             "string": "const char*"}
BYREF_CPP = {"byte": "vb::Byte*", "integer": "vb::Integer*", "long": "vb::Long*", "longptr": "vb::LongPtr*",
             "single": "float*", "double": "double*", "currency": "vb::Currency*", "string": "BSTR*",
             "variant": "VARIANT*"}
RESULT_CPP = {"byte": "vb::ByteResult", "integer": "vb::IntegerResult", "long": "vb::Long",
              "longptr": "vb::LongPtr", "single": "float", "double": "double", "currency": "vb::Currency",
              "string": "BSTR"}


def cpp_arg(export, byval, name, is_array, typ):
    if is_array:
        return "SAFEARRAY**"
    if name in pointers.EXPORTS.get(export, {}):
        typ = "LongPtr"
    t = typ.lower()
    if byval:
        if (export, name) in HANDLE_STRINGS:
            return "BSTR"
        return BYVAL_CPP[t]
    if typ in pointers.RECORD_CPP:
        return pointers.RECORD_CPP[typ] + "*"
    return BYREF_CPP[t]


def signatures(decls):
    out = ["// Generated by tools/gen_exports.py from the module's Declare statements: the",
           "// C++ signature of every export. A definition that differs in any slot",
           "// conflicts with its declaration here and does not compile.", "#pragma once", ""]
    spaces = {}
    for cpp in pointers.RECORD_CPP.values():
        ns, _, cls = cpp.rpartition("::")
        spaces.setdefault(ns, []).append(cls)
    for ns, classes in sorted(spaces.items()):
        out.append(f"namespace {ns} {{ " + " ".join(f"struct {c};" for c in sorted(classes)) + " }")
    out.append("")
    for name, kind, _n, args, result in decls:
        if kind.lower() == "sub":
            res = "void"
        else:
            res = RESULT_CPP[("longptr" if "result" in pointers.EXPORTS.get(name, {}) else result).lower()]
        slots = ", ".join(cpp_arg(name, *a) for a in split_args(args))
        out.append(f"ZL_EXPORT {res} __stdcall {name}({slots});")
    return "\n".join(out) + "\n"


# ---- main ------------------------------------------------------------------------


def main(root, out):
    built, decls = {}, []
    for name, kind, nbytes, args, result, path in declarations(root):
        if name not in NAMES:
            sys.exit(f"{path}: {name} is not one of the library's exports")
        if name in built:
            sys.exit(f"{path}: {name} declared twice")
        built[name] = nbytes
        decls.append((name, kind, nbytes, args, result))
    for name in pointers.EXPORTS:
        if name not in built:
            sys.exit(f"tools/pointers.py: {name} has no Declare")
    def32 = ['LIBRARY "Zorlit.DLL"', "EXPORTS"]
    def64 = ['LIBRARY "Zorlit64.DLL"', "EXPORTS"]
    for name in NAMES:
        if name in built:
            def32.append(f"    {name} = {name}@{built[name]} @{ordinal(name)}")
            def64.append(f"    {name} @{ordinal(name)}")
        else:
            def32.append(f"    ; {name} @{ordinal(name)} (not built yet)")
            def64.append(f"    ; {name} @{ordinal(name)} (not built yet)")
    try:
        bastext = module(root)
    except ValueError as e:
        sys.exit(f"vb/*.bas: {e}")
    for fname, text in (("Zorlit.def", "\n".join(def32) + "\n"), ("Zorlit64.def", "\n".join(def64) + "\n")):
        write(os.path.join(out, fname), text)
        # The committed copies follow the module, so the source tree shows the tables too.
        write(os.path.join(root, "exports", fname), text)
    write(os.path.join(out, "signatures.inc"), signatures(decls))
    write(os.path.join(out, "Zorlit.bas"), bastext, newline="")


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
