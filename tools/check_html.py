"""Opens the HTML reference in headless Chromium and follows its links.

usage: check_html.py ROOT OUTDIR [--screenshot PNG] [--strict]

Builds the reference into OUTDIR (as the zip holds it), lets Chromium load
index.html and every page a link leads to, and reads each page's links and
element ids from the document Chromium built. Every function of the library
must be reached from the index at its own section (an element with the id of
its name), and every link of every page must resolve to a page and an id that
exist. With --screenshot, Chromium also takes a picture of index.html.

A family page not yet converted to the reference layout (no generated
declaration block) has no function sections; without --strict, the functions and
links it lacks are listed as pending and do not fail the check.
"""
import glob
import os
import re
import shutil
import subprocess
import sys
import tempfile
from html.parser import HTMLParser
from urllib.parse import unquote, urljoin, urlparse

sys.path.insert(0, os.path.dirname(__file__))
import htmldocs  # noqa: E402
from exports import NAMES  # noqa: E402

BROWSERS = ("chromium", "chromium-browser")


class Dom(HTMLParser):
    def __init__(self):
        super().__init__()
        self.ids, self.links = set(), []

    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if a.get("id"):
            self.ids.add(a["id"])
        if tag == "a" and a.get("name"):
            self.ids.add(a["name"])
        if tag == "a" and a.get("href") is not None:
            self.links.append(a["href"])


def browser():
    for b in BROWSERS:
        path = shutil.which(b)
        if path:
            return path
    sys.exit("no Chromium found (Debian: chromium; ./zorlit setup installs it)")


def run_browser(args, profile):
    cmd = [browser(), "--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", f"--user-data-dir={profile}"]
    if os.geteuid() == 0:
        cmd.append("--no-sandbox")  # Chromium's sandbox refuses to run as root
    return subprocess.run(cmd + args, capture_output=True, text=True, timeout=120)


def load(url, profile):
    r = run_browser(["--dump-dom", url], profile)
    if r.returncode != 0 or "<html" not in r.stdout:
        return None
    d = Dom()
    d.feed(r.stdout)
    return d


def pending_pages(root):
    """The HTML names of the docs pages without a generated declaration block yet."""
    out = set()
    for path in glob.glob(os.path.join(root, "docs", "*.md")):
        name = os.path.basename(path)
        if name in htmldocs.MAINTAINER_ONLY or name in ("README.md", "index.md", "enums.md", "install.md",
                                                         "64-bit.md", "codepages.md"):
            continue
        if "<!-- syntax:" not in open(path, encoding="utf-8").read():
            out.add(name[:-3] + ".html")
    return out


def main(root, outdir, screenshot, strict):
    failures, pending = [], []
    waiting = set() if strict else pending_pages(root)
    if os.path.isdir(outdir):
        shutil.rmtree(outdir)
    htmldocs.main(root, outdir)
    profile = tempfile.mkdtemp(prefix="zorlit-chromium-")
    try:
        base = "file://" + os.path.abspath(outdir) + "/"
        doms = {}

        def page(name):
            if name not in doms:
                doms[name] = load(base + name, profile) if os.path.exists(os.path.join(outdir, name)) else None
            return doms[name]

        index = page("index.html")
        if index is None:
            print("FAIL: Chromium could not open index.html")
            return 1
        reached = set()
        for href in index.links:
            target = urlparse(urljoin(base + "index.html", href))
            name = os.path.basename(unquote(target.path))
            if target.fragment and target.fragment.upper() in NAMES:
                dom = page(name)
                if dom is not None and target.fragment in dom.ids:
                    reached.add(target.fragment.upper())
        for href in index.links:
            target = urlparse(urljoin(base + "index.html", href))
            n = target.fragment.upper()
            if n in NAMES and n not in reached and os.path.basename(target.path) in waiting:
                pending.append(n)
        for n in sorted(set(NAMES) - reached - set(pending)):
            failures.append(f"index.html does not lead to the section of {n}")

        # Every link of every page, the pages reached from the index included.
        for name in sorted(f for f in os.listdir(outdir) if f.endswith(".html")):
            dom = page(name)
            if dom is None:
                failures.append(f"Chromium could not open {name}")
                continue
            for href in dom.links:
                target = urlparse(urljoin(base + name, href))
                if target.scheme != "file":
                    continue
                tname = os.path.relpath(unquote(target.path), os.path.abspath(outdir))
                tdom = page(tname) if tname.endswith(".html") else None
                if not os.path.exists(os.path.join(outdir, tname)):
                    failures.append(f"{name}: link {href}: no page {tname}")
                elif target.fragment and (tdom is None or target.fragment not in tdom.ids):
                    if tname in waiting and target.fragment.upper() in NAMES:
                        continue  # the section comes with the page's conversion
                    failures.append(f"{name}: link {href}: no #{target.fragment} in {tname}")
            text = open(os.path.join(outdir, name), encoding="utf-8").read()
            for h in re.findall(r"<h\d[^>]*>(.*?)</h\d>", text):
                if htmldocs.MAINTAINER_SECTIONS.match(re.sub(r"<[^>]+>", "", h)):
                    failures.append(f"{name}: maintainer section {h!r}")

        if screenshot:
            os.makedirs(os.path.dirname(os.path.abspath(screenshot)), exist_ok=True)
            r = run_browser([f"--screenshot={os.path.abspath(screenshot)}", "--window-size=1280,1600",
                             "--hide-scrollbars", base + "index.html"], profile)
            if r.returncode != 0 or not os.path.exists(screenshot):
                failures.append(f"no screenshot: {r.stderr.strip()[-300:]}")
    finally:
        shutil.rmtree(profile, ignore_errors=True)
    if pending:
        print(f"pending (pages not converted yet: {', '.join(sorted(waiting))}): "
              f"{len(pending)} functions without a section")
    for f in failures:
        print("FAIL:", f)
    print(f"{len(doms)} pages opened in Chromium; {len(reached)} functions reached from the index")
    return 1 if failures else 0


if __name__ == "__main__":
    args = sys.argv[1:]
    shot = None
    if "--screenshot" in args:
        i = args.index("--screenshot")
        shot = args[i + 1]
        del args[i:i + 2]
    strict = "--strict" in args
    args = [a for a in args if a != "--strict"]
    sys.exit(main(args[0], args[1], shot, strict))
