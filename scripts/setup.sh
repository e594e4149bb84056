#!/usr/bin/env bash
# Installs the Debian packages the project needs, when any is missing, then configures and builds.
# Usage: scripts/setup.sh [build-dir] [targets...]
#        scripts/setup.sh --packages-only     (install what is missing, build nothing)
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(cmake ninja-build g++ pkg-config python3
          qt6-base-dev qt6-serialport-dev libgl-dev
          libqt6sql6-sqlite libqt6sql6-psql postgresql
          libgtest-dev libgmock-dev libbenchmark-dev
          srecord socat xvfb xauth fonts-wqy-microhei)
# python3 (its standard library only) makes the chip catalogue's tables from src/core/chips/chips.json.
# The sanitizer and fuzzing builds (fuzz/run.sh, .ci/run): clang, its runtimes (libFuzzer,
# AddressSanitizer, UndefinedBehaviorSanitizer) and llvm-symbolizer for readable reports.
packages+=(clang libclang-rt-14-dev llvm)
# The translations: lupdate and lrelease (qt6-l10n-tools) and their CMake functions (qt6-tools-dev);
# Qt's own texts in Chinese (message box buttons, file dialogs, the command line's help).
packages+=(qt6-l10n-tools qt6-tools-dev qt6-translations-l10n)
packages+=(dpkg-dev)  # dpkg-shlibdeps: the Debian package's library dependencies
packages+=(help2man)  # the manual pages, made from each program's --help at build time
# The package check (scripts/check-package.sh): Debian's package checker, the AppStream and
# desktop-entry validators, and man to render the installed pages.
packages+=(lintian appstream desktop-file-utils man-db)
# The service's tests (--serve): curl as the HTTP client, the bench board in a headless browser,
# /metrics read by the Prometheus client's own parser.
packages+=(curl chromium python3-prometheus-client)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    SUDO=""
    if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -qq
    $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

if [ "${1:-}" = "--packages-only" ]; then exit 0; fi

build_dir="${1:-build}"
shift || true
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build_dir" -j "$(nproc)" ${1:+--target "$@"}
