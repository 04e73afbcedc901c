#!/usr/bin/env bash
# The launcher on its own, in a copy of the installed layout whose program is a stand-in that
# reports where it was started: each player's data folder, odd HOME values, refreshed links, the
# player's own files left alone, folders of others (or below folders others may write) refused
# with a message on the screen too.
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
if [ "${1:-}" = --launcher-error ]; then echo "$2" >"$STUB_REPORT.shown"; exit 0; fi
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
  rm -f "$T/report" "$T/report.shown"
  env -i PATH="$PATH" STUB_REPORT="$T/report" "${vars[@]}" "$prefix/$bindir/tovi" "$@"
}

# expect_folder PREFIX FOLDER [KEPT...]: the program ran in FOLDER, which links every shared file
# but the KEPT ones.
expect_folder() {
  [ -f "$T/report" ] || fail "the program did not start"
  [ "$(head -n 1 "$T/report")" = "$(cd "$2" && pwd -P)" ] ||
    fail "ran in $(head -n 1 "$T/report"), not in $2"
  local kept=" ${*:3} "
  for f in "${files[@]}"; do
    [[ $kept == *" $f "* ]] && continue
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

# The installed tree moved, a help file missing, a sound linked from a build by ./play.sh (since
# removed): our links put right. A sound the player made, links of the player's own (one into a
# folder named run, with no game beside it) and a folder named like a sound are the player's:
# left alone, and the game still starts (it plays its default sound for what it cannot read).
mv "$P" "$T/moved"
A="$T/ann/.local/share/tovi"
rm "$A/tovi_en.hlp"
ln -sfn "$T/src/build/run/ton5.wav" "$A/ton5.wav"
mkdir -p "$T/tunes/run" && echo tune >"$T/tunes/run/ton1.wav" && ln -sfn "$T/tunes/run/ton1.wav" "$A/ton1.wav"
rm "$A/ton3.wav" && echo mine >"$A/ton3.wav"
echo beep >"$T/beep.wav" && ln -sfn "$T/beep.wav" "$A/ton4.wav"
rm "$A/ton2.wav" && mkdir "$A/ton2.wav" && echo inside >"$A/ton2.wav/x"
run "$T/moved" HOME="$T/ann" -- 2>"$T/err" || fail "the launcher stopped: $(cat "$T/err")"
expect_folder "$T/moved" "$A" ton1.wav ton2.wav ton3.wav ton4.wav
[ "$(readlink "$A/ton1.wav")" = "$T/tunes/run/ton1.wav" ] ||
  fail "the player's link into a run folder of their own (no game beside it) was replaced"
[ ! -L "$A/ton3.wav" ] && [ "$(cat "$A/ton3.wav")" = mine ] || fail "the player's ton3.wav was replaced"
[ "$(readlink "$A/ton4.wav")" = "$T/beep.wav" ] || fail "the player's link ton4.wav was replaced"
[ -d "$A/ton2.wav" ] && [ "$(cat "$A/ton2.wav/x")" = inside ] || fail "the folder ton2.wav was touched"
[ -z "$(find "$A" -name '*.new.*')" ] || fail "temporary links left over: $(ls -a "$A")"
[ ! -e "$T/report.shown" ] || fail "a message for a start that worked: $(cat "$T/report.shown")"

# Installed into the player's own ~/.local: the data folder is the installed one, left whole.
install_tree "$T/carl/.local"
run "$T/carl/.local" HOME="$T/carl" --
[ "$(head -n 1 "$T/report")" = "$T/carl/.local/$datadir" ] || fail "not run in the installed folder"
for f in "${files[@]}"; do
  [ ! -L "$T/carl/.local/$datadir/$f" ] && [ "$(cat "$T/carl/.local/$datadir/$f")" = "$f from $T/carl/.local" ] ||
    fail "the installed $f was replaced"
done

# A folder that cannot be made, one of another user's, one others may write: a message on
# standard error and on the screen (the game's message window), and the game does not start.
mkdir -p "$T/dora/.local/share/tovi" "$T/emil/.local/share/tovi" "$T/finn/.local/share/tovi"
chown nobody "$T/dora/.local/share/tovi"
chmod 770 "$T/emil/.local/share/tovi"
chmod 1777 "$T/finn/.local/share/tovi"
refusals=(
  "no folder|HOME=/proc/self/tovi|cannot make"
  "another user's folder|HOME=$T/dora|belongs to another user"
  "a folder the group may write|HOME=$T/emil|may be written by others"
  "a folder everyone may write|HOME=$T/finn|may be written by others"
)
for c in "${refusals[@]}"; do
  IFS='|' read -r name home says <<<"$c"
  if run "$T/moved" "$home" DISPLAY=:77 -- 2>"$T/err"; then fail "$name: the game started"; fi
  grep -q "$says" "$T/err" || fail "$name: no message: $(cat "$T/err")"
  [ ! -e "$T/report" ] || fail "$name: the program started"
  grep -q "$says" "$T/report.shown" 2>/dev/null || fail "$name: nothing shown on the screen"
done

# A folder above it up to the home (or XDG_DATA_HOME) that another user owns or may write
# without the sticky bit: they could rename the data folder away and put their own there.
# Refused the same way, before the data folder is made.
for h in gina hugo ines kurt; do mkdir -p "$T/$h/.local/share"; done
mkdir -p "$T/jan data"
chmod 770 "$T/gina/.local"
chmod 777 "$T/hugo/.local/share"
chmod 757 "$T/ines"
chmod 777 "$T/jan data"
chown nobody "$T/kurt/.local"
parents=(
  "the group may write .local|HOME=$T/gina|$T/gina/.local, above $T/gina/.local/share/tovi, may be written by others"
  "everyone may write .local/share|HOME=$T/hugo|$T/hugo/.local/share, above .* may be written by others"
  "others may write the home|HOME=$T/ines|$T/ines, above .* may be written by others"
  "others may write XDG_DATA_HOME|XDG_DATA_HOME=$T/jan data|$T/jan data, above .* may be written by others"
  "another user's .local|HOME=$T/kurt|$T/kurt/.local, above .* belongs to another user"
)
for c in "${parents[@]}"; do
  IFS='|' read -r name var says <<<"$c"
  if run "$T/moved" "$var" DISPLAY=:77 -- 2>"$T/err"; then fail "$name: the game started"; fi
  grep -q "$says" "$T/err" || fail "$name: no message: $(cat "$T/err")"
  [ ! -e "$T/report" ] || fail "$name: the program started"
  grep -q "$says" "$T/report.shown" 2>/dev/null || fail "$name: nothing shown on the screen"
done
for d in "$T"/{gina,hugo,ines,kurt}/.local/share "$T/jan data"; do
  [ ! -e "$d/tovi" ] || fail "a data folder was made in $d"
done
# The sticky bit, as on /tmp, lets others add names but not take the player's: the game starts.
mkdir -p "$T/lena/.local/share" && chmod 1777 "$T/lena/.local/share"
run "$T/moved" HOME="$T/lena" -- 2>"$T/err" || fail "a sticky .local/share was refused: $(cat "$T/err")"
expect_folder "$T/moved" "$T/lena/.local/share/tovi"

# Without a display there is nothing to show it on: standard error only.
if run "$T/moved" HOME="$T/emil" -- 2>"$T/err"; then fail "the game started"; fi
[ ! -e "$T/report.shown" ] || fail "a message window without a display"
[ -z "$(find "$T/dora/.local/share/tovi" "$T/emil/.local/share/tovi" -mindepth 1)" ] || fail "a refused folder was written"
echo "launcher: all cases passed"
