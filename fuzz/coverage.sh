#!/usr/bin/env bash
# Line coverage of the code each fuzz target feeds, from its kept inputs: builds the entries with
# clang's source-based coverage (-fprofile-instr-generate -fcoverage-mapping, no sanitizers) in
# DIR (default build-cov/), replays fuzz/corpus/<target>/ and fuzz/regressions/<target>/ through
# the target (quilor-fuzz-replay, as the fuzzer runs them) and prints llvm-cov's per-file report
# of the target's own source files, then the lines of those files no input reached.
# Usage: fuzz/coverage.sh [--build-dir DIR] [--no-uncovered] [TARGET...]   (default: every target)
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=build-cov
uncovered=1
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        --build-dir) build_dir="$2"; shift 2 ;;
        --no-uncovered) uncovered=0; shift ;;
        -h|--help) sed -n '2,7p' "$0"; exit 0 ;;
        *) targets+=("$1"); shift ;;
    esac
done
if [ ${#targets[@]} -eq 0 ]; then
    targets=(receive intel_hex srecord binary opf port_list log_config flash_driver project package records firmware)
fi

# The source files whose code a target feeds (its reader, or the receive path and the reply
# handling), relative to src/core/.
sources_of() {
    case "$1" in
        receive) echo link/receive.cpp link/frame_codec.cpp link/replies.cpp link/identify.cpp maint/firmware.cpp \
                      jobs/encrypted_download.cpp ;;
        intel_hex) echo images/intel_hex.cpp images/text_io.h ;;
        srecord) echo images/srecord.cpp images/text_io.h ;;
        binary) echo images/binary_file.cpp ;;
        opf) echo images/opf.cpp ;;
        port_list) echo link/port_list.cpp ;;
        log_config) echo app/log_config.cpp ;;
        flash_driver) echo maint/flash_driver.cpp ;;
        project|package) echo jobs/container.cpp ;;
        records) echo jobs/records.cpp ;;
        firmware) echo maint/firmware.cpp ;;
        *) echo "no such fuzz target: $1" >&2; return 1 ;;
    esac
}

# llvm-profdata and llvm-cov come with Debian's llvm package (scripts/setup.sh installs it).
scripts/setup.sh --packages-only
for tool in llvm-profdata llvm-cov; do
    command -v "$tool" >/dev/null || { echo "$tool not found (Debian package llvm)" >&2; exit 1; }
done

flags="-fprofile-instr-generate -fcoverage-mapping"
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
        -DCMAKE_EXE_LINKER_FLAGS="-fprofile-instr-generate" \
        -DQUILOR_BUILD_TESTS=OFF -DQUILOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" -j 2 --target quilor-fuzz-replay
replay="$build_dir/fuzz/quilor-fuzz-replay"
profiles="$build_dir/fuzz-profiles"
mkdir -p "$profiles"

for t in "${targets[@]}"; do
    files=()
    for f in $(sources_of "$t"); do files+=("src/core/$f"); done
    inputs=()
    for d in "fuzz/corpus/$t" "fuzz/regressions/$t"; do [ -d "$d" ] && inputs+=("$d"); done
    echo
    echo "==== $t"
    if [ ${#inputs[@]} -eq 0 ]; then
        echo "no kept inputs (fuzz/corpus/$t is missing)"
        continue
    fi
    rm -f "$profiles/$t".*
    LLVM_PROFILE_FILE="$profiles/$t.%p.profraw" "$replay" "$t" "${inputs[@]}"
    llvm-profdata merge -sparse "$profiles/$t".*.profraw -o "$profiles/$t.profdata"
    llvm-cov report "$replay" -instr-profile="$profiles/$t.profdata" "${files[@]}" |
        awk 'NR == 1 || /^-/ || /^(src|TOTAL)/' |
        awk '{ if ($0 ~ /^-/) print; else printf "%-32s %8s %8s %8s  (regions %s %s %s, functions %s %s %s)\n", $1, $8, $9, $10, $2, $3, $4, $5, $6, $7 }'
    if [ "$uncovered" -eq 1 ]; then
        # Every line with a zero count, as "file:line: text".
        llvm-cov show "$replay" -instr-profile="$profiles/$t.profdata" "${files[@]}" -show-line-counts \
            -use-color=false -path-equivalence=/,/ 2>/dev/null |
            awk -v root="$PWD/" '
                /^\/.*:$/ { file = substr($0, 1, length($0) - 1); sub(root, "", file); next }
                /^ *[0-9]+\| *0\|/ {
                    split($0, p, "|"); line = p[1]; gsub(/ /, "", line)
                    text = substr($0, index($0, p[3]))
                    sub(/^ */, "", text)
                    printf "  not reached  %s:%s: %s\n", file, line, text
                }'
    fi
done
