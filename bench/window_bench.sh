#!/usr/bin/env bash
# The window's costs, measured under a virtual X server (Xvfb):
#   - CPU used by PLAYDEN idling at its menu for 20 s (target: under 0.1% of one core),
#   - time from start to the first frame shown, next to a bare SDL2 window built here
#     (target: within 1.2 x of it),
#   - resident memory at the menu (target: under 20 MB),
#   - CPU used by each activity in its own window while its first question waits for a key
#     (target: under 0.1% of one core, as at the menu).
# Usage: bench/window_bench.sh [BUILD_DIR]   (default build/; PLAYDEN must be built there)
# Needs: xvfb, xdotool, libx11-dev, libsdl2-dev, g++. Not run by the tests.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
playden="$build/bin/PLAYDEN"
[ -x "$playden" ] || { echo "window_bench: $playden is not built" >&2; exit 1; }
runs=${RUNS:-20}
idle_seconds=${IDLE_SECONDS:-20}

work=$(mktemp -d /tmp/window-bench.XXXXXX)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

g++ -O2 -o "$work/bare_window" "$top/bench/bare_window.cpp" $(sdl2-config --cflags --libs)
g++ -O2 -o "$work/first_frame" "$top/bench/first_frame.cpp" -lX11

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy

# Time to the first frame: the median of several starts of each, alternating.
first_frame() {  # prints milliseconds; ends the program afterwards
  local ms pid
  ms=$("$work/first_frame" "$@" 2>"$work/pid")
  pid=$(head -1 "$work/pid")
  kill -KILL "$pid" 2>/dev/null || true
  sleep 0.2
  echo "$ms"
}
median() { sort -n | awk '{v[NR]=$1} END {print (NR % 2) ? v[(NR+1)/2] : (v[NR/2] + v[NR/2+1]) / 2}'; }
: >"$work/bare.ms"
: >"$work/playden.ms"
cd "$top/words" 2>/dev/null || cd "$work"
for _ in $(seq "$runs"); do
  first_frame "$work/bare_window" >>"$work/bare.ms"
  first_frame "$playden" >>"$work/playden.ms"
done
bare_ms=$(median <"$work/bare.ms")
playden_ms=$(median <"$work/playden.ms")
bare_min=$(sort -n "$work/bare.ms" | head -1)
playden_min=$(sort -n "$work/playden.ms" | head -1)

# Idle CPU and memory at the menu.
cpu_ns() {  # CPU time of all threads of a process, in nanoseconds
  local total=0 t
  for t in /proc/"$1"/task/*/schedstat; do total=$((total + $(cut -d' ' -f1 "$t"))); done
  echo "$total"
}
cpu_ticks() { awk '{print $14 + $15}' /proc/"$1"/stat; }
idle() {  # prints: cpu% (schedstat) cpu% (stat) rss_kb
  "$@" >/dev/null 2>&1 &
  local pid=$!
  pids+=("$pid")
  sleep 2
  measure "$pid"
}
measure() {  # PID: prints cpu% (schedstat) cpu% (stat) rss_kb over idle_seconds, then ends it
  local pid=$1 ns0 t0 ns1 t1 rss
  ns0=$(cpu_ns "$pid")
  t0=$(cpu_ticks "$pid")
  sleep "$idle_seconds"
  ns1=$(cpu_ns "$pid")
  t1=$(cpu_ticks "$pid")
  rss=$(awk '/^VmRSS/ {print $2}' /proc/"$pid"/status)
  kill -KILL "$pid"
  awk -v ns=$((ns1 - ns0)) -v ticks=$((t1 - t0)) -v hz="$(getconf CLK_TCK)" -v s="$idle_seconds" -v rss="$rss" \
    'BEGIN {printf "%.3f %.3f %d\n", ns / (s * 1e9) * 100, ticks / hz / s * 100, rss}'
}
# An activity started on its own, in its own window: its title's key once the title shows (the
# title drops keys typed before it), then `settle` seconds for the first question's pictures to
# come (POND's frogs leap for up to twelve), and the question waits.
activity_idle() {  # SETTLE PROGRAM [ARGS...]: prints cpu% (schedstat) cpu% (stat) rss_kb
  local settle=$1 program=$2
  shift
  "$build/bin/$program" "${@:2}" >/dev/null 2>&1 &
  local pid=$! window
  pids+=("$pid")
  window=$(xdotool search --sync --onlyvisible --name "^$program\$" | head -1)
  sleep 1
  xdotool windowfocus --sync "$window" key space
  sleep "$settle"
  measure "$pid"
}
read -r playden_cpu playden_cpu_stat playden_rss < <(idle "$playden" "Benchmark banner")
read -r bare_cpu bare_cpu_stat bare_rss < <(idle "$work/bare_window")

echo "window benchmark under Xvfb ($DISPLAY), SDL audio: dummy"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {print a / b}'; }
printf '  first frame       PLAYDEN %7.1f ms   bare SDL2 window %7.1f ms   ratio %.2f (target <= 1.2; median of %d)\n' \
  "$playden_ms" "$bare_ms" "$(ratio "$playden_ms" "$bare_ms")" "$runs"
printf '                    PLAYDEN %7.1f ms   bare SDL2 window %7.1f ms   ratio %.2f (fastest run)\n' \
  "$playden_min" "$bare_min" "$(ratio "$playden_min" "$bare_min")"
printf '  idle CPU, %ds     PLAYDEN %7.3f %%   bare SDL2 window %7.3f %%   (per-thread schedstat; target < 0.1 %%)\n' \
  "$idle_seconds" "$playden_cpu" "$bare_cpu"
printf '                    PLAYDEN %7.3f %%   bare SDL2 window %7.3f %%   (utime+stime from /proc/PID/stat)\n' \
  "$playden_cpu_stat" "$bare_cpu_stat"
printf '  resident memory   PLAYDEN %7.1f MB   bare SDL2 window %7.1f MB   (target < 20 MB)\n' \
  "$(awk -v k="$playden_rss" 'BEGIN {print k / 1024}')" "$(awk -v k="$bare_rss" 'BEGIN {print k / 1024}')"

# The activities, one of each program, each at its first question.
echo "  idle CPU of an activity at its first question, ${idle_seconds}s (per-thread schedstat; target < 0.1 %)"
for activity in "1 Q1" "7 Y1" "1 CRAWL1" "2 RACER" "1 SCALES" "14 POND"; do
  read -r settle program <<<"$activity"
  [ -x "$build/bin/$program" ] || continue
  read -r cpu cpu_stat rss < <(activity_idle "$settle" "$program")
  printf '    %-8s %7.3f %%   (utime+stime %7.3f %%)   resident %5.1f MB\n' "$program" "$cpu" "$cpu_stat" \
    "$(awk -v k="$rss" 'BEGIN {print k / 1024}')"
done
