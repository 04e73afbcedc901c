#!/usr/bin/env bash
# scripts/setup.sh's install step against a package database of the test's own (dpkg's view
# through DPKG_ADMINDIR, apt's through APT_CONFIG, both in a scratch folder): which sound server
# it installs given what is there, and that it waits for another apt or dpkg holding the locks
# instead of failing. Nothing is downloaded or installed; the build step is a stand-in.
# Usage: setup_test.sh SOURCE_DIR
set -euo pipefail
src=$1
[ "$(id -u)" -eq 0 ] || { echo "apt-get takes its locks only as root: skipped"; exit 0; }

T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir -p "$T/src/scripts" "$T/bin" "$T/dpkg/updates" "$T/dpkg/info" "$T/apt/state" \
         "$T/apt/lists/partial" "$T/apt/cache/archives/partial" "$T/apt/parts" "$T/apt/log"
cp "$src/scripts/setup.sh" "$T/src/scripts/"
printf '#!/bin/sh\nexit 0\n' >"$T/bin/cmake"
chmod +x "$T/bin/cmake"
cat >"$T/apt.conf" <<CONF
Dir::State "$T/apt/state";
Dir::State::status "$T/apt/state/status";
Dir::State::Lists "$T/apt/lists";
Dir::Cache "$T/apt/cache";
Dir::Etc::SourceList "/dev/null";
Dir::Etc::SourceParts "$T/apt/parts";
Dir::Log "$T/apt/log";
CONF

# status OUT INSTALLED... -- ABSENT...: this machine's package list with the ABSENT packages
# taken out and the INSTALLED ones present (as bare entries where they are not).
status() {
  python3 - "$@" <<'PY'
import re, sys
out, rest = sys.argv[1], sys.argv[2:]
cut = rest.index("--")
present, absent = rest[:cut], rest[cut + 1:]
entries = [e for e in open("/var/lib/dpkg/status").read().split("\n\n") if e.strip()]
name = lambda e: re.match(r"Package: (\S+)", e).group(1)
entries = [e for e in entries if name(e) not in absent]
have = {name(e) for e in entries}
entries += [f"Package: {p}\nStatus: install ok installed\nVersion: 1\nArchitecture: all\n"
            f"Maintainer: test <t@example.org>\nDescription: stand-in" for p in present
            if p not in have]
open(out, "w").write("\n\n".join(e.strip("\n") for e in entries) + "\n")
PY
}

sound=(pulseaudio pipewire-pulse pulseaudio-utils)
# apt sees every sound package installed, so whatever setup.sh asks for is already there.
status "$T/apt/state/status" "${sound[@]}" --

# setup KIND...: setup.sh KIND with both scratch views; its output in $T/out.
setup() {
  env PATH="$T/bin:$PATH" DPKG_ADMINDIR="$T/dpkg" APT_CONFIG="$T/apt.conf" \
    bash "$T/src/scripts/setup.sh" "$@" >"$T/out" 2>&1
}

# Which sound packages the tests install, given those already there.
#   installed                    expected to install
cases=(
  ":"                            "pulseaudio pulseaudio-utils"
  "pulseaudio:"                  "pulseaudio-utils"
  "pipewire-pulse:"              "pulseaudio-utils"
  "pulseaudio pipewire-pulse:"   "pulseaudio-utils"
  "pipewire-pulse pulseaudio-utils:" ""
)
for ((i = 0; i < ${#cases[@]}; i += 2)); do
  read -r -a have <<<"${cases[i]%:}"
  absent=()
  for p in "${sound[@]}"; do [[ " ${have[*]} " == *" $p "* ]] || absent+=("$p"); done
  status "$T/dpkg/status" "${have[@]}" -- "${absent[@]}"
  setup test || fail "setup.sh test failed with ${cases[i]%:} installed: $(cat "$T/out")"
  got=$(grep -o '^Installing: .*' "$T/out" | tr ' ' '\n' | grep -E '^(pulseaudio|pipewire)' |
        sort | tr '\n' ' ' || :)
  [ "${got% }" = "${cases[i + 1]}" ] ||
    fail "with '${cases[i]%:}' installed the tests' set-up installs '${got% }', not '${cases[i + 1]}'"
done

# Another apt-get holds the lists' lock for 2 s (an update) and dpkg's front-end lock for 4 s (an
# install): the set-up waits for both and then succeeds.
status "$T/dpkg/status" -- ninja-build
python3 - "$T/apt/lists/lock" "$T/apt/state/lock-frontend" "$T/held" <<'PY' &
import fcntl, sys, time
lists, frontend = open(sys.argv[1], "w"), open(sys.argv[2], "w")
fcntl.lockf(lists, fcntl.LOCK_EX)
fcntl.lockf(frontend, fcntl.LOCK_EX)
open(sys.argv[3], "w").close()
time.sleep(2)
lists.close()
time.sleep(2)
PY
holder=$!
for _ in $(seq 100); do [ -e "$T/held" ] && break; sleep 0.05; done
[ -e "$T/held" ] || fail "the stand-in for another apt-get took no lock"
start=$(date +%s%N)
setup package || fail "setup.sh gave up while another apt held the locks: $(cat "$T/out")"
took=$((($(date +%s%N) - start) / 1000000))
wait $holder
grep -q "^Installing: ninja-build" "$T/out" || fail "nothing was to be installed: $(cat "$T/out")"
[ $took -ge 3500 ] || fail "setup.sh was done after $took ms, before the locks were free"
echo "waited $took ms for the locks"
