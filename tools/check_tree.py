"""Checks the shape of src/ that the build cannot see.

- Folder includes: the frame includes only itself; the core only the frame; a
  family only the frame and the core. So no two folders include each other,
  directly or round a circle.
- No source file over 600 lines.
- Every export body is one call of vb::guard, so no C++ exception can leave an
  export whatever the body comes to hold.

Usage: check_tree.py ROOT
"""
import os
import re
import sys

MAX_LINES = 600
GROUND = {"frame": set(), "core": {"frame"}}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"/]+)/[^"]+"', re.M)


def sources(src):
    for folder in sorted(os.listdir(src)):
        path = os.path.join(src, folder)
        if not os.path.isdir(path):
            continue
        for name in sorted(os.listdir(path)):
            if name.endswith((".cpp", ".hpp", ".h", ".rc")):
                yield folder, os.path.join(path, name)


def strip_comments(text):
    text = re.sub(r"/\*.*?\*/", " ", text, flags=re.S)
    return re.sub(r"//[^\n]*", "", text)


def check_includes(files, failures):
    edges = {}
    for folder, path, text in files:
        for target in INCLUDE.findall(text):
            if target != folder:
                edges.setdefault(folder, {}).setdefault(target, path)
    for folder, targets in sorted(edges.items()):
        allowed = GROUND.get(folder, {"frame", "core"})
        for target, path in sorted(targets.items()):
            if target not in allowed:
                failures.append(f"{path}: {folder}/ includes {target}/ (allowed: {', '.join(sorted(allowed)) or 'none'})")
    # A circle already breaks the rule above; each one is named once for the reader.
    circles = set()

    def walk(node, trail):
        for nxt in sorted(edges.get(node, {})):
            if nxt in trail:
                loop = trail[trail.index(nxt):]
                k = loop.index(min(loop))
                circles.add(tuple(loop[k:] + loop[:k]))
            else:
                walk(nxt, trail + [nxt])

    for start in sorted(edges):
        walk(start, [start])
    for loop in sorted(circles):
        failures.append("include circle: " + " -> ".join(loop + (loop[0],)))


def check_lengths(files, failures):
    for _folder, path, text in files:
        n = text.count("\n") + (0 if text.endswith("\n") or not text else 1)
        if n > MAX_LINES:
            failures.append(f"{path}: {n} lines (at most {MAX_LINES})")


EXPORT = re.compile(r"\bZL_EXPORT\b[^;{]*?\b(ZL[\w#]*)\s*\([^)]*\)\s*\{")
GUARD = re.compile(r"\s*(return\s+)?vb::guard\s*(<[^>]*>)?\s*\(")


def closing(text, at, opening, closer):
    """Index just past the `closer` that ends the `opening` just before `at`;
    string and character literals are stepped over."""
    depth = 1
    i = at
    while i < len(text) and depth:
        c = text[i]
        if c in "\"'":
            j = i + 1
            while j < len(text) and text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j
        elif c == opening:
            depth += 1
        elif c == closer:
            depth -= 1
        i += 1
    return i


MACRO = re.compile(r"^\s*#\s*define\s+(\w+)\s*\(\s*(\w+)", re.M)


def expansions(code, name):
    """The export names a body stands for: itself, or one per use of the macro it is in."""
    if "##" not in name:
        return [name]
    names = []
    for m in MACRO.finditer(code):
        macro, param = m.group(1), m.group(2)
        if name.endswith("##" + param):
            for use in re.finditer(r"^\s*" + macro + r"\s*\(\s*(\w+)", code, re.M):
                names.append(name[: -len("##" + param)] + use.group(1))
    return names


def check_guards(files, failures):
    seen = set()
    for _folder, path, text in files:
        if not path.endswith(".cpp"):
            continue
        code = strip_comments(text).replace("\\\n", "\n")
        for m in EXPORT.finditer(code):
            name = m.group(1)
            seen.update(expansions(code, name))
            body = code[m.end():closing(code, m.end(), "{", "}") - 1]
            g = GUARD.match(body)
            rest = body[closing(body, g.end(), "(", ")"):] if g else body
            if not g or rest.strip() != ";":
                failures.append(f"{path}: {name}'s body is not one vb::guard call")
    return seen


def main(root):
    src = os.path.join(root, "src")
    files = []
    for folder, path in sources(src):
        with open(path, encoding="latin-1") as f:
            files.append((folder, os.path.relpath(path, root), f.read()))
    failures = []
    check_includes(files, failures)
    check_lengths(files, failures)
    seen = check_guards(files, failures)
    # Every export of the table must have been looked at, or the check above missed a shape.
    sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
    from exports import NAMES
    for name in sorted(set(NAMES) - seen):
        failures.append(f"{name}: no export body found in src/ to check")
    for f in failures:
        print(f)
    print(f"{len(files)} files, {len(seen & set(NAMES))} exports checked: {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
