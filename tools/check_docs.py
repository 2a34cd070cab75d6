"""Checks the reference pages in docs/ against the module and the tests.

usage: check_docs.py ROOT [--strict]

A family page (the page of a vb/NN-family.bas fragment) counts as converted once
it holds a `<!-- syntax:` marker. On a converted page, every export its fragment
declares has exactly one `## ZLNAME` section (and no other page has one) with
the subsections Syntax, Parameters, Return value, Remarks, Example, See also in
that order; Syntax is the generated block only, Return value holds the "Why it
failed" markers, the Parameters table has its four columns, the Example is one
VBA block mirrored by a TEST(Example, ZLNAME) under tests/win32/, and See also
links somewhere; Wine is named only under "For maintainers". The generated blocks of every page are current, and every
relative link of docs/*.md and README.md resolves (file and anchor).

Pages not converted yet are listed; without --strict they do not fail the check,
nor do links into their function anchors.
"""
import glob
import os
import re
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
from exports import NAMES  # noqa: E402
from vbdecl import DECL, fragments, logical_lines  # noqa: E402

SUBSECTIONS = ["Syntax", "Parameters", "Return value", "Remarks", "Example", "See also"]
PARAM_HEADER = re.compile(r"^\|\s*Parameter\s*\|\s*In/out\s*\|\s*Valid values\s*\|\s*Unit\s*\|\s*$", re.M)
LINK = re.compile(r"(?<!!)\[[^\]]*\]\(([^)\s]+)(?:\s+\"[^\"]*\")?\)")
EXAMPLE_TEST = re.compile(r"\bTEST\s*\(\s*Example\s*,\s*(ZL\w+)\s*\)")


def family_page(fragment):
    """vb/30-text.bas -> text.md"""
    return re.sub(r"^\d+-", "", os.path.basename(fragment))[:-4] + ".md"


def exports_by_page(root):
    out = {}
    for path in fragments(root):
        with open(path, encoding="latin-1") as f:
            for line in logical_lines(f.read()):
                m = DECL.match(line)
                if m:
                    out.setdefault(family_page(path), []).append(m.group(3) or m.group(2))
    return {p: n for p, n in out.items() if n}


def strip_code(text):
    """The page with fenced code blocks blanked (their lines kept), so a '#' in code is no heading."""
    out, fence = [], None
    for line in text.split("\n"):
        m = re.match(r"^\s*(```+|~~~+)", line)
        if fence is None and m:
            fence = m.group(1)
            out.append("")
        elif fence is not None:
            if line.strip().startswith(fence):
                fence = None
            out.append("")
        else:
            out.append(line)
    return "\n".join(out)


def slug(heading):
    """The anchor the HTML reference (Python-Markdown's toc) and most viewers give a heading."""
    text = re.sub(r"[`*_]", "", heading)
    text = re.sub(r"\[([^\]]*)\]\([^)]*\)", r"\1", text)
    text = text.encode("ascii", "ignore").decode()
    text = re.sub(r"[^\w\s-]", "", text).strip().lower()
    return re.sub(r"[-\s]+", "-", text)


def headings(text):
    """[(level, text, line number)] outside code."""
    out = []
    for i, line in enumerate(strip_code(text).split("\n"), 1):
        m = re.match(r"^(#{1,6})\s+(.*?)\s*#*\s*$", line)
        if m:
            out.append((len(m.group(1)), m.group(2), i))
    return out


def anchors(text):
    seen, out = {}, set()
    for _lvl, h, _i in headings(text):
        s = slug(h)
        if s in seen:
            seen[s] += 1
            s = f"{s}_{seen[s]}"
        else:
            seen[s] = 0
        out.add(s)
    return out


def sections(text, level):
    """[(heading, body)] of the headings of one level (body up to the next of that level or higher)."""
    lines = text.split("\n")
    hs = [(lvl, h, i) for lvl, h, i in headings(text) if lvl <= level]
    out = []
    for k, (lvl, h, i) in enumerate(hs):
        if lvl != level:
            continue
        end = hs[k + 1][2] - 1 if k + 1 < len(hs) else len(lines)
        out.append((h, "\n".join(lines[i:end])))
    return out


def check_function(page, name, body, tests, failures):
    where = f"{page} ## {name}"
    subs = sections(body, 3)
    got = [h for h, _ in subs]
    if got != SUBSECTIONS:
        failures.append(f"{where}: subsections {got}, want {SUBSECTIONS}")
        return
    parts = dict(subs)
    syntax = parts["Syntax"].strip()
    if not (syntax.startswith(f"<!-- syntax:{name} -->") and syntax.endswith("<!-- /syntax -->")):
        failures.append(f"{where}: Syntax holds more than the <!-- syntax:{name} --> block")
    if f"<!-- why:{name} -->" not in parts["Return value"] or "<!-- /why -->" not in parts["Return value"]:
        failures.append(f"{where}: Return value lacks the <!-- why:{name} --> markers")
    elif not re.sub(r"<!-- why:.*?<!-- /why -->", "", parts["Return value"], flags=re.S).strip():
        failures.append(f"{where}: Return value says nothing besides the generated table")
    if not PARAM_HEADER.search(parts["Parameters"]) and parts["Parameters"].strip() != "None.":
        failures.append(f"{where}: Parameters is neither the table | Parameter | In/out | Valid values | Unit | nor 'None.'")
    blocks = re.findall(r"^```(\w*)", parts["Example"], re.M)
    if len(blocks) != 2 or blocks[0] != "vba":
        failures.append(f"{where}: Example is not one ```vba block")
    if not LINK.search(parts["See also"]):
        failures.append(f"{where}: See also links nothing")
    if name not in tests:
        failures.append(f"{where}: no TEST(Example, {name}) under tests/win32/")


