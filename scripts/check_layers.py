#!/usr/bin/env python3
"""Fails when a target of the program uses one above it, or one it does not link.

    check_layers.py BUILD_DIR

The ranks are the rows of the README's source-tree table, top to bottom: a target may use those
of its own row and of the rows below it. Every target of the build belongs to one row, or to a
folder the README names beside the layers (tests/, tools/, ...), which sit on top. What a target
uses is read from the build itself, not from the text of the CMakeLists files:
- its dependencies, from CMake's file API (the codemodel of BUILD_DIR): links through variables,
  generator expressions and add_dependencies count like any other;
- every #include of its sources and of what they include ("" and <>, any extension), resolved as
  the compiler resolves it, against the target's own include folders; one that resolves to no
  file, where the tree has a header of that name, is named too (it does not compile);
- its include folders: a folder on its include path may hold only headers of its own row and of
  the rows it links.
"""
import json
import os
import pathlib
import re
import subprocess
import sys

if len(sys.argv) != 2:
    sys.exit(__doc__)
build = pathlib.Path(sys.argv[1]).resolve()
api = build / ".cmake" / "api" / "v1"


def reply_index():
    indexes = sorted((api / "reply").glob("index-*.json"))
    return indexes[-1] if indexes else None


def stale(index):
    """True when the build has no codemodel yet, or one older than a CMake file of the source."""
    if index is None:
        return True
    replies = json.loads(index.read_text()).get("reply", {})
    if "jsonFile" not in replies.get("codemodel-v2", {}):
        return True
    model = json.loads((api / "reply" / replies["codemodel-v2"]["jsonFile"]).read_text())
    source = pathlib.Path(model["paths"]["source"])
    files = [source / d["source"] / "CMakeLists.txt"
             for d in model["configurations"][0]["directories"]]
    files += (source / "cmake").glob("*.cmake")
    return max(f.stat().st_mtime for f in files if f.exists()) > index.stat().st_mtime


# The query is read when CMake generates: a build configured before it existed is generated
# once more here. scripts/setup.sh writes it before the first configure, so that is rare.
query = api / "query" / "codemodel-v2"
if not query.exists():
    query.parent.mkdir(parents=True, exist_ok=True)
    query.touch()
if stale(reply_index()):
    cache = (build / "CMakeCache.txt").read_text()
    cmake = re.search(r"^CMAKE_COMMAND:INTERNAL=(.*)$", cache, re.M)
    subprocess.run([cmake[1] if cmake else "cmake", str(build)], check=True,
                   stdout=subprocess.DEVNULL)
index = json.loads(reply_index().read_text())
reply = api / "reply"
codemodel = json.loads((reply / index["reply"]["codemodel-v2"]["jsonFile"]).read_text())
root = pathlib.Path(codemodel["paths"]["source"])
config = codemodel["configurations"][0]
directories = config["directories"]
faults = []


def relative(path):
    """A path inside the source tree as the README names it, else None (outside it, or built)."""
    path = pathlib.Path(os.path.normpath(root / path))
    if not path.is_relative_to(root) or path.is_relative_to(build):
        return None
    return path.relative_to(root).as_posix()


# The README's table: one rank per row, the top row highest; a row without a layer of its own
# belongs to the one above. The folders beside the layers are named after it.
rows = []  # {"folder", "names", "layer"}
beside = {"."}  # and the top folder's own targets, such as the sanitizers' defaults
section = None
for line in (root / "README.md").read_text().splitlines():
    if line.startswith("## "):
        section = line[3:]
    if section == "Source tree" and line.startswith("Beside the layers:"):
        section = "beside"
    if section == "beside":
        beside |= set(re.findall(r"`([\w.-]+)/`", line))
        section = section if line.strip() else None
        continue
    if section != "Source tree":
        continue
    if not line.startswith("|") or set(line) <= set("|- "):
        continue
    cells = [cell.strip() for cell in line.strip("|").split("|")]
    folder = re.findall(r"`([^`]+)/`", cells[1])
    if folder:  # not the heading
        layer = cells[0] or (rows[-1]["layer"] if rows else "")
        rows.append({"folder": folder[0], "names": re.findall(r"`([\w-]+)`", cells[2]),
                     "layer": layer})
row_of = {}  # target name -> row index
for i, row in enumerate(rows):
    for name in row["names"]:
        if name in row_of:
            faults.append(f"README.md: {name} is in two rows of the source-tree table "
                          f"({rows[row_of[name]]['folder']}/ and {row['folder']}/)")
        row_of.setdefault(name, i)
row_folders = {row["folder"] for row in rows}

# Targets CMake's functions make for one of ours (moc, resources), ranked as their owner.
helper_shapes = [r"(?P<owner>.+)_autogen(_timestamp_deps)?", r"(?P<owner>.+)_resources_\d+",
                 r"(?P<owner>.+)_other_files", r"big_resources_(?P<owner>.+)",
                 r"rcc_object_(?P<owner>.+)"]

