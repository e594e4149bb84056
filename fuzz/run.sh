#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs
# every one of them for SECONDS (default 60), N at a time (-j N, default 1).
# Usage: fuzz/run.sh [-j N] [--build-dir DIR] [SECONDS] [TARGET...]
# The corpus grows in DIR/fuzz-corpus/<target>; a failing input lands in DIR/fuzz-artifacts/<target>/
# and the run ends non-zero. Logs: DIR/fuzz-logs/<target>.log; a summary table is printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=1
build_dir=build-fuzz
seconds=60
targets=()
while [ $# -gt 0 ]; do
    case "$1" in
        -j) jobs="$2"; shift 2 ;;
        -j*) jobs="${1#-j}"; shift ;;
        --build-dir) build_dir="$2"; shift 2 ;;
        -h|--help) sed -n '2,6p' "$0"; exit 0 ;;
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

run_one() {
    local t="$1" corpus="$build_dir/fuzz-corpus/$1" artifacts="$build_dir/fuzz-artifacts/$1/"
    local log="$build_dir/fuzz-logs/$1.log"
    mkdir -p "$corpus" "$artifacts" "$build_dir/fuzz-logs" "fuzz/regressions/$t"
    if "$build_dir/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=25 -print_final_stats=1 \
        -artifact_prefix="$artifacts" "$corpus" "$seeds/$t" "fuzz/regressions/$t" >"$log" 2>&1; then
        echo "ok      $t"
    else
        echo "FAILED  $t (see $log and $artifacts)"
        return 1
    fi
}
export -f run_one
export build_dir seconds seeds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=1

printf '\n%-14s %12s %8s %8s %8s\n' target executions cov ft corpus
for t in "${targets[@]}"; do
    log="$build_dir/fuzz-logs/$t.log"
    [ -f "$log" ] || continue
    execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    last=$(grep -E '^#[0-9]+.*cov: ' "$log" | tail -1 || true)
    cov=$(sed -n 's/.*cov: \([0-9]*\).*/\1/p' <<<"$last")
    ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$last")
    corpus=$(ls "$build_dir/fuzz-corpus/$t" | wc -l)
    printf '%-14s %12s %8s %8s %8s\n' "$t" "${execs:-?}" "${cov:-?}" "${ft:-?}" "$corpus"
done
exit $status
