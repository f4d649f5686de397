#!/usr/bin/env bash
# Builds the host project tests/consumer twice, against a copy installed by `cmake --install` into a
# temporary prefix and with add_subdirectory of this repository, and checks that each starts the layer
# over the shipped content and finds a text. Expects the Release build (scripts/test.sh) in build/release.
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake --install build/release --prefix "$work/prefix" >/dev/null
want="Sinh mệnh tối đa"
check() {
  local got
  got=$("$1" "$PWD/content" notification_1)
  if [ "$got" != "$want" ]; then
    echo "consumer ($2): got '$got', want '$want'" >&2
    exit 1
  fi
  echo "consumer ($2): $got"
}
cmake -S tests/consumer -B "$work/installed" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null
cmake --build "$work/installed"
check "$work/installed/consumer" "find_package"
cmake -S tests/consumer -B "$work/source" -G Ninja -DCMAKE_BUILD_TYPE=Release -DGAMELAYER_SOURCE_DIR="$PWD" >/dev/null
cmake --build "$work/source"
check "$work/source/consumer" "add_subdirectory"
