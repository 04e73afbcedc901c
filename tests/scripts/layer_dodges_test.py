#!/usr/bin/env python3
"""Plants in a copy of the tree each way an upward use could slip past the layer check, and targets
the README's table misplaces; configures the copy once and expects every one of them named, and
nothing else. The planted <...> includes must not compile either.

    layer_dodges_test.py SOURCE_DIR CMAKE GENERATOR
"""
import json
import pathlib
import re
import shlex
import shutil
import subprocess
import sys
import tempfile

source, cmake, generator = pathlib.Path(sys.argv[1]), sys.argv[2], sys.argv[3]
scratch = pathlib.Path(tempfile.mkdtemp(prefix="layer_dodges."))
tree = scratch / "tree"
failures = []


def skip(folder, names):
    if pathlib.Path(folder) != source:
        return []
    return [n for n in names if n.startswith(("build", ".git", "previews", ".cache"))]


def edit(path, old, new):
    file = tree / path
    text = file.read_text()
    if old not in text:
        sys.exit(f"{path} no longer holds {old!r}: move the plant")
    file.write_text(text.replace(old, new, 1))


def after_first_include(path, line):
    file = tree / path
    text = file.read_text()
    at = re.search(r"^#include .*\n", text, re.M)
    file.write_text(text[:at.end()] + line + "\n" + text[at.end():])


try:
    shutil.copytree(source, tree, ignore=skip, symlinks=True)

    # What is planted, and the faults the check must name for it.
    plants = []
    # An angle-bracket include of a header of a row above.
    after_first_include("files/followed_path.cpp", "#include <settings.h>")
    plants.append(("<> include upward",
                   r"files/followed_path\.cpp: includes <settings\.h>, which tovi_files cannot "
                   r"find"))
    # An upward include in a file of another extension, reached from a listed source.
    (tree / "core/board_names.inc").write_text('#include "../texts/string_table.h"\n')
    after_first_include("core/puzzle.cpp", '#include "board_names.inc"')
    plants.append((".inc file",
                   r'core/board_names\.inc: includes "\.\./texts/string_table\.h", '
                   r"texts/string_table\.h of tovi_texts .*above it"))
    # An upward link through a variable.
    with open(tree / "sound/CMakeLists.txt", "a") as f:
        f.write("set(widgets tovi_ui)\ntarget_link_libraries(tovi_wav PRIVATE ${widgets})\n")
    plants.append(("link through a variable",
                   r"sound/CMakeLists\.txt:\d+: tovi_wav uses tovi_ui .*above it"))
    # And through a generator expression, into a cycle of two static libraries.
    with open(tree / "texts/CMakeLists.txt", "a") as f:
        f.write("target_link_libraries(tovi_texts PRIVATE $<1:tovi_options>)\n")
    plants.append(("link through a generator expression",
                   r"texts/CMakeLists\.txt:\d+: tovi_texts uses tovi_options .*above it"))
    # Up from the generator into the folder that holds it: an include and a link.
    after_first_include("resources/generator/raster.cpp", '#include "../include/asset_names.h"')
    plants.append(("generator includes resources/",
                   r'resources/generator/raster\.cpp: includes "\.\./include/asset_names\.h", '
                   r"resources/include/asset_names\.h of tovi_assets .*above it"))
    with open(tree / "resources/generator/CMakeLists.txt", "a") as f:
        f.write("target_link_libraries(tovi_previews PRIVATE tovi_assets)\n")
    plants.append(("generator links resources/",
                   r"resources/generator/CMakeLists\.txt:\d+: tovi_previews uses tovi_assets "
                   r".*above it"))
    # Up between the two rows of program/: the wiring uses a header of main's.
    (tree / "program/main_options.h").write_text("#pragma once\n")
    edit("program/CMakeLists.txt", "add_executable(tovi main.cpp)",
         "add_executable(tovi main.cpp main_options.h)")
    after_first_include("program/program.cpp", '#include "main_options.h"')
    plants.append(("wiring includes main's header",
                   r'program/program\.cpp: includes "main_options\.h", program/main_options\.h '
                   r"of tovi .*above it"))
    plants.append(("wiring's include folder holds main's header",
                   r"program/: on the include path of tovi_program, holds program/main_options\.h "
                   r"of tovi"))
    # A header of a row below that the target does not link, in a folder inside its own.
    after_first_include("resources/asset_names.cpp", "#include <generator/raster.h>")
    plants.append(("<> include of a nested folder not linked",
                   r"resources/asset_names\.cpp: includes <generator/raster\.h>, which "
                   r"tovi_assets cannot find"))
    # The table itself: a target in two rows, and one in none.
    edit("README.md", "| `files/` | `tovi_files` |", "| `files/` | `tovi_files`, `tovi_core` |")
    plants.append(("target in two rows", r"README\.md: tovi_core is in two rows"))
    plants.append(("target listed in a row of another folder",
                   r"README\.md: tovi_core is listed for files/ but made in core/"))
    with open(tree / "core/CMakeLists.txt", "a") as f:
        f.write("add_custom_target(tovi_core_notes)\n")
    plants.append(("target in no row", r"README\.md: .* lacks tovi_core_notes \(core/\)"))

    build = tree / "build"
    query = build / ".cmake/api/v1/query/codemodel-v2"
    query.parent.mkdir(parents=True)
    query.touch()
    subprocess.run([cmake, "-S", tree, "-B", build, "-G", generator], check=True,
                   stdout=subprocess.DEVNULL)
    check = subprocess.run([sys.executable, tree / "scripts/check_layers.py", build],
                           capture_output=True, text=True)
    print(check.stdout, check.stderr, sep="")
    lines = check.stdout.splitlines()[:-1]
    if check.returncode != 1:
        failures.append(f"the check ended with {check.returncode}, not 1")
    for what, pattern in plants:
        if not any(re.search(pattern, line) for line in lines):
            failures.append(f"not caught: {what} (no line like {pattern!r})")
    for line in lines:
        if not any(re.search(pattern, line) for _, pattern in plants):
            failures.append(f"named, but not planted: {line}")

    # The compiler itself refuses the headers those targets may not see.
    commands = {pathlib.Path(e["file"]).resolve(): e
                for e in json.loads((build / "compile_commands.json").read_text())}
    for path, header in (("files/followed_path.cpp", "settings.h"),
                         ("resources/asset_names.cpp", "generator/raster.h")):
        entry = commands[(tree / path).resolve()]
        words = shlex.split(entry["command"])
        keep = []
        while words:
            word = words.pop(0)
            if word in ("-o", "-MT", "-MF"):
                words.pop(0)
            elif word != "-MD":
                keep.append(word)
        compiled = subprocess.run(keep + ["-fsyntax-only"], cwd=entry["directory"],
                                  capture_output=True, text=True)
        if compiled.returncode == 0 or f"{header}: No such file" not in compiled.stderr:
            failures.append(f"{path} compiles its #include <{header}> "
                            f"(status {compiled.returncode}): {compiled.stderr[-400:]}")
finally:
    shutil.rmtree(scratch, ignore_errors=True)

for failure in failures:
    print("FAIL:", failure)
sys.exit(1 if failures else 0)
