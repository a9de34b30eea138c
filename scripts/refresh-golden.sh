#!/usr/bin/env bash
# Rewrites the reference images in tests/golden/ from the screens the programs draw now, after a
# deliberate change to what they show. Builds build/ first (configure it with scripts/setup.sh),
# then runs every golden test (those whose suite name ends in Golden) in the mode that writes
# the images instead of comparing them. Look at each changed image (git status) before committing.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cmake --build "$top/build" -j"$(nproc)"
cd "$top/build"
PLAYDEN_REFRESH_GOLDEN=1 ctest -R 'Golden\.' --output-on-failure
# The browser edition's whole page (tests/golden/page-*.png), when build-web/ is there.
if [ -f "$top/build-web/index.html" ]; then PLAYDEN_REFRESH_GOLDEN=1 ctest -R '^Browser\.page$' --output-on-failure; fi
git -C "$top" status --short -- tests/golden
