#!/usr/bin/env bash
# Builds everything and runs every test, the end-to-end window test included.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" -DPLAYDEN_WERROR=ON
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
