#!/usr/bin/env bash
# cpack -G DEB into a scratch folder; the package's control fields and contents checked with
# dpkg-deb, its dependencies resolved by apt against this system, and the package installed
# into a throwaway root with dpkg. Exit 77 (skipped) where the Debian tools are missing.
# Usage: debian_package_test.sh CPACK CPACK_CONFIG BINDIR PROGRAMDIR MODULEDIR DATADIR
set -euo pipefail
cpack=$1 config=$2 bindir=$3 programdir=$4 moduledir=$5 datadir=$6
for tool in dpkg-deb dpkg-shlibdeps dpkg; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is missing (dpkg-dev)"; exit 77; }
done
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cpack" -G DEB --config "$config" -B "$T/out" >"$T/cpack.log" 2>&1 || fail "cpack: $(cat "$T/cpack.log")"
deb=$(ls "$T"/out/tovi_*.deb)
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = tovi ] || fail "package name $(field Package)"
[ "$(field Section)" = games ] || fail "section $(field Section)"
# No project site exists: no Homepage rather than a false one.
[ -z "$(field Homepage)" ] || fail "Homepage $(field Homepage)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "architecture $(field Architecture)"
# Computed from the binaries: Depends holds the libraries the program links, plus the fonts and
# Qt's translations no tool can see; the sound server's library, which only the module loaded at
# run time links, is recommended (the game starts without it and stays silent), as is Qt's
# Wayland plugin.
depends=$(field Depends)
recommends=$(field Recommends)
names() { tr ',|' '\n\n' <<<"$1" | sed 's/^ *//; s/[ (].*//'; }
# field, package, whether it is there
while read -r name package want; do
  line=$(field "$name")
  if names "$line" | grep -qxF "$package"; then have=yes; else have=no; fi
  if [ "$have" != "$want" ]; then
    if [ "$want" = yes ]; then fail "$name lacks $package: $line"; else fail "$name holds $package: $line"; fi
  fi
done <<'TABLE'
Depends     libc6                 yes
Depends     libstdc++6            yes
Depends     libqt6widgets6        yes
Depends     libjpeg62-turbo       yes
Depends     libzstd1              yes
Depends     fonts-liberation2     yes
Depends     qt6-translations-l10n yes
Depends     libpulse0             no
Depends     qt6-wayland           no
Recommends  libpulse0             yes
Recommends  qt6-wayland           yes
Recommends  libqt6core6           no
Recommends  libc6                 no
TABLE

dpkg-deb -c "$deb" | awk '{print $6}' >"$T/contents"
expect=("./usr/$bindir/tovi" "./usr/$programdir/tovi" "./usr/$moduledir/libtovi_sound.so"
        ./usr/share/applications/org.tovi.Tovi.desktop ./usr/share/metainfo/org.tovi.tovi.metainfo.xml)
for size in 16 24 32 48 64 128 256; do expect+=("./usr/share/icons/hicolor/${size}x${size}/apps/tovi.png"); done
for f in ton1.wav ton2.wav ton3.wav ton4.wav ton5.wav tovi_de.hlp tovi_en.hlp tovi_pictures_2x.rcc; do
  expect+=("./usr/$datadir/$f")
done
for path in "${expect[@]}"; do grep -qxF "$path" "$T/contents" || fail "$path not in the package"; done
if grep -E 'test|fuzz|\.a$|/include/' "$T/contents"; then fail "build-only files in the package"; fi

# apt resolves the dependencies against this system's package lists (nothing is installed).
if command -v apt-get >/dev/null; then
  (cd "$T/out" && apt-get install -s -q "./$(basename "$deb")") >"$T/apt.log" 2>&1 ||
    fail "apt cannot install it: $(tail -n 5 "$T/apt.log")"
fi

# A throwaway root: dpkg unpacks and registers it there; dependencies belong to the real system.
root="$T/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-script-chrootless --log=/dev/null -i "$deb" >"$T/dpkg.log" 2>&1 ||
  fail "dpkg -i: $(cat "$T/dpkg.log")"
dpkg --root="$root" -s tovi | grep -qx 'Status: install ok installed' || fail "not registered"
[ -x "$root/usr/$bindir/tovi" ] && [ -x "$root/usr/$programdir/tovi" ] || fail "not unpacked"
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"
echo "Depends: $depends"
echo "Recommends: $recommends"
