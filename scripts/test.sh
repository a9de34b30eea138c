#!/usr/bin/env bash
# Builds everything and runs every test: the end-to-end window test, and the browser edition
# (built into build-web/) in Debian's Chromium.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh" -DPLAYDEN_WERROR=ON
"$top/scripts/web-build.sh"
"$top/scripts/browser-test-setup.sh"
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
