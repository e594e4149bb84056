#!/usr/bin/env bash
# Runs the program. With arguments, they go to quilor200 itself (./run.sh --help).
# Without arguments, the demo bench: four simulated units on pseudo-terminals in a temporary
# program folder, and the program against them, with its window when a display is available,
# otherwise on the console (the device search, then an automatic run on a sample file).
set -euo pipefail
cd "$(dirname "$0")"

# QUILOR_BUILD_DIR chooses another build folder (default: build).
build=${QUILOR_BUILD_DIR:-build}
scripts/setup.sh "$build" quilor200 quilor200-sim quilor-mkdriver quilor-mkfirmware

app="$build/src/app/quilor200"
if [ $# -gt 0 ]; then
    exec "$app" "$@"
fi

demo=$(mktemp -d "${TMPDIR:-/tmp}/quilor-demo.XXXXXX")
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$demo"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Test flash drivers for the ARM-class chips, when the tool is built.
if [ -x "$build"/tools/quilor-mkdriver ]; then
    "$build"/tools/quilor-mkdriver --demo "$demo" >/dev/null
fi
# The firmware file of the simulated units, whose version (V1.20) they announce: the program finds
# it at start-up and leaves units of that version as they are.
"$build"/tools/quilor-mkfirmware --demo "$demo" --version V1.20

"$build"/src/sim/quilor200-sim --units 4 --dir "$demo" --pace &
sim_pid=$!
for _ in $(seq 1 50); do
    [ -f "$demo/ConfigQlg.ini" ] && break
    sleep 0.1
done
if [ ! -f "$demo/ConfigQlg.ini" ]; then
    echo "The simulator did not start." >&2
    exit 1
fi

# A sample object file: 6 KiB of text, as Intel HEX.
srec_cat -generate 0 0x1800 -repeat-string "Quilor200SH demo bench. " -o "$demo/sample.hex" -intel

chip=SH79F161
echo "Demo bench: 4 simulated units, program folder $demo"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
    echo "Chip $chip is chosen and $demo/sample.hex loaded; press 自动 (F5) to program the four units."
    status=0
    "$app" --app-dir "$demo" --chip "$chip" --load "$demo/sample.hex" || status=$?
    exit "$status"
fi

echo "No display: the console front end."
echo "== Device search"
"$app" --headless --app-dir "$demo" --run search
echo
echo "== Automatic run of $chip with $demo/sample.hex"
status=0
"$app" --headless --app-dir "$demo" --chip "$chip" --load "$demo/sample.hex" --run auto || status=$?
exit "$status"
