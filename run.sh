#!/usr/bin/env bash
# Installs what is missing, builds Korvo and starts it in the user's data folder.
# usage: ./run.sh [-debug]
set -euo pipefail
cd "$(dirname "$0")"
build=$PWD/build

scripts/setup.sh run
[[ -f $build/build.ninja ]] || cmake --preset release -DKORVO_TESTS=OFF
cmake --build --preset release --target korvo default_media

[[ ${XDG_DATA_HOME:-} == /* ]] || XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$XDG_DATA_HOME/korvo"
cd "$XDG_DATA_HOME/korvo"
for file in KorvoDefault.ROM KorvoDefault.ST; do
    [[ -e $file ]] || cp "$build/$file" .
done
exec "$build/korvo" "$@"
