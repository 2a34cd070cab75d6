"""Fills the generated blocks of the reference pages in docs/*.md.

usage: refdocs.py ROOT [--check]

- Between `<!-- syntax:ZLNAME -->` and `<!-- /syntax -->`: the VB6 Declare of
  ZLNAME as vb/*.bas holds it, and the VBA 7 Declare that the module generator
  makes of it, so a page can never show another declaration than Zorlit.bas.
- Between `<!-- why:ZLNAME -->` and `<!-- /why -->`: the "Why it failed" table
  of ZLNAME from docs/lasterror.tsv (lines `ZLNAME<TAB>code<TAB>when`, code 0 is
  the success row). No file or no row gives a plain note instead.

- Between `<!-- index -->` and `<!-- /index -->`: all exports in alphabetical order,
  each linked to its section on its family's page.
- Between `<!-- enums -->` and `<!-- /enums -->`: every Public Enum of vb/*.bas with
  its members and values.

The pages are rewritten in place; with --check nothing is written and the pages
that are not up to date are listed (exit 1).
"""
import glob
import os
import re
import sys

sys.path.insert(0, os.path.dirname(__file__))
import gen_exports  # noqa: E402
from vbdecl import DECL, fragments  # noqa: E402

BLOCK = re.compile(r"^<!-- (syntax|why):(\w+) -->\n(.*?)^<!-- /\1 -->$", re.M | re.S)
WHOLE = re.compile(r"^<!-- (index|enums) -->\n(.*?)^<!-- /\1 -->$", re.M | re.S)

# Windows' names for the numbers that Err.LastDllError shows most often; a number not
# listed here is shown as it is.
ERROR_NAMES = {
    0: "ERROR_SUCCESS", 1: "ERROR_INVALID_FUNCTION", 2: "ERROR_FILE_NOT_FOUND",
    3: "ERROR_PATH_NOT_FOUND", 4: "ERROR_TOO_MANY_OPEN_FILES", 5: "ERROR_ACCESS_DENIED",
    6: "ERROR_INVALID_HANDLE", 8: "ERROR_NOT_ENOUGH_MEMORY", 13: "ERROR_INVALID_DATA",
    14: "ERROR_OUTOFMEMORY", 15: "ERROR_INVALID_DRIVE", 16: "ERROR_CURRENT_DIRECTORY",
    18: "ERROR_NO_MORE_FILES", 21: "ERROR_NOT_READY", 32: "ERROR_SHARING_VIOLATION",
    33: "ERROR_LOCK_VIOLATION", 38: "ERROR_HANDLE_EOF", 80: "ERROR_FILE_EXISTS",
    87: "ERROR_INVALID_PARAMETER", 112: "ERROR_DISK_FULL", 120: "ERROR_CALL_NOT_IMPLEMENTED",
    122: "ERROR_INSUFFICIENT_BUFFER", 123: "ERROR_INVALID_NAME", 145: "ERROR_DIR_NOT_EMPTY",
    161: "ERROR_BAD_PATHNAME", 183: "ERROR_ALREADY_EXISTS", 206: "ERROR_FILENAME_EXCED_RANGE",
    267: "ERROR_DIRECTORY", 1168: "ERROR_NOT_FOUND", 1223: "ERROR_CANCELLED",
    1400: "ERROR_INVALID_WINDOW_HANDLE", 1460: "ERROR_TIMEOUT",
    10038: "WSAENOTSOCK", 10048: "WSAEADDRINUSE", 10049: "WSAEADDRNOTAVAIL",
    10053: "WSAECONNABORTED", 10054: "WSAECONNRESET", 10060: "WSAETIMEDOUT",
    10061: "WSAECONNREFUSED", 11001: "WSAHOST_NOT_FOUND", 11004: "WSANO_DATA",
    12002: "ERROR_INTERNET_TIMEOUT", 12003: "ERROR_INTERNET_EXTENDED_ERROR",
    12007: "ERROR_INTERNET_NAME_NOT_RESOLVED", 12029: "ERROR_INTERNET_CANNOT_CONNECT",
    31: "ERROR_GEN_FAILURE", 995: "ERROR_OPERATION_ABORTED", 1004: "ERROR_INVALID_FLAGS",
    1167: "ERROR_DEVICE_NOT_CONNECTED", 1413: "ERROR_INVALID_INDEX", 1812: "ERROR_RESOURCE_DATA_NOT_FOUND",
    1813: "ERROR_RESOURCE_TYPE_NOT_FOUND", 10022: "WSAEINVAL", 10050: "WSAENETDOWN", 10051: "WSAENETUNREACH",
    10065: "WSAEHOSTUNREACH", 10093: "WSANOTINITIALISED", 11002: "WSATRY_AGAIN",
    12030: "ERROR_INTERNET_CONNECTION_ABORTED", 12031: "ERROR_INTERNET_CONNECTION_RESET",
    0x80090304: "SEC_E_INTERNAL_ERROR", 0x80090317: "SEC_E_CONTEXT_EXPIRED", 0x80090326: "SEC_E_ILLEGAL_MESSAGE",
    0x80090331: "SEC_E_ALGORITHM_MISMATCH", 0x800B010A: "CERT_E_CHAINING",
    0x80090308: "SEC_E_INVALID_TOKEN", 0x80090322: "SEC_E_WRONG_PRINCIPAL",
    0x80090325: "SEC_E_UNTRUSTED_ROOT", 0x80090327: "SEC_E_CERT_UNKNOWN",
    0x80090328: "SEC_E_CERT_EXPIRED", 0x800B0101: "CERT_E_EXPIRED",
    0x800B0109: "CERT_E_UNTRUSTEDROOT", 0x800B010F: "CERT_E_CN_NO_MATCH",
}


