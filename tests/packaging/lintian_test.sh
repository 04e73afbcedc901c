#!/usr/bin/env bash
# The Debian package as cpack builds it, checked by lintian: any error (E:) or warning (W:) fails,
# as a distribution would reject or question it. Exit 77 (skipped) without lintian.
# Usage: lintian_test.sh CPACK CPACK_CONFIG
set -euo pipefail
cpack=$1 config=$2
command -v lintian >/dev/null || { echo "skipped: lintian is missing"; exit 77; }
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$config" -B "$T/out" >"$T/cpack.log" 2>&1 || fail "cpack: $(cat "$T/cpack.log")"
deb=$(ls "$T"/out/tovi_*.deb)
# lintian's own status is not enough: it exits 0 on warnings.
# Its own scratch files go into our folder, not the machine-wide one it leaves them in.
TMPDIR=$T lintian --no-cfg --display-info "$deb" >"$T/lintian.log" 2>&1 || true
cat "$T/lintian.log"
grep -q '^[EW]: ' "$T/lintian.log" && fail "lintian reports errors or warnings"
# Run at all: a lintian that could not read the package prints its complaint without a tag.
grep -Eq '^(error|fatal|internal error)' -i "$T/lintian.log" && fail "lintian did not run"
echo "lintian: no errors, no warnings on $(basename "$deb")"
