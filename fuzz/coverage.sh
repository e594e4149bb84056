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
        receive) echo app/receive.cpp bench/channels.cpp wire/frame_codec.cpp link/replies.cpp link/identify.cpp \
                      maint/firmware.cpp jobs/encrypted_download.cpp ;;
        intel_hex) echo images/intel_hex.cpp images/text_io.h ;;
        srecord) echo images/srecord.cpp images/text_io.h ;;
        binary) echo images/binary_file.cpp ;;
        opf) echo images/opf.cpp ;;
        port_list) echo link/port_list.cpp ;;
        log_config) echo app/log_config.cpp ;;
        flash_driver) echo maint/flash_driver.cpp ;;
        project|package) echo jobs/container.cpp jobs/projects.cpp ;;
        records) echo jobs/records.cpp ;;
        firmware) echo maint/firmware.cpp ;;
        *) echo "no such fuzz target: $1" >&2; return 1 ;;
    esac
}

# Functions of those files that the target's bytes cannot reach by design (writers, dialog
# handlers, the upgrade's reply side), as one extended regular expression of unqualified names;
# "fed" below is the rest.
not_fed_of() {
    local writers='CreateOutputFile|FinishOutputFile|ClipRange|OutputBuffer::[A-Za-z_0-9]+'
    local jobs='RunUnattendedDownload|UpgradeFailed|SaveProjectCheck|CreatePackageCheck|Refuse'
    case "$1" in
        # Operator commands and timers that share the files of the receive path.
        # (The search's wait for silent units, a search that cuts off an upgrade, and the refusals
        # of the firmware file, which the firmware target feeds, as well.)
        receive) echo "SearchDevices|RunProbeSchedule|BitBtnFindDevClick|ResearchDevices|EncryptDownLoadClick|ComputeDownloadKey|DoFirmwareUpgrade1Click|FirmwareWorkPending|FirmwareUpgradeTimedOut|RunSearchGiveUp|MarkChannelsWithoutUnit|FirmwareUpgradeCutOff|Refuse" ;;
        intel_hex) echo "WriteIntelHexFile|WriteRecord|WriteExtendedLinear|$writers" ;;
        srecord) echo "WriteSRecordFile|WriteRecord|$writers" ;;
        binary) echo "WriteBinaryFile" ;;
        port_list) echo "PortListFileText|ReplaceFile|PortNameLess" ;;
        log_config) echo "CheckBoxLogClick|RadioGrpCreatClick|SpeedButtonOPChosen" ;;
        records) echo "CheckProgrammerIdentity|HasVisibleCharacter|AllBelow0x80" ;;
        # The entries load the job and save it as its own kind (read, write, read): the operator
        # commands' checks and the unattended download are not fed, nor the other kind's writer; a
        # project has no identity block.
        project) echo "$jobs|CreatePackageFile|WriteKeyBlock|WriteIdentityText|IdentityCheck|ReadIdentityText|IdentityIsUsable" ;;
        package) echo "$jobs|SaveProjectFile" ;;
        firmware) echo "StartFirmwareUpgrade|ContinueFirmwareUpgrade|FirmwareUpgradeTimedOut|FirmwareUpgradeCutOff|DoFirmwareUpgrade1Click|FirmwareWorkPending|VersionIsOlder|VersionNumbers|SplitVersion|TextIsOlder" ;;
        *) echo '$^' ;;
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

# The paths under which the coverage data knows the files `src/core/F...`: a header is compiled
# from the include root of the layer that includes it (a link to its folder in the build tree), so
# its path there is not the one under src/.
mapped_files() {
    local profdata=$1 path real wanted
    shift
    llvm-cov export "$replay" -instr-profile="$profdata" -summary-only |
        grep -o '"filename":"[^"]*"' | sed 's/^"filename":"//; s/"$//' | sort -u |
        while read -r path; do
            real=$(realpath -m "$path")
            for wanted in "$@"; do
                if [ "$real" = "$PWD/$wanted" ]; then echo "$path"; fi
            done
        done
}

for t in "${targets[@]}"; do
    sources=()
    for f in $(sources_of "$t"); do sources+=("src/core/$f"); done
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
    mapfile -t files < <(mapped_files "$profiles/$t.profdata" "${sources[@]}")
    [ ${#files[@]} -gt 0 ] || files=("${sources[@]}")
    llvm-cov report "$replay" -instr-profile="$profiles/$t.profdata" "${files[@]}" |
        awk -v root="$PWD/" '
            BEGIN { printf "%-34s %7s %7s %8s   %s\n", "file", "lines", "missed", "cover", "(functions run of all)" }
            $NF ~ /%$/ && $1 != "Filename" {
                file = $1; sub(root, "", file); sub(/^.*include_roots\/[^\/]*\//, "src/", file)
                printf "%-34s %7s %7s %8s   (%d of %d)\n", file, $8, $9, $10, $5 - $6, $5
            }'
    # The same by function: the functions the target cannot reach are set apart, the rest summed.
    llvm-cov report "$replay" -instr-profile="$profiles/$t.profdata" --show-functions "${files[@]}" |
        awk '$NF ~ /%$/ && $1 != "TOTAL" && $1 != "Name" { print $1, $(NF-5), $(NF-4) }' |
        sed 's/^[^ ]*\.\(cpp\|h\)://' | c++filt |
        awk -v skip="$(not_fed_of "$t")" '
            {
                missed = $NF; lines = $(NF - 1); name = $0
                sub(/ +[0-9]+ +[0-9]+ *$/, "", name); gsub(/\(anonymous namespace\)::/, "", name)
                short = name; sub(/\(.*/, "", short); gsub(/\[abi:[a-z0-9]+\]/, "", short)
                if (short ~ ("(^|::)(" skip ")$")) { out[short] = 1; next }
                fed += lines; miss += missed
                if (missed > 0) part[short] = part[short] sprintf(" %d of %d lines", lines - missed, lines)
            }
            END {
                printf "%-34s %7d %7d %7.2f%%\n", "fed code", fed, miss, fed ? 100 * (fed - miss) / fed : 0
                for (f in part) printf "  partly run:      %s:%s\n", f, part[f]
                for (f in out) printf "  not fed (by design): %s\n", f
            }'
    if [ "$uncovered" -eq 1 ]; then
        # The lines with a zero count, as ranges "file:first-last: text of the first".
        for f in "${files[@]}"; do
            llvm-cov show "$replay" -instr-profile="$profiles/$t.profdata" "$f" -show-line-counts -use-color=false |
                awk -v file="$(echo "${f#"$PWD"/}" | sed 's|^.*include_roots/[^/]*/|src/|')" '
                    function flush() { if (first) printf "  not reached  %s:%s%s: %s\n", file, first, (last > first ? "-" last : ""), text; first = 0 }
                    /^ *[0-9]+\| *0\|/ {
                        split($0, p, "|"); line = p[1] + 0
                        if (first && line == last + 1) { last = line; next }
                        flush()
                        first = last = line
                        text = substr($0, length(p[1]) + length(p[2]) + 3); sub(/^ */, "", text)
                        next
                    }
                    /^ *[0-9]+\|/ { split($0, p, "|"); c = p[2]; gsub(/ /, "", c); if (c != "") flush() }
                    END { flush() }'
        done
    fi
done
