#!/usr/bin/env bash
# scripts/package.sh in two clean clones of the source's commit at paths of different lengths,
# started from different folders: the two packages are the same to the byte. Two package builds
# side by side, each with half of the machine. What differs is shown by diffoscope where it is
# installed, else by the members of the two packages. Exit 77 (skipped) where the source is not
# a git checkout. Changes not committed are not in the clones.
# Usage: reproducible_test.sh SOURCE_DIR
set -euo pipefail
src=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v git >/dev/null || { echo "skipped: git is missing"; exit 77; }
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
commit=$(git -C "$src" rev-parse -q --verify HEAD 2>"$T/git.log") ||
  { echo "skipped: $src is not a git checkout ($(head -n 1 "$T/git.log"))"; exit 77; }

jobs=$(( $(nproc) / 2 ))
[ "$jobs" -ge 1 ] || jobs=1
[ "$jobs" -le 4 ] || jobs=4
clones=("$T/a" "$T/a much/longer path/tovi")
starts=(/ "$T")
pids=()
for i in 0 1; do
  mkdir -p "$(dirname "${clones[$i]}")"
  git clone -q --no-checkout "$src" "${clones[$i]}"
  git -C "${clones[$i]}" checkout -q --detach "$commit"
  (cd "${starts[$i]}" && CMAKE_BUILD_PARALLEL_LEVEL=$jobs "${clones[$i]}/scripts/package.sh" \
     >"$T/build$i.log" 2>&1) &
  pids+=($!)
done
for i in 0 1; do
  wait "${pids[$i]}" || fail "package.sh in ${clones[$i]}: $(tail -n 20 "$T/build$i.log")"
done
one=$(ls "${clones[0]}"/build-deb/tovi_*.deb)
two=$(ls "${clones[1]}"/build-deb/tovi_*.deb)
if cmp -s "$one" "$two"; then
  echo "reproducible: $(basename "$one"), $(stat -c %s "$one") bytes, $(sha256sum <"$one" | cut -c1-16)"
  exit 0
fi
if command -v diffoscope >/dev/null; then
  diffoscope --text - "$one" "$two" | head -n 200 || true
else
  echo "bytes that differ: $(cmp -l "$one" "$two" 2>/dev/null | wc -l)"
  for i in 0 1; do
    dpkg-deb --fsys-tarfile "${clones[$i]}"/build-deb/tovi_*.deb | tar -tv --full-time >"$T/list$i"
    dpkg-deb -I "${clones[$i]}"/build-deb/tovi_*.deb md5sums >"$T/sums$i"
  done
  diff "$T/list0" "$T/list1" | head -n 20 || true
  diff "$T/sums0" "$T/sums1" || true
fi
# Where it comes from: the files of the two builds that differ (objects, generated sources,
# pictures), the build system's own records and the resource lists (which name their paths)
# left out.
(cd "${clones[0]}/build-deb" && find . -type f ! -name '*.ninja' ! -name '.ninja_*' \
   ! -name 'CMake*' ! -name '*.cmake' ! -name '*.txt' ! -name '*.json' ! -name '*.d' \
   ! -path './_CPack_Packages/*' ! -name '*.deb' ! -name '*.a' ! -name deps ! -name '*.in' ! -name '*.qrc' -print0 | sort -z) |
  while IFS= read -r -d '' f; do
    cmp -s "${clones[0]}/build-deb/$f" "${clones[1]}/build-deb/$f" || echo "differs: $f"
  done | head -n 40
fail "the two packages differ"
