#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/) with clang, libFuzzer and the address and undefined-behaviour
# sanitizers into build-fuzz/, and runs each for SECONDS (default 60), two at a time. Each target
# starts from a copy of its seed corpus in build-fuzz/corpus/, so the committed corpus in
# fuzz/corpus/ grows only when someone adds a file to it on purpose.
# Exits non-zero when a target finds a crash, naming the input that makes it.
#   ./scripts/fuzz.sh [SECONDS]
set -euo pipefail
seconds=${1:-60}
top=$(cd "$(dirname "$0")/.." && pwd)
build=$top/build-fuzz
targets=(fuzz_word_file fuzz_word_list_round_trip fuzz_tune_parser fuzz_text_to_number fuzz_played_tunes)
parallel=$(( $(nproc) < 2 ? 1 : 2 ))

echo "== Fuzzing: ${#targets[@]} targets, ${seconds} s each"
if ! command -v clang++ >/dev/null; then
  echo "fuzz: clang++ is missing: run ./scripts/setup.sh (it installs scripts/packages.txt)" >&2
  exit 1
fi
CC=clang CXX=clang++ cmake -S "$top" -B "$build" -DPLAYDEN_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$parallel" --target "${targets[@]}"

# Runs one target: its output goes to build-fuzz/logs/TARGET.log, its exit status to
# TARGET.status beside it, and an input that crashes it to build-fuzz/crashes/TARGET/.
run() {
  local target=$1
  local corpus=$build/corpus/$target crashes=$build/crashes/$target/ log=$build/logs/$target.log
  mkdir -p "$corpus" "$crashes" "$build/logs"
  touch "$build/logs/$target.start"  # crash inputs newer than this are this run's
  local seed
  for seed in "$top/fuzz/corpus/$target/"*; do
    [ -e "$corpus/${seed##*/}" ] || cp "$seed" "$corpus/"
  done
  local dict=()
  case $target in *tune*) dict=(-dict="$top/fuzz/tune_notation.dict") ;; esac
  local status=0
  "$build/fuzz/$target" "$corpus" "${dict[@]}" -max_total_time="$seconds" -timeout=20 \
    -print_final_stats=1 -artifact_prefix="$crashes" >"$log" 2>&1 || status=$?
  echo "$status" >"$build/logs/$target.status"
}

# Two at a time at most: the machines have two cores.
for target in "${targets[@]}"; do
  while (( $(jobs -rp | wc -l) >= parallel )); do wait -n; done
  run "$target" &
done
wait

failed=()
for target in "${targets[@]}"; do
  status=$(cat "$build/logs/$target.status" 2>/dev/null || echo "unknown")
  log=$build/logs/$target.log
  done_line=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | tail -n 1 || true)
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  echo "$target: ${runs:-?} runs; ${done_line:-no final statistics}"
  if [ "$status" != 0 ]; then
    failed+=("$target")
    echo "FAILED: $target (exit $status); from $log:" >&2
    grep -E -A3 'invariant broken|ERROR: |runtime error|deadly signal' "$log" | head -n 20 >&2 || true
    find "$build/crashes/$target" -type f -newer "$build/logs/$target.start" | while read -r input; do
      echo "  crash input: $input (run it again: $build/fuzz/$target $input)" >&2
    done
  fi
done
if ((${#failed[@]})); then
  echo "fuzz: ${failed[*]} found a crash" >&2
  exit 1
fi
