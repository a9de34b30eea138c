#!/usr/bin/env bash
# What the browser tests need besides the page (scripts/web-build.sh): Debian's Chromium, and
# playwright-core from npm to drive it, at the version tests/browser/package-lock.json pins (it
# downloads no browser of its own).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-packages.sh" "$top/scripts/packages-browser-test.txt"
command -v npm >/dev/null || "$top/scripts/install-packages.sh" "$top/scripts/packages-npm.txt"
cd "$top/tests/browser"
if [ ! -f node_modules/.package-lock.json ] || [ package-lock.json -nt node_modules/.package-lock.json ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
fi
