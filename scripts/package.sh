#!/usr/bin/env bash
# The Debian package as a distribution builds it: compiler and linker flags from dpkg-buildflags
# (hardening included), no tests, installed under /usr. Builds in build-deb/ and leaves
# tovi_<version>_<arch>.deb there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh" package
out="$root/build-deb"
# All of Debian's hardening, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS from the environment but not CPPFLAGS (_FORTIFY_SOURCE).
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)" \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$out"
(cd "$out" && cpack -G DEB)
ls "$out"/tovi_*.deb
