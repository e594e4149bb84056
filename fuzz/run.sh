#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# every one of them for SECONDS (default 60), N at a time (-j N, default 1).
# Usage: fuzz/run.sh [-j N] [--build-dir DIR] [--update-corpus] [SECONDS] [TARGET...]
# Each target starts from its kept corpus fuzz/corpus/<target>/, the seeds, fuzz/regressions/<target>/
# and what earlier runs found (DIR/fuzz-corpus/<target>/, where new inputs land), with
# fuzz/dict/<target>.dict when there is one. --update-corpus merges all of it (-merge=1, smallest
# inputs first, by edges) into a new minimal fuzz/corpus/<target>/ afterwards. A failing input lands in
# DIR/fuzz-artifacts/<target>/ and the run ends non-zero. Logs: DIR/fuzz-logs/<target>.log; a
# table of executions, speed (per second of wall time and per second of the fuzzer's own CPU
# time, which is what it gets on an idle core), coverage and corpus size is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
build_dir=build-fuzz
seconds=60
update=0
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        -j*) jobs="${1#-j}"; shift ;;
        --build-dir) build_dir="$2"; shift 2 ;;
        --update-corpus) update=1; shift ;;
        -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
        *) if [[ "$1" =~ ^[0-9]+$ ]]; then seconds="$1"; else targets+=("$1"); fi; shift ;;
    esac
done

# Only clang and its runtime libraries beyond what the project already needs.
scripts/setup.sh --packages-only
if [ ! -f "$build_dir/build.ninja" ]; then
    cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQUILOR_SANITIZE=ON -DQUILOR_FUZZ=ON -DQUILOR_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build_dir" -j 2 --target fuzz_targets quilor-fuzz-seeds

if [ ${#targets[@]} -eq 0 ]; then
    mapfile -t targets < <(cd "$build_dir" && ls fuzz/ | sed -n 's/^fuzz_\(.*\)$/\1/p' | sort)
fi
seeds="$build_dir/fuzz-seeds"
rm -rf "$seeds"
"$build_dir/fuzz/quilor-fuzz-seeds" "$seeds" >/dev/null

export ASAN_OPTIONS="${ASAN_OPTIONS:-halt_on_error=1:abort_on_error=1:detect_leaks=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-halt_on_error=1:print_stacktrace=1}"

# The folders a target reads its inputs from: the first one receives what the run finds.
input_dirs() {
    local t="$1"
    echo "$build_dir/fuzz-corpus/$t"
    [ -d "fuzz/corpus/$t" ] && echo "fuzz/corpus/$t"
    echo "$seeds/$t"
    [ -d "fuzz/regressions/$t" ] && echo "fuzz/regressions/$t"
    return 0
}

run_one() {
    local t="$1" artifacts="$build_dir/fuzz-artifacts/$1/" log="$build_dir/fuzz-logs/$1.log"
    local dict=() dirs
    mkdir -p "$build_dir/fuzz-corpus/$t" "$artifacts" "$build_dir/fuzz-logs"
    [ -f "fuzz/dict/$t.dict" ] && dict=(-dict="fuzz/dict/$t.dict")
    mapfile -t dirs < <(input_dirs "$t")
    local status=0 TIMEFORMAT='%U %S'
    { time "$build_dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "${dict[@]}" "${dirs[@]}" >"$log" 2>&1 || status=$?; } \
        2>"$build_dir/fuzz-logs/$t.cpu"
    if [ "$status" -eq 0 ]; then
        echo "ok      $t"
    else
        echo "FAILED  $t (see $log and $artifacts)"
        return 1
    fi
}

# Merges every input folder of the target into a new minimal corpus and puts it in place of
# fuzz/corpus/<target>/: smallest inputs first, each kept when it reaches an edge no input kept
# before it reaches (edges only, not hit counts: that keeps every edge in a corpus a tenth the
# size; the full one stays in DIR/fuzz-corpus/<target>/ on this machine).
update_corpus() {
    local t="$1" new="$build_dir/fuzz-merge/$1" dirs
    rm -rf "$new"
    mkdir -p "$new"
    mapfile -t dirs < <(input_dirs "$t")
    "$build_dir/fuzz/fuzz_$t" -merge=1 -use_counters=0 -timeout=25 "$new" "${dirs[@]}" \
        >"$build_dir/fuzz-logs/$t.merge.log" 2>&1
    rm -rf "fuzz/corpus/$t"
    mkdir -p fuzz/corpus
    mv "$new" "fuzz/corpus/$t"
    echo "merged  $t: $(ls "fuzz/corpus/$t" | wc -l) inputs, $(du -sk "fuzz/corpus/$t" | cut -f1) KiB in fuzz/corpus/$t"
}
export -f run_one input_dirs update_corpus
export build_dir seconds seeds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1

printf '\n%-14s %11s %8s %9s %7s %7s %7s\n' target executions exec/s exec/cpu-s cov ft corpus
for t in "${targets[@]}"; do
    log="$build_dir/fuzz-logs/$t.log"
    [ -f "$log" ] || continue
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    cpu=$(awk '{ print $1 + $2 }' "$build_dir/fuzz-logs/$t.cpu" 2>/dev/null || true)
    per_cpu=$(awk -v n="${execs:-0}" -v c="${cpu:-0}" 'BEGIN { if (c > 0) printf "%d", n / c; else print "?" }')
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(sed -n 's/.* corp: \([0-9]*\)\/.*/\1/p' <<<"$last")
    printf '%-14s %11s %8s %9s %7s %7s %7s\n' "$t" "${execs:-?}" "${rate:-?}" "$per_cpu" "${cov:-?}" "${ft:-?}" "${corpus:-?}"
done

if [ "$update" -eq 1 ]; then
    echo
    for t in "${targets[@]}"; do update_corpus "$t"; done
fi
exit $status