def declares_of(path):
    """[(ZLNAME, VB6 Declare text)] of one fragment: the library's own Declares only
    (those of Windows' DLLs, which the module's helpers use, are not exports)."""
    out = []
    body = open(path, encoding="latin-1").read().replace("\r\n", "\n")
    for kind, group in gen_exports.statements(body):
        if kind != "declare":
            continue
        joined = " ".join(l.rstrip()[:-2] if l.rstrip().endswith(" _") else l for l in group)
        m = DECL.match(joined)
        if m:
            out.append((m.group(3) or m.group(2), "\n".join(group).strip()))
    return out


def declares(root):
    """{ZLNAME: VB6 Declare text}"""
    return {name: text for path in fragments(root) for name, text in declares_of(path)}


def syntax_block(name, decl):
    if decl is None:
        return "No declaration of this name in Zorlit.bas.\n"
    vba7 = gen_exports.transform_declare(decl, "vba7")
    win64 = gen_exports.transform_declare(decl, "win64")
    return ("VB6 and VBA 6:\n\n```vb\n" + decl + "\n```\n\n"
            "VBA 7 (Office 2010 and later):\n\n```vba\n#If Win64 Then ' 64-bit Office\n" + win64 +
            "\n#Else ' 32-bit Office\n" + vba7 + "\n#End If\n```\n")


def read_causes(root):
    """{ZLNAME: [(code text, when)]} from docs/lasterror.tsv, or None without the file."""
    path = os.path.join(root, "docs", "lasterror.tsv")
    if not os.path.exists(path):
        return None
    out = {}
    for line in open(path, encoding="utf-8"):
        line = line.rstrip("\r\n")
        if not line.strip() or line.startswith("#"):
            continue
        cells = line.split("\t")
        if len(cells) < 3:
            continue  # a malformed line renders nothing rather than stopping the build
        out.setdefault(cells[0].strip(), []).append((cells[1].strip(), "\t".join(cells[2:]).strip()))
    return out


def code_cells(code):
    """(number as Err.LastDllError shows it, Windows' name or "")."""
    text = code.strip()
    if text.upper().startswith("&H"):  # VB's own notation of a hexadecimal number
        text = "0x" + text[2:].rstrip("&")
    try:
        n = int(text, 0)
    except ValueError:
        return code, ""
    u = n & 0xFFFFFFFF
    signed = u - (1 << 32) if u & 0x80000000 else u
    shown = f"{signed} (&H{u:X})" if u & 0x80000000 else str(signed)
    return shown, ERROR_NAMES.get(u, "")


