#!/usr/bin/env bash
# The launcher on its own, in a copy of the installed layout whose program is a stand-in that
# reports where it was started: each player's data folder, odd HOME values, refreshed links.
# Usage: launcher_test.sh LAUNCHER BINDIR PROGRAMDIR DATADIR (the install folders, relative).
set -euo pipefail
launcher=$1 bindir=$2 programdir=$3 datadir=$4

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
files=(ton1.wav ton2.wav ton3.wav ton4.wav ton5.wav tovi_de.hlp tovi_en.hlp)

# install_tree PREFIX: the launcher, a stand-in program and the shared files below PREFIX.
install_tree() {
  mkdir -p "$1/$bindir" "$1/$programdir" "$1/$datadir"
  cp "$launcher" "$1/$bindir/tovi"
  cat >"$1/$programdir/tovi" <<'STUB'
#!/bin/sh
{ pwd -P; for a in "$@"; do echo "arg:$a"; done; } >"$STUB_REPORT"
STUB
  chmod +x "$1/$programdir/tovi"
  for f in "${files[@]}"; do echo "$f from $1" >"$1/$datadir/$f"; done
}

# run PREFIX [VAR=VALUE...] -- ARGS: starts the launcher with exactly that environment.
run() {
  local prefix=$1; shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  rm -f "$T/report"
  env -i PATH="$PATH" STUB_REPORT="$T/report" "${vars[@]}" "$prefix/$bindir/tovi" "$@"
}

# expect_folder PREFIX FOLDER: the program ran in FOLDER, which links every shared file.
expect_folder() {
  [ -f "$T/report" ] || fail "the program did not start"
  [ "$(head -n 1 "$T/report")" = "$(cd "$2" && pwd -P)" ] ||
    fail "ran in $(head -n 1 "$T/report"), not in $2"
  for f in "${files[@]}"; do
    [ -L "$2/$f" ] || fail "$2/$f is no link"
    [ "$(readlink -f "$2/$f")" = "$(readlink -f "$1/$datadir/$f")" ] ||
      fail "$2/$f does not lead to $1"
    [ "$(cat "$2/$f")" = "$f from $P" ] || fail "$2/$f has the wrong content"
  done
}

P="$T/pre fix"
install_tree "$P"

# Where the folder goes, for HOME and XDG_DATA_HOME as players have them.
odd='$HOME `x` "q" *'
cases=(
  "home with spaces|HOME=$T/home one|$T/home one/.local/share/tovi"
  "home with a trailing slash|HOME=$T/home two/|$T/home two/.local/share/tovi"
  "home with shell characters|HOME=$T/$odd|$T/$odd/.local/share/tovi"
  "home starting with a dash|HOME=$T/-n|$T/-n/.local/share/tovi"
  "data home set|HOME=$T/unused|XDG_DATA_HOME=$T/data home|$T/data home/tovi"
  "relative data home ignored|HOME=$T/home three|XDG_DATA_HOME=rel|$T/home three/.local/share/tovi"
  "empty data home ignored|HOME=$T/home four|XDG_DATA_HOME=|$T/home four/.local/share/tovi"
)
for c in "${cases[@]}"; do
  IFS='|' read -r -a parts <<<"$c"
  name=${parts[0]} folder=${parts[-1]}
  vars=("${parts[@]:1:${#parts[@]}-2}")
  (cd "$T" && run "$P" "${vars[@]}" --) || fail "$name: launcher failed"
  expect_folder "$P" "$folder" || fail "$name"
  [ "$(stat -c %a "$folder")" = 700 ] || fail "$name: $folder is not private"
  [ ! -e "$T/rel" ] || fail "$name: a relative data home was used"
done

# Two players, two folders; a second start keeps the player's own files and passes arguments.
run "$P" HOME="$T/ann" -- && expect_folder "$P" "$T/ann/.local/share/tovi"
run "$P" HOME="$T/bob" -- && expect_folder "$P" "$T/bob/.local/share/tovi"
echo ann >"$T/ann/.local/share/tovi/tovi.dat"
echo "[Sprache]" >"$T/ann/.local/share/tovi/options.ini"
run "$P" HOME="$T/ann" -- "a b" -c
expect_folder "$P" "$T/ann/.local/share/tovi"
[ "$(cat "$T/ann/.local/share/tovi/tovi.dat")" = ann ] || fail "the best lists were touched"
[ -f "$T/ann/.local/share/tovi/options.ini" ] || fail "the settings were touched"
[ ! -e "$T/bob/.local/share/tovi/tovi.dat" ] || fail "two players share a folder"
grep -qx 'arg:a b' "$T/report" && grep -qx 'arg:-c' "$T/report" || fail "arguments lost"

# The installed tree moved, a sound replaced by a copy, a help file missing: all put right.
mv "$P" "$T/moved"
rm "$T/ann/.local/share/tovi/tovi_en.hlp"
rm "$T/ann/.local/share/tovi/ton3.wav" && echo old >"$T/ann/.local/share/tovi/ton3.wav"
run "$T/moved" HOME="$T/ann" -- && expect_folder "$T/moved" "$T/ann/.local/share/tovi"
[ -z "$(find "$T/ann/.local/share/tovi" -name '*.new.*')" ] || fail "temporary links left over"

# Installed into the player's own ~/.local: the data folder is the installed one, left whole.
install_tree "$T/carl/.local"
run "$T/carl/.local" HOME="$T/carl" --
[ "$(head -n 1 "$T/report")" = "$T/carl/.local/$datadir" ] || fail "not run in the installed folder"
for f in "${files[@]}"; do
  [ ! -L "$T/carl/.local/$datadir/$f" ] && [ "$(cat "$T/carl/.local/$datadir/$f")" = "$f from $T/carl/.local" ] ||
    fail "the installed $f was replaced"
done

# A folder that cannot be made: a clear message, and the program does not start.
if run "$T/moved" HOME=/proc/self/tovi -- 2>"$T/err"; then fail "started without a folder"; fi
grep -q "cannot make" "$T/err" || fail "no message: $(cat "$T/err")"
[ ! -e "$T/report" ] || fail "the program started without a folder"
echo "launcher: all cases passed"
