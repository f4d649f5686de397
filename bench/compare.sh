#!/usr/bin/env bash
# Compares the layer with Debian's lua5.4 and prints the figures and their ratios:
#  - reading a large module text: 100,000 generated item rows (about 34 MB), read and run;
#  - start-up over the shipped content: `gamelayer run` with no commands against bench/startup.lua,
#    which loads the same module files in the same order (with a require, init_table_safely and
#    text.get of its own) and prints the same 82 lines.
#   bench/compare.sh [BUILD_DIR]      (default: build/release)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
if [ ! -x "$build/bench/read_module" ] || [ ! -x "$build/bench/gen_items" ] || [ ! -x "$build/gamelayer" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target read_module gen_items gamelayer bench_calls >/dev/null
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
# Wall time and peak resident memory of one run of a command, best of RUNS (default three).
measure() {
  RUNS=${RUNS:-3} python3 - "$@" <<'PY'
import os, resource, subprocess, sys, time
best_t, best_m = None, None
for _ in range(int(os.environ["RUNS"])):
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

# Start-up over the shipped content: both print the 82 lines of start-up, which must be the same.
content=content
"$build/gamelayer" --content "$content" run /dev/null > "$work/ours.txt"
lua5.4 bench/startup.lua "$content" > "$work/lua.txt"
sed -E 's/^[a-z]+: //' "$work/ours.txt" | grep '^Success to load' > "$work/ours_lines.txt" || true
if ! cmp -s "$work/ours_lines.txt" "$work/lua.txt"; then
  echo "start-up: the two runs print different lines" >&2
  diff "$work/ours_lines.txt" "$work/lua.txt" | head -20 >&2
  exit 1
fi
read -r ours_t ours_m < <(RUNS=21 measure "$build/gamelayer" --content "$content" run /dev/null)
read -r lua_t lua_m < <(RUNS=21 measure lua5.4 bench/startup.lua "$content")
python3 - "$(wc -l < "$work/lua.txt")" "$ours_t" "$ours_m" "$lua_t" "$lua_m" <<'PY'
import sys
lines, ot, om, lt, lm = int(sys.argv[1]), *map(float, sys.argv[2:])
print(f"start-up over the shipped content ({lines} lines printed by each)")
print(f"gamelayer run:    {ot * 1000:.1f} ms, peak {om:.1f} MB")
print(f"lua5.4 startup:   {lt * 1000:.1f} ms, peak {lm:.1f} MB")
print(f"time ratio (ours / lua5.4): {ot / lt:.3f}   memory ratio: {om / lm:.3f}")
PY

# A host call by name against the same call made inside lua5.4 (best of five runs each).
if [ -x "$build/bench/bench_calls" ]; then
  "$build/bench/bench_calls" --benchmark_filter='BM_CallTeamRewardExp' --benchmark_repetitions=5 \
    --benchmark_format=json > "$work/calls.json" 2>/dev/null
  for _ in 1 2 3 4 5; do lua5.4 bench/calls.lua 5000000; done > "$work/lua_calls.txt"
  python3 - "$work/calls.json" "$work/lua_calls.txt" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def best(name):
    return min(b["real_time"] for b in runs if b.get("run_name") == name and b.get("run_type") == "iteration")
by_name, resolved = best("BM_CallTeamRewardExp"), best("BM_CallTeamRewardExpResolved")
lua = min(float(l) for l in open(sys.argv[2]) if l.strip())
print("host call of gdGame.getTeamRewardExp(3, 1000)")
print(f"gamelayer by name:  {by_name:.1f} ns   ratio {by_name / lua:.3f}")
print(f"gamelayer resolved: {resolved:.1f} ns   ratio {resolved / lua:.3f}")
print(f"lua5.4 in-language: {lua:.1f} ns")
PY
fi
