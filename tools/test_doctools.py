"""Tests of the reference machinery on a small copy of the tree: refdocs.py fills
the blocks, check_docs.py passes a page in the layout and names each fault of a
broken one, check_bas.py notices an Enum that differs from its code table.

usage: test_doctools.py ROOT
"""
import os
import shutil
import subprocess
import sys
import tempfile

GOOD = """# Frame: test page

Intro.

## ZLVERSION

### Syntax

<!-- syntax:ZLVERSION -->
<!-- /syntax -->

### Parameters

None.

### Return value

The version text.

<!-- why:ZLVERSION -->
<!-- /why -->

### Remarks

None.

### Example

```vba
Debug.Print ZLVERSION()   ' Zorlit.DLL Version 2.1.01 Build 190
```

### See also

[ZLOCT](#zloct)

## ZLOCT

### Syntax

<!-- syntax:ZLOCT -->
<!-- /syntax -->

### Parameters

| Parameter | In/out | Valid values | Unit |
|---|---|---|---|
| value | in | any Long | |

### Return value

Octal digits.

<!-- why:ZLOCT -->
<!-- /why -->

### Remarks

None.

### Example

```vba
Debug.Print ZLOCT(8)      ' 10
```

### See also

[ZLVERSION](#zlversion)

## For maintainers

Notes.
"""


def run(*args):
    r = subprocess.run([sys.executable, *args], capture_output=True, text=True)
    return r.returncode, r.stdout + r.stderr


def tree(root):
    """A copy of the parts the tools read, with a frame fragment of two exports."""
    t = tempfile.mkdtemp(prefix="zorlit-doctools-")
    shutil.copytree(os.path.join(root, "tools"), os.path.join(t, "tools"), ignore=shutil.ignore_patterns("__pycache__"))
    shutil.copytree(os.path.join(root, "src"), os.path.join(t, "src"))
    os.makedirs(os.path.join(t, "vb"))
    os.makedirs(os.path.join(t, "docs"))
    os.makedirs(os.path.join(t, "tests", "win32", "frame"))
    with open(os.path.join(t, "vb", "10-frame.bas"), "w") as f:
        f.write('Public Declare Function ZLVERSION Lib "Zorlit.DLL" () As String\n'
                'Public Declare Function ZLOCT Lib "Zorlit.DLL" (ByVal value As Long) As String\n')
    with open(os.path.join(t, "tests", "win32", "frame", "examples.cpp"), "w") as f:
        f.write("TEST(Example, ZLVERSION) {}\nTEST(Example, ZLOCT) {}\n")
    return t


def write(t, name, text):
    with open(os.path.join(t, "docs", name), "w", encoding="utf-8") as f:
        f.write(text)


def main(root):
    failures = []

    def expect(cond, what):
        if not cond:
            failures.append(what)

    t = tree(root)
    try:
        tools = os.path.join(t, "tools")
        write(t, "frame.md", GOOD)
        with open(os.path.join(t, "docs", "lasterror.tsv"), "w") as f:
            f.write("ZLOCT\t87\tthe value is refused\nZLOCT\t0\tthe digits are given\n")
        rc, out = run(os.path.join(tools, "check_docs.py"), t)
        expect(rc == 1 and "generated blocks are not up to date" in out, f"an unfilled page is not reported: {out}")
        rc, out = run(os.path.join(tools, "refdocs.py"), t)
        page = open(os.path.join(t, "docs", "frame.md"), encoding="utf-8").read()
        expect('Public Declare PtrSafe Function ZLOCT Lib "Zorlit64.DLL" (ByVal value As Long) As String' in page,
               "the VBA 7 declaration is not filled in")
        expect('Public Declare Function ZLOCT Lib "Zorlit.DLL" (ByVal value As Long) As String' in page,
               "the VB6 declaration is not filled in")
        why = page[page.index("<!-- why:ZLOCT -->"):]
        expect(why.index("| 0 |") < why.index("| 87 | `ERROR_INVALID_PARAMETER` | the value is refused |"),
               "the cause table is not the success row, then the causes")
        expect("not listed yet" in page[page.index("<!-- why:ZLVERSION -->"):page.index("## ZLOCT")],
               "a function without rows does not get the plain note")
        rc, out = run(os.path.join(tools, "check_docs.py"), t, "--strict")
        expect(rc == 0, f"a page in the layout fails: {out}")

        broken = (page.replace("### Remarks\n\nNone.\n\n### Example\n\n```vba\nDebug.Print ZLOCT", "### Example\n\n```vba\nDebug.Print ZLOCT")
                  .replace("[ZLVERSION](#zlversion)", "[ZLVERSION](#zlnothing)")
                  .replace("## For maintainers\n\nNotes.\n", "## For maintainers\n\nNotes.\n\n## Late topic\n\nText.\n")
                  .replace("Intro.", "Intro (under Wine it takes 2 s)."))
        write(t, "frame.md", broken)
        with open(os.path.join(t, "tests", "win32", "frame", "examples.cpp"), "w") as f:
            f.write("TEST(Example, ZLOCT) {}\nTEST(Example, ZLOCT) {}\n")
        rc, out = run(os.path.join(tools, "check_docs.py"), t)
        expect(rc == 1, "a broken page passes")
        for words in ("ZLOCT: subsections", "no anchor #zlnothing", "For maintainers is not the last",
                      "no TEST(Example, ZLVERSION)", "TEST(Example, ZLOCT) is defined 2 times",
                      "frame.md:3: Wine is named outside"):
            expect(words in out, f"check_docs does not report {words!r}: {out}")

        # A page not converted yet is listed, and fails only with --strict.
        write(t, "frame.md", "# Frame\n\nOld text.\n")
        with open(os.path.join(t, "tests", "win32", "frame", "examples.cpp"), "w") as f:
            f.write("")
        rc, out = run(os.path.join(tools, "check_docs.py"), t)
        expect(rc == 0 and "not converted yet: frame.md" in out, f"an unconverted page is not listed: {out}")
        rc, out = run(os.path.join(tools, "check_docs.py"), t, "--strict")
        expect(rc == 1, "--strict passes an unconverted page")

        # An Enum whose member differs from the library's code table (in the real module).
        shutil.rmtree(os.path.join(t, "vb"))
        shutil.copytree(os.path.join(root, "vb"), os.path.join(t, "vb"))
        frame = os.path.join(t, "vb", "10-frame.bas")
        text = open(frame, encoding="latin-1").read()
        with open(frame, "w", encoding="latin-1") as f:
            f.write(text.replace("    zlYes = 1\n", "    zlYes = -1\n", 1))
        out_dir = os.path.join(t, "gen")
        os.makedirs(out_dir)
        os.makedirs(os.path.join(t, "exports"))
        rc, out = run(os.path.join(tools, "gen_exports.py"), t, out_dir)
        rc, out = run(os.path.join(tools, "check_bas.py"), t, os.path.join(out_dir, "Zorlit.bas"))
        expect(rc == 1 and "Enum zlYesNo differs from src/frame/codes.hpp" in out,
               f"an Enum that differs from its code table passes: {out}")
    finally:
        shutil.rmtree(t, ignore_errors=True)
    for f in failures:
        print("FAIL:", f)
    print("reference machinery:", "faults" if failures else "as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
