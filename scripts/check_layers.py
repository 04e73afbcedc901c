#!/usr/bin/env python3
"""Fails when an include or a target link of the program points up the layers, or when the
README's source-tree table and the layers' targets differ.

The layers are the folders in the order the top CMakeLists.txt adds them: a folder may use
itself and the folders before it, never one after it. Tests, tools and fuzz targets sit on top.
"""
import pathlib
import re
import sys

root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).parent.parent)
top = (root / "CMakeLists.txt").read_text()
skip = {"packaging", "tests", "fuzz", "tools"}
order = [d for d in re.findall(r"^\s*add_subdirectory\((\w+)\)", top, re.M) if d not in skip]
rank = {folder: i for i, folder in enumerate(order)}

headers = {}  # header name -> folder
targets = {}  # target name -> folder
for folder in order:
    for path in (root / folder).rglob("*"):
        if path.suffix in (".h", ".inc"):
            headers.setdefault(path.name, set()).add(folder)
        if path.name == "CMakeLists.txt":
            made = r"add_(?:library|executable|custom_target)\((tovi_\w+|tovi)\b"
            for t in re.findall(made, path.read_text()):
                targets[t] = folder

faults = []
for folder in order:
    for path in sorted((root / folder).rglob("*")):
        where = path.relative_to(root)
        if path.suffix in (".h", ".cpp"):
            for name in re.findall(r'^\s*#\s*include\s+"([^"]+)"', path.read_text(), re.M):
                homes = headers.get(pathlib.Path(name).name)
                if homes is None:
                    faults.append(f"{where}: includes {name}, found in no layer")
                elif len(homes) > 1:
                    faults.append(f"{where}: {name} is in {sorted(homes)}")
                elif rank[next(iter(homes))] > rank[folder]:
                    faults.append(f"{where}: includes {name} from {next(iter(homes))}/, above it")
        elif path.name == "CMakeLists.txt":
            text = path.read_text()
            for links in re.findall(r"target_link_libraries\(([^)]*)\)", text):
                for t in re.findall(r"\btovi_\w+", links.split(None, 1)[1]):
                    home = targets.get(t)
                    if home is None:
                        faults.append(f"{where}: links {t}, made in no layer")
                    elif rank[home] > rank[folder]:
                        faults.append(f"{where}: links {t} from {home}/, above it")

# The README's source-tree table names every target of the layers, and only those.
table = [line for line in (root / "README.md").read_text().splitlines() if line.startswith("|")]
listed = set(re.findall(r"`(tovi_\w+|tovi)`", "\n".join(table)))
for t in sorted(set(targets) - listed):
    faults.append(f"README.md: the source-tree table lacks {t} ({targets[t]}/)")
for t in sorted(listed - set(targets)):
    faults.append(f"README.md: the source-tree table names {t}, which no layer makes")

for fault in faults:
    print(fault)
print(f"{len(order)} layers checked: {' <- '.join(order)}")
sys.exit(1 if faults else 0)
