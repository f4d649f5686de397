#!/usr/bin/env bash
# Builds gamelayer and starts it on the shipped content/: it prints the start-up lines and waits for
# host commands (see README). Arguments are passed to `gamelayer run` (a script file).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target gamelayer
exec build/release/gamelayer --content content run "$@"
