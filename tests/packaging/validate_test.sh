#!/usr/bin/env bash
# The menu entry and the AppStream metainfo pass the desktop's own validators.
# Usage: validate_test.sh DESKTOP_FILE METAINFO_FILE VERSION. Exit 77 (skipped) when a validator is missing.
set -euo pipefail
missing=()
command -v desktop-file-validate >/dev/null || missing+=("desktop-file-validate (desktop-file-utils)")
command -v appstreamcli >/dev/null || missing+=("appstreamcli (appstream)")
if [ ${#missing[@]} -gt 0 ]; then
  echo "skipped: not installed: ${missing[*]}"
  exit 77
fi
grep -qx 'Categories=Game;LogicGame;' "$1" || { echo "FAIL: not in Game;LogicGame;"; exit 1; }
desktop-file-validate "$1"
# Pedantic hints too: the validator passes with them, a store lists them.
out=$(appstreamcli validate --pedantic --no-net "$2") || { echo "$out"; exit 1; }
echo "$out"
if grep -Eq '^[EWIP]: ' <<<"$out"; then echo "FAIL: the metainfo is not clean"; exit 1; fi
version=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$2" | head -n 1)
[ "$version" = "$3" ] || { echo "FAIL: latest release $version, the program is $3"; exit 1; }
grep -q '<project_license>MIT</project_license>' "$2" || { echo "FAIL: no project licence"; exit 1; }
# A link to a name reserved for examples leads nowhere: none rather than a false one.
if grep -Eno 'https?://[^<"]*' "$2" | grep -Ei '//([^/]*\.)?(example\.(org|com|net)|[^/]*\.(example|invalid|test|localhost))([:/]|$)'; then
  echo "FAIL: the metainfo links to a placeholder address"; exit 1
fi
