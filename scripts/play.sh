#!/usr/bin/env bash
# Builds the package if needed and starts the launcher in words/, where the sample word files are.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/setup.sh"
cd "$top/words"
exec "$top/build/bin/PLAYDEN" "$@"
