#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz/ and runs them side by side. Their corpora, logs and findings
# stay in build-fuzz/corpus/, so a later run goes on from this one.
# usage: scripts/fuzz.sh SECONDS [TARGET...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:?usage: scripts/fuzz.sh SECONDS [TARGET...]}
targets=("${@:2}")
((${#targets[@]})) || mapfile -t targets < <(basename -s .cpp tests/fuzz/*.cpp)

scripts/setup.sh develop
cmake --preset fuzz
cmake --build --preset fuzz

fuzz() {
    local corpus=$PWD/build-fuzz/corpus/$1 dictionary=$PWD/tests/fuzz/$1.dict
    local options=(-max_total_time="$seconds" -timeout=60 -len_control=0 -artifact_prefix="$corpus-")
    [[ ! -f $dictionary ]] || options+=(-dict="$dictionary")
    mkdir -p "$corpus"
    if "build-fuzz/tests/fuzz_$1" "${options[@]}" "$corpus" >"$corpus.log" 2>&1; then
        echo "$1: $(tail -n 1 "$corpus.log")"
    else
        tail -n 60 "$corpus.log"
        return 1
    fi
}

runs=()
for target in "${targets[@]}"; do
    fuzz "$target" &
    runs+=($!)
done
status=0
for run in "${runs[@]}"; do
    wait "$run" || status=1
done
exit $status
