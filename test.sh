#!/usr/bin/env bash
# Installs what is missing, builds the release programs into build/ and runs the tests.
# Arguments go to ctest: ./test.sh -L disk
set -euo pipefail
cd "$(dirname "$0")"

scripts/setup.sh test
cmake --preset release -DKORVO_TESTS=ON
cmake --build --preset release
ctest --preset release --parallel "$(nproc)" "$@"
