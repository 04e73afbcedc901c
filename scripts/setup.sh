#!/usr/bin/env bash
# Installs whatever the build is missing (Debian 12, apt-get as root or through sudo), then
# configures and builds into build/. "setup.sh test" also installs what the tests drive;
# "setup.sh fuzz" only installs clang and its fuzzing runtime (scripts/fuzz.sh builds apart);
# "setup.sh package" only what a package build needs (scripts/package.sh builds apart).
# Without "test" only the game itself is built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

packages=(cmake g++ ninja-build pkg-config qt6-base-dev libpulse-dev libjpeg-dev
          fonts-liberation2 qt6-translations-l10n libxcb1-dev zlib1g-dev libzstd-dev)
if [ "${1:-}" = package ]; then
  packages+=(dpkg-dev file)
else
  packages+=(libgtest-dev libbenchmark-dev)
fi
if [ "${1:-}" = test ]; then
  packages+=(xvfb xauth xdotool imagemagick x11-utils python3 openbox wmctrl pulseaudio-utils sox desktop-file-utils appstream dpkg-dev
             file lintian weston qt6-wayland e2fsprogs at-spi2-core python3-pyatspi dbus-x11
             orca speech-dispatcher groff-base)
  # The package tests: clean clones of the tree, a fresh Debian root.
  packages+=(git mmdebstrap)
fi
if [ "${1:-}" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'ok installed'
}
# The tests start a private sound server from what is there: PipeWire's PulseAudio service on a
# desktop that runs it, else PulseAudio. The two conflict as the user's services, so PulseAudio
# comes only where neither is installed. pactl, parec and paplay are in pulseaudio-utils, which
# works with both.
if [ "${1:-}" = test ] && ! installed pulseaudio && ! installed pipewire-pulse; then
  packages+=(pulseaudio)
fi

missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  echo "Installing: ${missing[*]}"
  # Another apt or dpkg may be at work (an update in the background, another build): wait for it
  # rather than fail. apt-get waits for dpkg's lock itself, not for the lists' lock of an update.
  for ((waited = 0; ; waited++)); do
    out=$($sudo env LC_ALL=C apt-get -o DPkg::Lock::Timeout=600 update -qq 2>&1) && break
    if ! grep -q 'Could not get lock' <<<"$out" || [ $waited -ge 600 ]; then
      echo "$out" >&2
      exit 1
    fi
    sleep 1
  done
  # Recommended packages would bring drivers and desktop parts no build or test needs.
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi

case ${1:-} in fuzz | package) exit 0 ;; esac
# CMake's file API answers this query at every generate: the layer check reads the build's
# targets, dependencies and include folders from the reply.
mkdir -p "$root/build/.cmake/api/v1/query"
: >"$root/build/.cmake/api/v1/query/codemodel-v2"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
if [ "${1:-}" = test ]; then
  cmake --build "$root/build"
else
  cmake --build "$root/build" --target tovi tovi_sound tovi_run_files
fi
