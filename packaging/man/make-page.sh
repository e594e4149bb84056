#!/bin/sh
# Makes the manual page of one program, NAME.1.gz: help2man reads the program's own --help, so
# the page cannot drift from it, and adds the hand-written include (examples, exit status,
# program folder, files); the page is compressed with gzip -9n (no name, no time stamp).
# The program runs without a display (QT_QPA_PLATFORM=offscreen; --help is console-only), under
# its installed name, and the folder lines its --help ends with are shown as they read for the
# installed program run by a user without --app-dir, not as they read in the build folder (each
# a paragraph of its own, so that the page does not run them into the text above).
# Usage: [HELP2MAN=path] make-page.sh NAME PROGRAM INCLUDE VERSION OUTPUT.1.gz [SOURCE_DATE_EPOCH]
set -eu
name=$1 program=$2 include=$3 version=$4 output=$5
if [ -n "${6:-}" ]; then SOURCE_DATE_EPOCH=$6; export SOURCE_DATE_EPOCH; fi

work="$output.work"
rm -rf "$work"
mkdir -p "$work"
# help2man names the page after the file it runs: a wrapper of the program's own name.
cat >"$work/$name" <<WRAPPER
#!/bin/bash
set -o pipefail
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
(exec -a "$name" "$program" "\$@") </dev/null |
    sed -e 's|^\(  Program folder of this run: \).*|\n\1~/.local/share/quilor200/\n|' \\
        -e 's|^\(  Installed data folder: \).*|\1/usr/share/quilor200/|'
WRAPPER
chmod +x "$work/$name"

timeout 60 "${HELP2MAN:-help2man}" --no-info --section=1 --version-string="$version" \
    --source="quilor200 $version" --manual="Quilor200 bench controller" \
    --include="$include" --output="$work/$name.1" "$work/$name"
gzip -9n -c "$work/$name.1" >"$work/$name.1.gz"
mv -f "$work/$name.1.gz" "$output"
rm -rf "$work"
