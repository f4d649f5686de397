#!/usr/bin/env bash
# Builds gamelayer and starts it on the shipped content/: it prints the start-up lines and waits for
# host commands (see README). Arguments are passed to `gamelayer run` (a script file).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
log=$(mktemp)
if ! { cmake --preset release && cmake --build --preset release --target gamelayer; } >"$log" 2>&1; then
  cat "$log" >&2
  rm -f "$log"
  exit 1
fi
rm -f "$log"
exec build/release/gamelayer --content content run "$@"
