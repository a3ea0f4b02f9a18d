#!/usr/bin/env bash
# Checks the direction of includes, formatting, the shell scripts and clang-tidy. Needs a configured build/.
# usage: scripts/lint.sh [PATH...]
set -euo pipefail
cd "$(dirname "$0")/.."

(($#)) || set -- .
sources() { git ls-files -z --cached --others --exclude-standard -- "${@:2}" | { grep -zE "$1" || true; }; }

# Lowest first. No folder may include one that comes after it.
layers=(base platform host cpu disk chips machine debugger capture ui app)
for ((i = 0; i < ${#layers[@]} - 1; i++)); do
    higher=$(IFS='|' && echo "${layers[*]:i+1}")
    if grep -rnE "#include \"($higher)/" "src/${layers[i]}"; then
        echo "These includes point the wrong way." >&2
        exit 1
    fi
done

sources '\.(cpp|h)$' "$@" | xargs -0r clang-format --dry-run --Werror
sources '\.sh$|^\.ci/run$' "$@" | xargs -0r shellcheck --external-sources --source-path=SCRIPTDIR
sources '^(src|tools)/.*\.cpp$' "$@" | xargs -0r -n1 -P "$(nproc)" clang-tidy --quiet -p build 2>&1 |
    { grep -v ' warnings\? generated\.$' || true; }
