#!/usr/bin/env bash
# Compares the layer with Debian's lua5.4 and prints the figures and their ratios:
#  - reading a large module text: 100,000 generated item rows (about 36 MB), read and run, once with
#    texts that repeat every few rows and once with a description and a name of its own in every row;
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
cat > "$work/run.lua" <<'LUA'
function init_table_safely(t) if type(t) == "table" then return t end return {} end
dofile(arg[1])
LUA
# Paired runs of two commands (ours, then lua5.4's), RUNS pairs (default five), taken in turn so
# that both meet the same load on the machine: prints the median wall time of each, the median of
# the pairs' time ratios, and the peak resident memory of each. The memory is taken by GNU time from
# a run of its own: a child of this script's Python would count the Python process it was forked from.
#   paired OURS... -- THEIRS...
paired() {
  RUNS=${RUNS:-5} python3 - "$@" <<'PY'
import os, statistics, subprocess, sys, time
args = sys.argv[1:]
ours, theirs = args[:args.index("--")], args[args.index("--") + 1:]
def wall(cmd):
    t = time.perf_counter()
    r = subprocess.run(cmd, stdout=subprocess.DEVNULL)
    t = time.perf_counter() - t
    if r.returncode != 0:
        sys.exit("command failed: " + " ".join(cmd))
    return t
def peak(cmd):
    r = subprocess.run(["/usr/bin/time", "-f", "%M"] + cmd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    return int(r.stderr.strip().splitlines()[-1]) / 1024.0
pairs = [(wall(ours), wall(theirs)) for _ in range(int(os.environ["RUNS"]))]
ot = statistics.median(a for a, _ in pairs)
lt = statistics.median(b for _, b in pairs)
ratio = statistics.median(a / b for a, b in pairs)
print(f"{ot:.4f} {peak(ours):.1f} {lt:.4f} {peak(theirs):.1f} {ratio:.3f}")
PY
}
# Reading: rows whose texts repeat every few rows, then rows with texts of their own.
for kind in repeated unique; do
  "$build/bench/gen_items" "$work/items.tbl" 100000 $([ "$kind" = unique ] && echo unique)
  size=$(stat -c %s "$work/items.tbl")
  read -r ours_t ours_m lua_t lua_m ratio < <(paired "$build/bench/read_module" "$work/items.tbl" -- lua5.4 "$work/run.lua" "$work/items.tbl")
  python3 - "$kind" "$size" "$ours_t" "$ours_m" "$lua_t" "$lua_m" "$ratio" <<'PY'
import sys
kind = sys.argv[1]
size, ot, om, lt, lm, ratio = int(sys.argv[2]), *map(float, sys.argv[3:])
mb = size / 1e6
print(f"module text: {mb:.1f} MB, 100000 rows, {kind} texts (medians of paired runs)")
print(f"gamelayer reader: {ot:.3f} s ({mb / ot:.0f} MB/s), peak {om:.1f} MB")
print(f"lua5.4:           {lt:.3f} s ({mb / lt:.0f} MB/s), peak {lm:.1f} MB")
print(f"time ratio (ours / lua5.4): {ratio:.3f}   memory ratio: {om / lm:.3f}")
PY
done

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
read -r ours_t ours_m lua_t lua_m ratio < <(RUNS=21 paired "$build/gamelayer" --content "$content" run /dev/null -- lua5.4 bench/startup.lua "$content")
python3 - "$(wc -l < "$work/lua.txt")" "$ours_t" "$ours_m" "$lua_t" "$lua_m" "$ratio" <<'PY'
import sys
lines, ot, om, lt, lm, ratio = int(sys.argv[1]), *map(float, sys.argv[2:])
print(f"start-up over the shipped content ({lines} lines printed by each; medians of paired runs)")
print(f"gamelayer run:    {ot * 1000:.1f} ms, peak {om:.1f} MB")
print(f"lua5.4 startup:   {lt * 1000:.1f} ms, peak {lm:.1f} MB")
print(f"time ratio (ours / lua5.4): {ratio:.3f}   memory ratio: {om / lm:.3f}")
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
