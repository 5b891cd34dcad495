#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan+UBSan, libFuzzer), writes their seed corpora with the
# project's own encoders and runs each target for SECONDS on its corpus, several at once.
# A crash fails the run and prints the input that caused it.
#   fuzz/run.sh [SECONDS] [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-20}"
[ $# -gt 0 ] && shift
build="${FUZZ_BUILD:-build-fuzz}"
jobs="${JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && compile_jobs=$((jobs - 2)) || compile_jobs="$jobs"

CC=clang CXX=clang++ cmake -S fuzz -B "$build" -G Ninja >/dev/null
cmake --build "$build" -j "$compile_jobs"

targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(value_codec room_server room_client chat_server word_filter json_loaders images wav input_script
           file_names preferences colour_guid save_files world_rebuild bundles)
fi

rm -rf "$build/seeds" "$build/crashes" "$build/logs"
mkdir -p "$build/crashes" "$build/logs"
"$build/make_seeds" "$build/seeds" assets

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:allocator_may_return_null=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
run_one() {
  local t="$1"
  mkdir -p "$build/corpus/$t" "$build/seeds/$t"
  # New finds go to corpus/ (kept between runs); seeds/ is made afresh each time.
  "$build/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=3072 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" \
    "$build/corpus/$t" "$build/seeds/$t" >"$build/logs/$t.log" 2>&1
}

parallel=$((jobs / 2 > 0 ? jobs / 2 : 1))
declare -A pids
running=0
for t in "${targets[@]}"; do
  run_one "$t" &
  pids[$t]=$!
  running=$((running + 1))
  if [ "$running" -ge "$parallel" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done

failed=0
for t in "${targets[@]}"; do
  if wait "${pids[$t]}"; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $t: no crash in ${seconds}s ($runs runs)"
  else
    failed=1
    echo "fuzz: $t: FAILED; the end of its log:"
    tail -n 60 "$build/logs/$t.log"
    for f in "$build/crashes/$t-"*; do
      [ -e "$f" ] || continue
      echo "fuzz: $t: the input that failed ($f), as hex:"
      od -A x -t x1z -v "$f" | head -n 64
    done
  fi
done
exit "$failed"
