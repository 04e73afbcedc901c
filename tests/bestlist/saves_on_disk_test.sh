#!/usr/bin/env bash
# Saves of "tovi.dat" and "options.ini" as the operating system sees them.
#   player:    run as a player (nobody) who may write the files but not their folder: both are
#              saved in place, nothing is made beside them.
#   powerloss: on a small ext4 file system of its own, the disk image copied right after a save
#              without any sync (what a power cut would leave) holds the new files, whether
#              they were written beside the old ones and renamed or rewritten in place.
# Skips (77) where it cannot run: not root, no runuser, no loop devices.
# Usage: saves_on_disk_test.sh BEST_LIST_WRITER SETTINGS_WRITER player|powerloss
set -euo pipefail
list_writer=$1 settings_writer=$2 mode=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
skip() { echo "SKIP: $*"; exit 77; }
[ "$(id -u)" = 0 ] || skip "needs root"

WORK=$(mktemp -d)
MOUNTED=()
cleanup() {
  for m in "${MOUNTED[@]}"; do umount "$m" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT
chmod 755 "$WORK"

# A list with a result at board 1, place 1 ("Anna"), as the writer saves it, and an old one.
old_list() { head -c 1616 /dev/zero | tr '\0' 'x'; }
holds_anna() { [ "$(od -An -c -j 65 -N5 "$1" | tr -d ' ')" = '004Anna' ] && [ "$(stat -c %s "$1")" = 1616 ]; }

case "$mode" in
player)
  command -v runuser >/dev/null || skip "no runuser"
  data="$WORK/data"
  mkdir "$data"
  chmod 755 "$data"  # root's: the player may not make a file here
  old_list >"$data/tovi.dat"
  printf '; von Hand\n[Sprache]\nAktuell=0\n' >"$data/options.ini"
  printf 'keep' >"$data/tovi.dat.backup"
  chown nobody "$data/tovi.dat" "$data/options.ini"
  chmod 640 "$data/tovi.dat"
  runuser -u nobody -- "$list_writer" "$data" once || fail "the list was not saved"
  runuser -u nobody -- "$settings_writer" "$data" once || fail "the language was not stored"
  holds_anna "$data/tovi.dat" || fail "tovi.dat holds: $(od -An -tx1 -j 65 -N8 "$data/tovi.dat")"
  [ "$(cat "$data/options.ini")" = "$(printf '; von Hand\n[Sprache]\nAktuell=1000')" ] ||
    fail "options.ini holds: $(cat "$data/options.ini")"
  [ "$(stat -c '%U %a' "$data/tovi.dat")" = "nobody 640" ] || fail "tovi.dat is $(stat -c '%U %a' "$data/tovi.dat")"
  [ "$(ls "$data" | tr '\n' ' ')" = "options.ini tovi.dat tovi.dat.backup " ] || fail "the folder holds: $(ls "$data")"
  [ "$(cat "$data/tovi.dat.backup")" = keep ] || fail "tovi.dat.backup changed"
  ;;
powerloss)
  command -v mkfs.ext4 >/dev/null || skip "no mkfs.ext4"
  image="$WORK/disk.img" copy="$WORK/copy.img"
  truncate -s 16M "$image"
  mkfs.ext4 -q -F "$image" >/dev/null
  mkdir "$WORK/disk" "$WORK/after"
  mount -o loop "$image" "$WORK/disk" 2>/dev/null || skip "cannot mount a loop device here"
  MOUNTED+=("$WORK/disk")
  # Written beside and renamed, then (with the new files' one name taken by folders) in place.
  for how in beside inplace; do
    old_list >"$WORK/disk/tovi.dat"
    printf '[Sprache]\nAktuell=0\n' >"$WORK/disk/options.ini"
    if [ "$how" = inplace ]; then
      mkdir "$WORK/disk/tovi.dat.tovi-unfinished-save" "$WORK/disk/options.ini.tovi-unfinished-save"
    fi
    sync
    "$list_writer" "$WORK/disk" once || fail "$how: the list was not saved"
    "$settings_writer" "$WORK/disk" once || fail "$how: the language was not stored"
    # Within the journal's 5 s commit interval: only what the saves flushed themselves is there.
    cp "$image" "$copy"
    mount -o loop "$copy" "$WORK/after" || fail "$how: the copy does not mount"
    MOUNTED+=("$WORK/after")
    holds_anna "$WORK/after/tovi.dat" ||
      fail "$how: after the power cut tovi.dat holds: $(od -An -tx1 -j 65 -N8 "$WORK/after/tovi.dat")"
    grep -q '^Aktuell=1000$' "$WORK/after/options.ini" ||
      fail "$how: after the power cut options.ini holds: $(cat "$WORK/after/options.ini")"
    umount "$WORK/after"
  done
  [ -d "$WORK/disk/tovi.dat.tovi-unfinished-save" ] || fail "the folder under the new file's name went"
  ;;
*) fail "mode $mode" ;;
esac
echo PASS
