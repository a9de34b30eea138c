#!/usr/bin/env bash
# Checks that every C++ file of the tree is laid out as .clang-format says (CI runs it). To lay a
# file out so: clang-format -i FILE. Hand-laid tables sit between "clang-format off" and "on".
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"
"$top/scripts/install-packages.sh" scripts/packages.txt
mapfile -t files < <(git ls-files '*.cpp' '*.h')
clang-format --dry-run --Werror "${files[@]}"
echo "== format: ${#files[@]} files laid out as .clang-format says"
