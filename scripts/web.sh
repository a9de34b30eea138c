#!/usr/bin/env bash
# Builds the browser edition into build-web/ and serves it on 127.0.0.1 with its address printed
# (a port of your choice as the first argument, else 8080). build-web/ copied to any static web
# space is the whole deployment.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/web-build.sh"
exec node "$top/web/serve.mjs" "$top/build-web" "${1:-8080}"
