#!/bin/sh
# Runs one browser test file with node's test runner, or fails saying what is missing.
if ! command -v node >/dev/null 2>&1; then
  echo "node is not installed: run scripts/browser-test-setup.sh (scripts/test.sh does)" >&2
  exit 1
fi
exec node --test --test-reporter=spec "$@"