def main(root, strict):
    failures, pending = [], []
    docs = os.path.join(root, "docs")
    texts = {os.path.basename(p): open(p, encoding="utf-8").read() for p in glob.glob(os.path.join(docs, "*.md"))}
    by_page = exports_by_page(root)

    tests = {}
    for path in glob.glob(os.path.join(root, "tests", "win32", "**", "*.cpp"), recursive=True):
        for name in EXAMPLE_TEST.findall(open(path, encoding="utf-8", errors="replace").read()):
            tests.setdefault(name, []).append(os.path.relpath(path, root))
    for name, where in sorted(tests.items()):
        if len(where) > 1:
            failures.append(f"TEST(Example, {name}) is defined {len(where)} times: {where}")
        if name not in NAMES:
            failures.append(f"TEST(Example, {name}) in {where[0]}: {name} is not an export")

    # Every ## ZLNAME section of every page, to find names documented twice or in the wrong place.
    found = {}
    for page, text in texts.items():
        for lvl, h, _i in headings(text):
            if lvl == 2 and h in NAMES:
                found.setdefault(h, []).append(page)
    for name, pages in sorted(found.items()):
        if len(pages) > 1:
            failures.append(f"## {name} appears {len(pages)} times: {pages}")

    converted = set()
    for page, names in sorted(by_page.items()):
        text = texts.get(page)
        if text is None or "<!-- syntax:" not in text:
            pending.append(page)
            continue
        converted.add(page)
        secs = sections(text, 2)
        heads = [h for h, _ in secs]
        if "For maintainers" in heads and heads[-1] != "For maintainers":
            failures.append(f"{page}: ## For maintainers is not the last section")
        # Wine is how the library is tested, not where it runs: notes about it belong
        # to the maintainers' section, which the HTML reference leaves out.
        public = text.split("\n## For maintainers", 1)[0]
        for i, line in enumerate(public.split("\n"), 1):
            if re.search(r"\bWine\b", line):
                failures.append(f"{page}:{i}: Wine is named outside ## For maintainers")
        bodies = dict(secs)
        for name in names:
            if name not in bodies:
                failures.append(f"{page}: no ## {name} section" +
                                (f" (it is in {found[name]})" if name in found else ""))
            else:
                check_function(page, name, bodies[name], tests, failures)
        for h in heads:
            if h in NAMES and h not in names:
                failures.append(f"{page}: ## {h} belongs to {next(p for p, n in by_page.items() if h in n)}")

    # The generated blocks: what tools/refdocs.py would write.
    r = subprocess.run([sys.executable, os.path.join(root, "tools", "refdocs.py"), root, "--check"],
                       capture_output=True, text=True)
    failures += [l[len("FAIL: "):] for l in r.stdout.splitlines() if l.startswith("FAIL: ")]
    if r.returncode not in (0, 1) or (r.returncode == 1 and "FAIL:" not in r.stdout):
        failures.append(f"tools/refdocs.py --check failed: {r.stderr.strip()}")
    for page, text in texts.items():
        for m in re.finditer(r"<!-- (syntax|why):(\w+) -->", text):
            if m.group(2) not in NAMES:
                failures.append(f"{page}: marker {m.group(0)} names no export")

    # Links.
    link_pages = [(p, t, docs) for p, t in texts.items()]
    readme = os.path.join(root, "README.md")
    if os.path.exists(readme):
        link_pages.append(("../README.md", open(readme, encoding="utf-8").read(), root))
    anchor_cache = {}
    for page, text, base in link_pages:
        for target in LINK.findall(strip_code(text)):
            if re.match(r"^[a-z][a-z0-9+.-]*:", target, re.I):
                continue  # http:, mailto: ...
            path, _, frag = target.partition("#")
            full = os.path.normpath(os.path.join(base, path)) if path else os.path.join(base, os.path.basename(page))
            if not os.path.exists(full):
                failures.append(f"{page}: link {target}: no file {os.path.relpath(full, root)}")
                continue
            if not frag or not full.endswith(".md"):
                continue
            if full not in anchor_cache:
                anchor_cache[full] = anchors(open(full, encoding="utf-8").read())
            if frag not in anchor_cache[full]:
                target_page = os.path.basename(full)
                if not strict and target_page in pending and frag.upper() in NAMES:
                    continue  # the function section comes when its page is converted
                failures.append(f"{page}: link {target}: no anchor #{frag} in {target_page}")

    if pending:
        line = "not converted yet: " + ", ".join(pending)
        if strict:
            failures.append(line)
        else:
            print(line)
    for f in failures:
        print("FAIL:", f)
    print(f"converted: {', '.join(sorted(converted)) or 'none'}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1], "--strict" in sys.argv))
