#!/usr/bin/env bash
# Measures an STE running each of tests/programs/workload_*.s, in the release build: the host instructions
# that a frame takes, early and late in a run, the speed and the peak memory. Needs valgrind and GNU time.
# usage: scripts/measure.sh
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset release >/dev/null
cmake --build build --target korvo-bench test_programs >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Of a whole run. The difference between two runs leaves the start-up out.
instructions() {
    valgrind --quiet --tool=callgrind --callgrind-out-file="$work/profile" "${bench[@]}" "$1" >/dev/null
    sed -n 's/^summary: //p' "$work/profile"
}

row() { printf '%-12s %18s %18s %16s %12s\n' "$@"; }

row workload 'frames 100-200' 'frames 200-1000' 'times real time' 'peak memory'
for source in tests/programs/workload_*.s; do
    name=$(basename "$source" .s)
    bench=(build/korvo-bench --rom "build/tests/$name.rom" --ste --frames)
    short=$(instructions 100)
    middle=$(instructions 200)
    long=$(instructions 1000)
    speed=$(command time --format %M --output "$work/memory" "${bench[@]}" 20000 | sed 's/.*: \([0-9.]*\) .*/\1/')
    row "${name#workload_}" $(((middle - short) / 100)) $(((long - middle) / 800)) "$speed" \
        "$(($(<"$work/memory") / 1024)) MB"
done
