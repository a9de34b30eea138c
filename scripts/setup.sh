#!/usr/bin/env bash
# Installs what the build needs (Debian packages listed in scripts/packages.txt) when it is
# missing, then configures and builds everything into build/. Arguments go to CMake's configure
# step (the test script turns warnings into errors with -DPLAYDEN_WERROR=ON).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

"$top/scripts/install-packages.sh" scripts/packages.txt

cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
