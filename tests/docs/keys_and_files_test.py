#!/usr/bin/env python3
"""The manual pages (both layouts) and the README list every key of the game, the menus'
letters as the string table has them, and where the player's files live; the manual pages
render without a warning.

Usage: keys_and_files_test.py STRING_TABLE README MANPAGE...
"""
import re
import subprocess
import sys

table_file, readme_file, *man_pages = sys.argv[1:]
failures = []

texts = {int(i): t for i, t in re.findall(r'^\{(\d+), "((?:[^"\\]|\\.)*)"\}', open(
    table_file, encoding="utf-8").read(), re.M)}


def letter(text_id):
    """The underlined letter of a menu text, as Alt+ spells it."""
    return texts[text_id].split("&", 1)[1][0].upper()


# (menu, item) ids of the string table whose letters the texts name; English ids are 1000 on.
menus = [1000, 1020, 1050, 0, 20]
items = [(1020, 1025), (20, 25), (1020, 1040), (20, 40)]
item_mnemonics = [f"Alt+{letter(m)}, {letter(i)}" for m, i in items]
mnemonics = [f"Alt+{letter(m)}" for m in menus] + item_mnemonics

keys = ["Arrow keys", "Space", "Return", "Page Up", "Page Down", "F1", "F2", "Ctrl+N",
        "Ctrl+Q"]
files = ["$XDG_DATA_HOME/tovi/tovi.dat", "$XDG_DATA_HOME/tovi/options.ini",
         "$HOME/.local/share"]


def flat(text):
    return re.sub(r"\s+", " ", text)


for page in man_pages:
    warnings = subprocess.run(["groff", "-man", "-ww", "-z", page], capture_output=True,
                              text=True).stderr
    if warnings:
        failures.append(f"{page}: groff warns: {warnings}")
    shown = flat(subprocess.run(["groff", "-man", "-Tutf8", "-rLL=200n", "-rHY=0", "-P-cbou",
                                 page], capture_output=True, text=True, check=True).stdout)
    keys_section = shown.split(" KEYS ", 1)[1].split(" FILES ", 1)[0] if " KEYS " in shown else ""
    for key in keys + mnemonics:
        if key not in keys_section:
            failures.append(f"{page}: no {key!r} among the keys")
    for name in files:
        if name not in shown:
            failures.append(f"{page}: does not say where {name} is")

readme = open(readme_file, encoding="utf-8").read()
# The README names the options' letters and the help menu's, not those of the game menu.
for key in ["arrow keys", "Space", "Enter", "Page Up", "Page Down", "F1", "F2", "Ctrl+N",
            "Ctrl+Q", f"Alt+{letter(1050)}"] + item_mnemonics:
    if key not in flat(readme):
        failures.append(f"README: no {key!r}")
for name in ["$XDG_DATA_HOME/tovi", "~/.local/share/tovi", "tovi.dat", "options.ini"]:
    if name not in flat(readme):
        failures.append(f"README: does not name {name}")
# The results live in the player's folder, not in the build.
for paragraph in readme.split("\n\n"):
    if "build/run" in paragraph and "tovi.dat" in paragraph:
        failures.append(f"README: the best lists in the build's run folder: {flat(paragraph)}")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
