"""The reference as HTML: docs/*.md converted with Python-Markdown, for the zip.

usage: htmldocs.py ROOT OUTDIR

Every page but ARCHITECTURE.md becomes NAME.html (index.md the top page,
index.html); links between pages point to the .html pages. Maintainer material
stays out: the "For maintainers" section, and any section headed "Testing notes"
or "Under Wine".
"""
import glob
import html
import os
import re
import sys

MAINTAINER_ONLY = {"ARCHITECTURE.md"}
MAINTAINER_SECTIONS = re.compile(r"^(For maintainers|Testing notes|Under Wine)\b", re.I)

PAGE = """<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>{title} - Zorlit reference</title>
<style>
body {{ font-family: Segoe UI, Arial, sans-serif; max-width: 60em; margin: 1em auto; padding: 0 1em; line-height: 1.4; }}
nav {{ border-bottom: 1px solid #ccc; padding-bottom: .5em; margin-bottom: 1em; }}
nav a {{ margin-right: 1em; }}
pre {{ background: #f4f4f4; padding: .5em; overflow-x: auto; }}
code {{ font-family: Consolas, monospace; }}
table {{ border-collapse: collapse; }}
th, td {{ border: 1px solid #ccc; padding: .2em .5em; vertical-align: top; text-align: left; }}
h2 {{ border-top: 1px solid #ddd; padding-top: .5em; }}
</style>
</head>
<body>
<nav><a href="index.html">Index</a><a href="README.html">Contents</a><a href="enums.html">Enums</a><a href="install.html">Install</a></nav>
{body}
</body>
</html>
"""


def public_text(text):
    """The page without its maintainer sections (a section runs to the next heading of its level or higher)."""
    out, skip_level, fence = [], None, False
    for line in text.split("\n"):
        if re.match(r"^\s*```", line):
            fence = not fence
        m = None if fence else re.match(r"^(#{1,6})\s+(.*?)\s*$", line)
        if m and skip_level is not None and len(m.group(1)) <= skip_level:
            skip_level = None
        if m and skip_level is None and MAINTAINER_SECTIONS.match(m.group(2)):
            skip_level = len(m.group(1))
        if skip_level is None:
            out.append(line)
    return "\n".join(out)


def html_link(href):
    """page.md#x -> page.html#x for links between pages; others unchanged."""
    if re.match(r"^[a-z][a-z0-9+.-]*:", href, re.I):
        return href
    path, sep, frag = href.partition("#")
    if path.endswith(".md"):
        path = path[:-3] + ".html"
    return path + sep + frag


def convert(text):
    try:
        import markdown
    except ImportError:
        sys.exit("the HTML reference needs Python-Markdown (Debian: python3-markdown; ./zorlit setup installs it)")
    body = markdown.markdown(public_text(text), extensions=["tables", "fenced_code", "toc"], output_format="html")
    return re.sub(r'href="([^"]*)"', lambda m: f'href="{html.escape(html_link(html.unescape(m.group(1))))}"', body)


def pages(root):
    """{file name: HTML bytes} of every public page."""
    out = {}
    for path in sorted(glob.glob(os.path.join(root, "docs", "*.md"))):
        name = os.path.basename(path)
        if name in MAINTAINER_ONLY:
            continue
        text = open(path, encoding="utf-8").read()
        m = re.search(r"^# (.+)$", text, re.M)
        title = m.group(1).strip() if m else name[:-3]
        out[name[:-3] + ".html"] = PAGE.format(title=html.escape(title), body=convert(text)).encode("utf-8")
    return out


def main(root, outdir):
    os.makedirs(outdir, exist_ok=True)
    for name, data in pages(root).items():
        with open(os.path.join(outdir, name), "wb") as f:
            f.write(data)
    print(outdir)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
