#!/usr/bin/env bash
# Checks formatting, the shell scripts and clang-tidy. Needs a configured build/.
# usage: scripts/lint.sh [PATH...]
set -euo pipefail
cd "$(dirname "$0")/.."

(($#)) || set -- .
sources() { git ls-files -z --cached --others --exclude-standard -- "${@:2}" | { grep -zE "$1" || true; }; }

sources '\.(cpp|h)$' "$@" | xargs -0r clang-format --dry-run --Werror
sources '\.sh$|^\.ci/run$' "$@" | xargs -0r shellcheck --external-sources --source-path=SCRIPTDIR
sources '^(src|tools)/.*\.cpp$' "$@" | xargs -0r -n1 -P "$(nproc)" clang-tidy --quiet -p build 2>&1 |
    { grep -v ' warnings\? generated\.$' || true; }