targets = {}  # name -> {"json", "folder", "row", "owner"}
for entry in config["targets"]:
    data = json.loads((reply / entry["jsonFile"]).read_text())
    folder = directories[entry["directoryIndex"]]["source"]
    targets[entry["name"]] = {"json": data, "folder": folder, "row": None, "owner": None}
for name, target in targets.items():
    folder = target["folder"]
    if name in row_of:
        row = row_of[name]
        if rows[row]["folder"] != folder:
            faults.append(f"README.md: {name} is listed for {rows[row]['folder']}/ "
                          f"but made in {folder}/")
        target["row"] = row
    elif folder.split("/")[0] not in beside:
        owners = [m["owner"] for shape in helper_shapes if (m := re.fullmatch(shape, name))]
        owners = [owner for owner in owners if owner in row_of]
        if owners:
            target["row"], target["owner"] = row_of[owners[0]], owners[0]
        else:
            faults.append(f"README.md: the source-tree table lacks {name} ({folder}/), "
                          f"which is in no row")
for name in sorted(set(row_of) - set(targets)):
    faults.append(f"README.md: the source-tree table names {name}, which the build does not make")

ranked = {name: t for name, t in targets.items() if t["row"] is not None}


def rank(name):
    return len(rows) - ranked[name]["row"]


def label(name):
    row = rows[ranked[name]["row"]]
    return f"{name} ({row['layer']}, {row['folder']}/)"


def where(data, backtrace):
    """file:line of the innermost step of a backtrace in the source tree."""
    graph = data["backtraceGraph"]
    while backtrace is not None:
        node = graph["nodes"][backtrace]
        file = graph["files"][node["file"]]
        if "line" in node and relative(file):
            return f"{relative(file)}:{node['line']}"
        backtrace = node.get("parent")
    return "CMakeLists.txt"


deps = {name: {d["id"].split("::")[0]: d.get("backtrace")
               for d in t["json"].get("dependencies", [])}
        for name, t in targets.items()}


def command(data, backtrace):
    graph = data["backtraceGraph"]
    node = graph["nodes"][backtrace] if backtrace is not None else {}
    return graph["commands"][node["command"]] if "command" in node else None


# In a cycle of static libraries CMake builds the targets one after another, and the file API's
# dependencies follow that order: a link inside the cycle may be missing there. Usage
# requirements follow the links themselves: a target given another's own include folder through
# a link links that target.
own_folders = {}  # include folder -> targets that give it themselves
for name, t in ranked.items():
    for group in t["json"].get("compileGroups", []):
        for entry in group.get("includes", []):
            if command(t["json"], entry.get("backtrace")) == "target_include_directories":
                own_folders.setdefault(entry["path"], set()).add(name)
for name, t in ranked.items():
    for group in t["json"].get("compileGroups", []):
        for entry in group.get("includes", []):
            if command(t["json"], entry.get("backtrace")) == "target_link_libraries":
                for dep in own_folders.get(entry["path"], set()) - {name}:
                    if deps[name].get(dep) is None:
                        deps[name][dep] = entry.get("backtrace")


def up(name, dep):
    """Why name may not depend on dep, or None."""
    if dep in ranked:
        return "above it" if rank(dep) > rank(name) else None
    folder = targets[dep]["folder"]
    return None if folder == "." else f"beside the layers, in {folder}/"


# Dependencies. The file API lists all of them, the indirect ones too: a fault is named at the
# first step up only, not again for what that step brings along (nor for a helper of its target).
for name in sorted(ranked):
    for dep, backtrace in sorted(deps[name].items()):
        why = up(name, dep)
        if why is None:
            continue
        if targets[dep]["owner"] in deps[name] or \
                any(dep in deps[via] and (up(name, via) or up(via, dep))
                    for via in deps[name] if via not in (name, dep)):
            continue
        faults.append(f"{where(targets[name]['json'], backtrace)}: {name} uses "
                      f"{label(dep) if dep in ranked else dep}, {why}")

# Who owns each file of the source tree: the ranked targets that list it.
owners = {}  # relative path -> set of target names
compiled = set()
for name, t in ranked.items():
    for source in t["json"].get("sources", []):
        path = relative(source["path"])
        if path:
            owners.setdefault(path, set()).add(name)
            if "compileGroupIndex" in source:
                compiled.add(path)
tree_files = {p.relative_to(root).as_posix() for folder in row_folders
              for p in (root / folder).rglob("*") if p.is_file() and not p.is_relative_to(build)}
header_like = {p for p in tree_files if p not in compiled and
               (p in owners or pathlib.PurePath(p).suffix in (".h", ".hh", ".hpp", ".hxx", ".inc"))}