def why_block(name, causes):
    rows = None if causes is None else causes.get(name)
    if not rows:
        return "The causes this function reports are not listed yet.\n"
    # The success row first, then the causes in the order the file gives them.
    rows = sorted(rows, key=lambda r: 0 if code_cells(r[0])[0] == "0" else 1)
    out = ["| `Err.LastDllError` | Name | When |", "|---|---|---|"]
    for code, when in rows:
        shown, label = code_cells(code)
        out.append(f"| {shown} | {'`' + label + '`' if label else ''} | {when.replace('|', '&#124;')} |")
    return "\n".join(out) + "\n"


def family_page(fragment):
    """vb/30-text.bas -> text.md"""
    return re.sub(r"^\d+-", "", os.path.basename(fragment))[:-4] + ".md"


def page_titles(root):
    out = {}
    for path in glob.glob(os.path.join(root, "docs", "*.md")):
        m = re.search(r"^# (.+)$", open(path, encoding="utf-8").read(), re.M)
        # The short title: "Frame: version, bits and bytes, ..." is "Frame".
        out[os.path.basename(path)] = m.group(1).split(":")[0].strip() if m else os.path.basename(path)
    return out


def index_block(root):
    where = {}
    for path in fragments(root):
        for name, _text in declares_of(path):
            where[name] = family_page(path)
    titles = page_titles(root)
    out = ["| Function | Page |", "|---|---|"]
    for name in sorted(where):
        page = where[name]
        out.append(f"| [{name}]({page}#{name.lower()}) | [{titles.get(page, page)}]({page}) |")
    return "\n".join(out) + "\n"


def enums(root):
    """[(fragment, Enum name, comment, [(member, value text, comment)])] in module order."""
    out = []
    for path in fragments(root):
        lines = open(path, encoding="latin-1").read().replace("\r\n", "\n").split("\n")
        for i, line in enumerate(lines):
            m = re.match(r"\s*Public\s+Enum\s+(\w+)", line, re.I)
            if not m:
                continue
            k = i
            while k > 0 and lines[k - 1].lstrip().startswith("'"):
                k -= 1
            comment = " ".join(l.strip()[1:].strip() for l in lines[k:i])
            members, j = [], i + 1
            while not re.match(r"\s*End\s+Enum", lines[j], re.I):
                code, _, note = lines[j].partition("'")
                if code.strip():
                    n, _, v = code.partition("=")
                    members.append((n.strip(), v.strip(), note.strip()))
                j += 1
            out.append((path, m.group(1), comment, members))
    return out


def enums_block(root):
    titles = page_titles(root)
    out = []
    for path, name, comment, members in enums(root):
        page = family_page(path)
        out += [f"## {name}", "", f"{comment} ([{titles.get(page, page)}]({page}))", "",
                "| Member | Value |", "|---|---|"]
        for member, value, note in members:
            shown = value
            if value.upper().startswith("&H"):
                n = int(value[2:].rstrip("&"), 16)
                signed = n - (1 << 32) if n & 0x80000000 else n
                shown = f"{value} ({signed})"
            out.append(f"| `{member}` | {shown}{' ' + note if note else ''} |")
        out.append("")
    return "\n".join(out)


def render(text, decls, causes, root):
    def fill(m):
        kind, name = m.group(1), m.group(2)
        inner = syntax_block(name, decls.get(name)) if kind == "syntax" else why_block(name, causes)
        return f"<!-- {kind}:{name} -->\n\n{inner}\n<!-- /{kind} -->"

    def fill_whole(m):
        inner = index_block(root) if m.group(1) == "index" else enums_block(root)
        return f"<!-- {m.group(1)} -->\n\n{inner}\n<!-- /{m.group(1)} -->"
    return WHOLE.sub(fill_whole, BLOCK.sub(fill, text))


def pages(root):
    return sorted(glob.glob(os.path.join(root, "docs", "*.md")))


def main(argv):
    root = argv[1]
    check = "--check" in argv
    decls, causes = declares(root), read_causes(root)
    stale = []
    for path in pages(root):
        text = open(path, encoding="utf-8").read()
        new = render(text, decls, causes, root)
        if new == text:
            continue
        stale.append(os.path.relpath(path, root))
        if not check:
            with open(path, "w", encoding="utf-8") as f:
                f.write(new)
    if check:
        for p in stale:
            print(f"FAIL: {p}: generated blocks are not up to date (run tools/refdocs.py)")
        return 1 if stale else 0
    for p in stale:
        print(f"updated {p}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
