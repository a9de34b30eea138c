#!/usr/bin/env bash
# Builds the package with the sanitizers and runs its tests under them:
#   build-asan/  AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer: every test, the
#                end-to-end window tests under Xvfb included, whose programs are instrumented too
#                (the soaks play a tenth of their runs here: tests/support/soak.h);
#   build-tsan/  ThreadSanitizer: the tests of the window host's threads and the shared console
#                (label host) and the end-to-end window tests (label e2e).
# Built with g++, the compiler of the everyday build and of CI, so that the instrumented code is
# the code that ships; clang builds the package as well (see CONTRIBUTING.md).
#
# Every report fails the run. The sanitizers write their reports to files in <build>/sanitizer-logs
# rather than to standard error, because a child program's standard error is the launcher's text
# screen, where a report would be drawn and lost; the files are printed at the end.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
jobs=$(nproc)
supp=$top/tests/sanitizers
failed=0

# Runs ctest in build directory $1 with the remaining arguments; then fails if any report was
# written, whatever the tests' statuses said.
run_tests() {
  local build=$1
  shift
  local logs=$top/$build/sanitizer-logs
  rm -rf "$logs"
  mkdir -p "$logs"
  local status=0
  (cd "$build" && "$@") || status=$?
  if compgen -G "$logs/*" >/dev/null; then
    echo "== $build: sanitizer reports:"
    cat "$logs"/*
    status=1
  fi
  return $status
}

# -O1 with line tables only: the build takes little more than half as long as with -O2 and full
# debug information, and every frame of a report still names its function, file and line.
configure_and_build() {
  local build=$1 sanitizers=$2
  shift 2
  CC=gcc CXX=g++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPLAYDEN_WERROR=ON \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1" -DPLAYDEN_SANITIZE="$sanitizers" >/dev/null
  nice cmake --build "$build" -j"$jobs" "$@"
}

# --- Addresses, leaks and undefined behaviour: the whole suite ------------------------------------
start=$SECONDS
echo "== build-asan: address,undefined"
configure_and_build build-asan address,undefined
# fast_unwind_on_malloc=0: libdbus, reached through SDL, has no frame pointers, and the leak
# suppression names one of its frames, which only the full unwinder sees.
asan=(halt_on_error=1 abort_on_error=0 detect_leaks=1 detect_stack_use_after_return=1
  check_initialization_order=1 strict_init_order=1 fast_unwind_on_malloc=0
  "log_path=$top/build-asan/sanitizer-logs/asan")
export ASAN_OPTIONS=$(IFS=:; echo "${asan[*]}")
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_path=$top/build-asan/sanitizer-logs/ubsan"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
run_tests build-asan nice ctest --output-on-failure -j"$jobs" -LE browser || failed=1
unset ASAN_OPTIONS UBSAN_OPTIONS LSAN_OPTIONS
asan_seconds=$((SECONDS - start))
echo "== build-asan took ${asan_seconds}s"

# --- Threads: the window host and the shared console -------------------------------------------
start=$SECONDS
echo "== build-tsan: thread"
configure_and_build build-tsan thread --target host_tests window_e2e_test
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_path=$top/build-tsan/sanitizer-logs/tsan"
# Address-space randomisation off for the run: newer kernels randomise mappings more widely than
# the thread sanitizer's shadow memory layout allows.
norandom=()
if setarch "$(uname -m)" -R true 2>/dev/null; then norandom=(setarch "$(uname -m)" -R); fi
run_tests build-tsan nice "${norandom[@]}" ctest --output-on-failure -j"$jobs" -L 'host|e2e' || failed=1
unset TSAN_OPTIONS
tsan_seconds=$((SECONDS - start))
echo "== build-tsan took ${tsan_seconds}s"

echo "== sanitizers: address,undefined ${asan_seconds}s, thread ${tsan_seconds}s"
if ((failed)); then
  echo "== sanitizers: FAILED" >&2
  exit 1
fi
echo "== sanitizers: clean"
