#!/usr/bin/env bash
# Builds the Debian package, installs it with dpkg -i (missing dependencies through apt-get -f
# install), then runs the installed program: --version, --help (the folders), a device search
# against two units of the installed simulator, and the window (offscreen, from its module).
# Non-zero on any failure; every step is bounded.
# Usage: scripts/check-package.sh [build-dir]   (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir="${1:-build-package}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive

step() { echo "== $*"; }
fail() { echo "check-package: $*" >&2; exit 1; }

step "Build the package in $build_dir"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
          -DQUILOR_BUILD_TESTS=OFF -DQUILOR_BUILD_BENCH=OFF >/dev/null
fi
timeout 1800 cmake --build "$build_dir" -j 2
rm -f "$build_dir"/quilor200_*.deb
(cd "$build_dir" && timeout 600 cpack -G DEB) || fail "cpack failed"
deb=$(ls "$build_dir"/quilor200_*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb in $build_dir"
echo "Package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,/Description:/p'
contents=$(dpkg-deb --contents "$deb")
for path in ./usr/bin/quilor200 ./usr/bin/quilor200-sim ./usr/bin/quilor-mkdriver ./usr/bin/quilor-mkfirmware \
            ./usr/bin/quilor200-demo ./usr/share/applications/quilor200.desktop \
            ./usr/share/icons/hicolor/scalable/apps/quilor200.svg ./usr/lib/udev/rules.d/70-quilor200.rules \
            ./usr/share/doc/quilor200/README.md ./usr/share/doc/quilor200/install.md \
            ./usr/share/quilor200/demo/QLorSHX.FWR ./usr/lib/quilor200/quilor200-window.so; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done

step "Install it"
if ! timeout 300 $SUDO dpkg -i "$deb"; then
    timeout 600 $SUDO apt-get install -f -y -qq || fail "apt-get -f install failed"
fi
dpkg-query -W -f='${Status}\n' quilor200 | grep -q "install ok installed" || fail "quilor200 is not installed"

step "quilor200 --version"
version=$(timeout 30 /usr/bin/quilor200 --version) || fail "--version failed"
echo "$version"
grep -q "^quilor200 " <<<"$version" || fail "unexpected --version output"

step "quilor200 --help names the folders"
help=$(timeout 30 /usr/bin/quilor200 --help) || fail "--help failed"
grep -q "Installed data folder: /usr/share/quilor200/" <<<"$help" || fail "--help does not name the installed data folder"

step "Headless search against the installed simulator"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quilor-package.XXXXXX")
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$tmp"
}
trap cleanup EXIT
timeout 120 /usr/bin/quilor200-sim --units 2 --dir "$tmp" >"$tmp/sim.out" 2>&1 &
sim_pid=$!
for _ in $(seq 1 100); do
    [ -f "$tmp/ConfigQlg.ini" ] && break
    sleep 0.1
done
[ -f "$tmp/ConfigQlg.ini" ] || { cat "$tmp/sim.out" >&2; fail "the installed simulator did not start"; }
status=0
timeout 60 /usr/bin/quilor200 --headless --app-dir "$tmp" --run search --wait 5 >"$tmp/search.out" 2>&1 || status=$?
cat "$tmp/search.out"
[ "$status" -eq 0 ] || fail "the search ended with status $status"
grep -q "C1 找到设备" "$tmp/search.out" || fail "unit 1 was not found"
grep -q "C2 找到设备" "$tmp/search.out" || fail "unit 2 was not found"
# The start-up memo names both folders of an installed program.
grep -q "Program folder: $tmp/" "$tmp/search.out" || fail "the memo does not name the program folder"
grep -q "Installed data folder: /usr/share/quilor200/" "$tmp/search.out" ||
    fail "the memo does not name the installed data folder"

step "The installed window finds its module (offscreen, a picture of the window)"
QT_QPA_PLATFORM=offscreen timeout 60 /usr/bin/quilor200 --app-dir "$tmp" --screenshot "$tmp/window.png" \
    >"$tmp/window.out" 2>&1 || { cat "$tmp/window.out" >&2; fail "the installed window did not open"; }
[ -s "$tmp/window.png" ] || fail "the installed window made no picture"
echo "check-package: the package builds, installs and runs."
