#!/usr/bin/env bash
# Makes the user guide's pictures of the real main window (docs/images/*.png): the program runs
# under xvfb-run against four simulated units and saves a picture of itself (--screenshot).
set -euo pipefail
cd "$(dirname "$0")/.."

# QUILOR_BUILD_DIR chooses another build folder (default: build).
build=${QUILOR_BUILD_DIR:-build}
scripts/setup.sh "$build" quilor200 quilor200-sim quilor-mkdriver quilor-mkfirmware

out=docs/images
mkdir -p "$out"
dir=$(mktemp -d "${TMPDIR:-/tmp}/quilor-shots.XXXXXX")
sim_pid=""
cleanup() {
    if [ -n "$sim_pid" ]; then
        kill "$sim_pid" 2>/dev/null || true
        wait "$sim_pid" 2>/dev/null || true
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

"$build"/tools/quilor-mkdriver --demo "$dir" >/dev/null
"$build"/tools/quilor-mkfirmware --demo "$dir" --version V1.20
"$build"/src/sim/quilor200-sim --units 4 --dir "$dir" >/dev/null &
sim_pid=$!
for _ in $(seq 1 50); do
    [ -f "$dir/ConfigQlg.ini" ] && break
    sleep 0.1
done
srec_cat -generate 0 0x1800 -repeat-string "Quilor200SH demo bench. " -o "$dir/sample.hex" -intel

# One program run per picture; each run searches the four units first.
shot() {
    local file=$1
    shift
    if command -v xvfb-run >/dev/null; then
        xvfb-run -a -s "-screen 0 1280x1024x24" "$build"/src/app/quilor200 --app-dir "$dir" --screenshot "$out/$file" "$@"
    else
        QT_QPA_PLATFORM=offscreen "$build"/src/app/quilor200 --app-dir "$dir" --screenshot "$out/$file" "$@"
    fi
    echo "$out/$file"
}

shot start.png
shot chip-chosen.png --chip SH79F161
# The window in English and in Simplified Chinese (--lang; the design's own texts are the default).
shot window-en.png --lang en --chip SH79F161 --load "$dir/sample.hex"
shot window-zh.png --lang zh --chip SH79F161 --load "$dir/sample.hex"
shot file-loaded.png --chip SH79F161 --load "$dir/sample.hex" --page main
shot auto-run.png --chip SH79F161 --load "$dir/sample.hex" --run auto
shot read-back.png --chip SH79F161 --run read-main --page read
shot option-dialog.png --chip SH79F9476Px --option OSC=0011 --option LVRLE=01 --option OpWDT=1010 --page option
shot bit-panel.png --chip SH32F205P --security RDP=1 --security WRP1=0x09 --option OP_IWDT=0101 --page option
shot security.png --chip SH79F168 --security S1CP0=1 --security S2CP3=1 --security US0=1 --page security

# Projects and packages: a project saved on the console and loaded by the window; a programmer
# name written into the units and queried in the set-up dialog; the password dialog; the
# encrypted download of a package bound to that name.
headless() { "$build"/src/app/quilor200 --headless --app-dir "$dir" "$@" >/dev/null; }
headless --chip SH79F161 --load "$dir/sample.hex" --set SpinEditNum=1000 --save-project "$dir/demo.ptv"
shot project-loaded.png --project "$dir/demo.ptv"
headless --run set-programmer --programmer LINE-7 --description "Bench 7, second floor"
shot programmer-setup.png --run query-programmer --dialog setup
shot password-dialog.png --dialog password
printf 'demo-password\n' >"$dir/password.txt"
headless --project "$dir/demo.ptv" --save-package "$dir/demo.ecf" --programmer LINE-7 --password-file "$dir/password.txt"
shot encrypted-download.png --package "$dir/demo.ecf" --run download-encrypted

# The result records: the runs above and two automatic runs with serial numbers fill
# results.sqlite in the program folder; the picture is of the yield view.
headless --chip SH79F161 --load "$dir/sample.hex" --set CheckBoxSN=1 --set SNEdit=0x00001000 --run auto
headless --chip SH79F161 --load "$dir/sample.hex" --set CheckBoxSN=1 --set SNEdit=0x00001004 --run auto
shot records.png --dialog records

# The firmware upgrade: unit 2 announces older firmware; the search upgrades it and finds it again.
kill "$sim_pid" 2>/dev/null || true
wait "$sim_pid" 2>/dev/null || true
rm -f "$dir/ConfigQlg.ini"
"$build"/src/sim/quilor200-sim --units 4 --dir "$dir" --fault 2:firmware=V1.00 >/dev/null &
sim_pid=$!
for _ in $(seq 1 50); do
    [ -f "$dir/ConfigQlg.ini" ] && break
    sleep 0.1
done
shot upgrade.png
