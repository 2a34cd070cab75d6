"""Builds the release package into the build folder and checks what it holds."""
import os
import subprocess
import sys
import zipfile

root, build = sys.argv[1], sys.argv[2]
out = os.path.join(build, "Zorlit-test.zip")
subprocess.run([sys.executable, os.path.join(root, "tools", "package.py"), root, out,
                os.path.join(build, "bin", "Zorlit.DLL"), os.path.join(build, "Zorlit.bas")],
               check=True, stdout=subprocess.DEVNULL)
names = zipfile.ZipFile(out).namelist()
failures = []
for need in ("Zorlit.DLL", "Zorlit.bas", "INSTALL.txt", "docs/README.md"):
    if need not in names:
        failures.append(f"missing {need}")
docs = {n for n in names if n.startswith("docs/")}
expected = {"docs/" + f for f in os.listdir(os.path.join(root, "docs")) if f.endswith(".md")}
if docs != expected:
    failures.append(f"docs differ: {sorted(docs ^ expected)}")
with zipfile.ZipFile(out) as z:
    if z.read("Zorlit.DLL")[:2] != b"MZ":
        failures.append("Zorlit.DLL is not a PE file")
    note = z.read("INSTALL.txt").decode("latin-1")
    if "32-bit" not in note or "system folder" not in note:
        failures.append("install note lacks the 32-bit / system folder advice")
os.remove(out)
for f in failures:
    print("FAIL:", f)
print(f"{len(names)} files in the package")
sys.exit(1 if failures else 0)