def owners_of(path, user):
    """The targets a file belongs to: those listing it, else those of the deepest row folder
    holding it (the user itself, when it is made there)."""
    if path in owners:
        return owners[path]
    folders = [f for f in row_folders if path.startswith(f + "/")]
    if not folders:
        return set()
    folder = max(folders, key=len)
    if ranked[user]["folder"] == folder:
        return {user}
    return {n for n, t in ranked.items() if t["folder"] == folder and
            targets[n]["json"]["type"] != "UTILITY"}


# A helper builds with its owner's flags: it may use what the owner links.
for name, t in ranked.items():
    if t["owner"]:
        deps[name] = {**deps[t["owner"]], **deps[name]}
# A row's targets share its folder: linking one of them shows the headers of all.
linked_rows = {name: {t["row"]} | {ranked[d]["row"] for d in deps[name] if d in ranked}
               for name, t in ranked.items()}


def may_use(user, owner):
    return owner == user or \
        (ranked[owner]["row"] in linked_rows[user] and rank(owner) <= rank(user))


def include_folders(data, group):
    """The folders the compiler searches for <...>, in its order: -I before -isystem."""
    includes = data["compileGroups"][group].get("includes", [])
    return [pathlib.Path(i["path"]) for i in includes if not i.get("isSystem")] + \
           [pathlib.Path(i["path"]) for i in includes if i.get("isSystem")]


def resolve(name, folders):
    for folder in folders:
        found = folder / name
        if found.is_file():
            return pathlib.Path(os.path.normpath(found))
    return None


include_line = re.compile(r'^[ \t]*#[ \t]*include[ \t]*([<"])([^>"\n]+)[>"]', re.M)

# Include folders: each shows the target only headers of its own row and of what it links.
shown = {}  # (folder, owner, header) -> users
for name, t in sorted(ranked.items()):
    for group in range(len(t["json"].get("compileGroups", []))):
        for folder in include_folders(t["json"], group):
            folder = relative(folder)
            if folder is None:
                continue
            for path in sorted(header_like):
                if folder == "." or path.startswith(folder + "/"):
                    held = owners_of(path, name)
                    # Headers of a row above that it links are named with that link.
                    if held and not any(ranked[owner]["row"] in linked_rows[name]
                                        for owner in held):
                        for owner in held:
                            shown.setdefault((folder, owner, path), set()).add(name)
seen = set()
for (folder, owner, path), users in sorted(shown.items()):
    if (folder, owner) not in seen:
        seen.add((folder, owner))
        faults.append(f"{folder}/: on the include path of {', '.join(sorted(users))}, holds "
                      f"{path} of {label(owner)}, which they do not link")

# Includes, followed as the compiler follows them.
for name, t in sorted(ranked.items()):
    groups = t["json"].get("compileGroups", [])
    if not groups:
        continue
    work = []
    for source in t["json"].get("sources", []):
        path = relative(source["path"])
        if path and (root / path).is_file():
            work.append((path, source.get("compileGroupIndex", 0)))
    done = set()
    while work:
        path, group = work.pop()
        if path in done:
            continue
        done.add(path)
        folders = include_folders(t["json"], group)
        text = (root / path).read_text(errors="replace")
        for quote, name_in in include_line.findall(text):
            here = (root / path).parent
            spelled = f"{quote}{name_in}{'>' if quote == '<' else chr(34)}"
            by_folders = resolve(name_in, folders)
            found = resolve(name_in, [here]) if quote == '"' else None
            found = found or by_folders
            if found is None:
                matches = sorted(p for p in tree_files if p == name_in or p.endswith("/" + name_in))
                if matches:
                    faults.append(f"{path}: includes {spelled}, which {name} cannot find: it is "
                                  f"{matches[0]}, not on its include path")
                continue
            target_path = relative(found)
            if target_path is None:
                continue  # a system or generated header
            held = owners_of(target_path, name)
            if not held:
                faults.append(f"{path}: includes {spelled}, {target_path}, which is in no layer")
                continue
            if name not in held and found != by_folders:
                faults.append(f"{path}: includes {spelled}, {target_path} of "
                              f"{', '.join(sorted(held))}, only by a path relative to the file, "
                              f"past the include path of {name}")
            elif not any(may_use(name, owner) for owner in held):
                owner = min(held, key=rank)
                why = "above it" if rank(owner) > rank(name) else "which it does not link"
                faults.append(f"{path}: includes {spelled}, {target_path} of {label(owner)}, {why}")
            elif target_path not in owners:
                work.append((target_path, group))

for fault in faults:
    print(fault)
print(f"{len(rows)} ranks, {len(ranked)} targets checked, top to bottom: "
      f"{', '.join(row['folder'] + '/ ' + (row['names'] or ['-'])[0] for row in rows)}")
sys.exit(1 if faults else 0)
