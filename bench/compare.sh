#!/usr/bin/env bash
# Times the layer's module-text reader against Debian's lua5.4 on the same generated module text
# (100,000 item rows, about 34 MB) and prints both figures and their ratios.
#   bench/compare.sh [BUILD_DIR]      (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -x "$build/bench/read_module" ] || [ ! -x "$build/bench/gen_items" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target read_module gen_items >/dev/null
  build=build/release
fi
scripts/install-deps.sh --compare
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/gen_items" "$work/items.tbl" 100000
cat > "$work/run.lua" <<'LUA'
function init_table_safely(t) if type(t) == "table" then return t end return {} end
dofile(arg[1])
LUA
# Wall time and peak resident memory of one run of a command, best of three.
measure() {
  python3 - "$@" <<'PY'
import resource, subprocess, sys, time
best_t, best_m = None, None
for _ in range(3):
    t = time.perf_counter()
    r = subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL)
    t = time.perf_counter() - t
    if r.returncode != 0:
        sys.exit("command failed: " + " ".join(sys.argv[1:]))
    best_t = t if best_t is None else min(best_t, t)
m = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss / 1024.0
print(f"{best_t:.3f} {m:.1f}")
PY
}
size=$(stat -c %s "$work/items.tbl")
read -r ours_t ours_m < <(measure "$build/bench/read_module" "$work/items.tbl")
read -r lua_t lua_m < <(measure lua5.4 "$work/run.lua" "$work/items.tbl")
python3 - "$size" "$ours_t" "$ours_m" "$lua_t" "$lua_m" <<'PY'
import sys
size, ot, om, lt, lm = int(sys.argv[1]), *map(float, sys.argv[2:])
mb = size / 1e6
print(f"module text: {mb:.1f} MB, 100000 rows")
print(f"gamelayer reader: {ot:.3f} s ({mb / ot:.0f} MB/s), peak {om:.1f} MB")
print(f"lua5.4:           {lt:.3f} s ({mb / lt:.0f} MB/s), peak {lm:.1f} MB")
print(f"time ratio (ours / lua5.4): {ot / lt:.3f}   memory ratio: {om / lm:.3f}")
PY
