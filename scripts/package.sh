#!/usr/bin/env bash
# The Debian package as a distribution builds it: compiler and linker flags from dpkg-buildflags
# (hardening included), no tests, installed under /usr. Builds in build-deb/ and leaves
# tovi_<version>_<arch>.deb there. Two checkouts of one commit, wherever they lie, give the same
# bytes: every time stamp is the last commit's, and no path of the checkout reaches the package.
set -euo pipefail
# The path without links: the compiler names its working folder so in the debug data, and the
# mapping below must cover it.
root=$(cd "$(dirname "$0")/.." && pwd -P)
"$root/scripts/setup.sh" package
out="$root/build-deb"
# rcc and cpack take their file times from it. Without git (a source tarball) the date of the
# newest changelog entry stands in, as Debian's own tools take it.
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct 2>/dev/null) || {
    stamp=$(sed -n 's/^ -- .*  //p' "$root/packaging/changelog.in" | head -n 1)
    SOURCE_DATE_EPOCH=$(date -d "${stamp:?no date in packaging/changelog.in}" +%s)
  }
fi
export SOURCE_DATE_EPOCH
# dpkg-buildflags maps the folder it is run from to "." in file names the compiler writes
# (__FILE__, debug info): that must be the source tree, not wherever the caller stands.
cd "$root"
# No precompiled headers: their bytes differ at every build, they are mapped wherever the address
# space has room, and an object compiled with one differs from the same compiled without.
# All of Debian's hardening, bindnow included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
# CMake reads CXXFLAGS and LDFLAGS from the environment but not CPPFLAGS (_FORTIFY_SOURCE).
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
# dpkg-buildflags leaves the mapping out where the path has a space or another odd character:
# ours, quoted, since the flags reach the compiler through a shell (Ninja).
map="-ffile-prefix-map=$root=."
cxxflags="${cxxflags//"$map"/} '${map//"'"/"'\''"}'"
CXXFLAGS=$cxxflags \
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)" \
  cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
        -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON >/dev/null
cmake --build "$out"
(cd "$out" && cpack -G DEB)
ls "$out"/tovi_*.deb
