#!/usr/bin/env bash
# The menu entry and the AppStream metainfo pass the desktop's own validators.
# Usage: validate_test.sh DESKTOP_FILE METAINFO_FILE. Exit 77 (skipped) when a validator is missing.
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
appstreamcli validate --no-net "$2"
