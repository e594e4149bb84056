#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian's own tools would: lintian (any error or
# warning fails, but for the overrides of packaging/lintian-overrides, each below its reason),
# then installs it with dpkg -i (missing dependencies through apt-get -f install) and checks the
# installed files: the AppStream metadata (appstreamcli validate --no-net), the desktop entry
# (desktop-file-validate), a manual page for every program in /usr/bin that man renders without a
# warning (man -l, and `man quilor200` by name); then runs the installed program: --version,
# --help (the folders), a device search against two units of the installed simulator, and the
# window (offscreen, from its module).
# Non-zero on any failure; every step is bounded. Prints how long lintian took.
# Usage: scripts/check-package.sh [build-dir]   (default: build-package)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh --packages-only   # lintian, appstream, desktop-file-utils, man-db, help2man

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
# Whatever the programs are called: a manual page for each, and the package's own documents.
programs=$(sed -n 's|.* \./usr/bin/\([^/][^/]*\)$|\1|p' <<<"$contents")
for program in $programs; do
    grep -q " ./usr/share/man/man1/$program.1.gz\$" <<<"$contents" ||
        fail "the package has no manual page for $program (is help2man installed? scripts/setup.sh)"
done
for path in ./usr/share/doc/quilor200/copyright ./usr/share/doc/quilor200/changelog.gz; do
    grep -q " $path\$" <<<"$contents" || fail "the package lacks $path"
done
metainfo=$(sed -n 's|.* \.\(/usr/share/metainfo/[^/]*\.metainfo\.xml\)$|\1|p' <<<"$contents")
[ -n "$metainfo" ] || fail "the package has no AppStream metadata in /usr/share/metainfo"

step "lintian"
# Every override needs its reason: a comment line right above it.
awk '/^[^#[:space:]]/ && prev !~ /^#/ { print FILENAME ":" FNR ": an override without a reason: " $0; bad = 1 }
     { prev = $0 } END { exit bad }' packaging/lintian-overrides || fail "packaging/lintian-overrides"
lintian_start=$(date +%s)
status=0
timeout 600 lintian --fail-on error,warning --show-overrides "$deb" >"$build_dir/lintian.txt" 2>&1 || status=$?
grep -v "^running with root privileges" "$build_dir/lintian.txt" || true
echo "lintian took $(( $(date +%s) - lintian_start )) s"
[ "$status" -eq 0 ] || fail "lintian found errors or warnings (status $status; see above)"
if grep -q "^[EW]: " "$build_dir/lintian.txt"; then fail "lintian found errors or warnings"; fi

step "Install it"
if ! timeout 300 $SUDO dpkg -i "$deb"; then
    timeout 600 $SUDO apt-get install -f -y -qq || fail "apt-get -f install failed"
fi
dpkg-query -W -f='${Status}\n' quilor200 | grep -q "install ok installed" || fail "quilor200 is not installed"

step "AppStream metadata and desktop entry"
timeout 60 appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate failed on $metainfo"
timeout 60 desktop-file-validate /usr/share/applications/quilor200.desktop ||
    fail "desktop-file-validate failed on /usr/share/applications/quilor200.desktop"

step "Manual pages"
for program in $programs; do
    page=/usr/share/man/man1/$program.1.gz
    # A dpkg configuration that drops manual pages (path-exclude, as in slim containers) ends here.
    [ -f "$page" ] || fail "$page is not installed (does /etc/dpkg/dpkg.cfg.d exclude /usr/share/man?)"
    rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man --warnings -E UTF-8 -l "$page" 2>"$build_dir/man.err") ||
        fail "man -l $page failed"
    if [ -s "$build_dir/man.err" ]; then cat "$build_dir/man.err" >&2; fail "man warns about $page"; fi
    grep -q "^NAME" <<<"$rendered" && grep -q "^EXIT STATUS" <<<"$rendered" && grep -q "^EXAMPLES" <<<"$rendered" ||
        fail "$page lacks NAME, EXIT STATUS or EXAMPLES"
    echo "$page: $(wc -l <<<"$rendered") lines"
done
[ "$(timeout 30 man -w quilor200)" = /usr/share/man/man1/quilor200.1.gz ] || fail "man quilor200 does not find the page"
LC_ALL=C.UTF-8 timeout 30 man -P cat quilor200 2>/dev/null | grep -q "bench controller for Quilor200SH" ||
    fail "man quilor200 shows no page"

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
echo "check-package: the package builds, passes lintian, installs and runs."
