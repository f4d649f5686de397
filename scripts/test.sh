#!/usr/bin/env bash
# Builds everything (Release) and runs every test. With --sanitize: the AddressSanitizer and
# UndefinedBehaviorSanitizer build instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
preset=release
[ "${1:-}" = "--sanitize" ] && preset=sanitize
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset"
