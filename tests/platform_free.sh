#!/usr/bin/env bash
# Program code stays platform-free: only the services layer talks to the machine. Fails when a
# program folder includes SDL, clocks, threads, C file calls, or calls exit or getenv.
set -u
top=$(cd "$(dirname "$0")/.." && pwd)
status=0
for dir in launcher tilehunt sailread parcel; do
  [ -d "$top/$dir" ] || continue
  hits=$(grep -rnE '#include *[<"](SDL|chrono|thread|cstdio|stdio\.h|fstream|unistd\.h|cstdlib|stdlib\.h)|\b(std::)?(exit|getenv|fopen|system|popen)\s*\(' \
    --include='*.cpp' --include='*.h' "$top/$dir" | grep -v '/main\.cpp:' || true)
  if [ -n "$hits" ]; then
    echo "platform calls in program code ($dir):"
    echo "$hits"
    status=1
  fi
done
[ $status -eq 0 ] && echo "program folders are platform-free"
exit $status
