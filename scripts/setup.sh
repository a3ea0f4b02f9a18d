#!/usr/bin/env bash
# Installs the packages of scripts/packages.txt that are missing.
# usage: scripts/setup.sh run|test|develop
set -euo pipefail

job=${1:?usage: scripts/setup.sh run|test|develop}
backends=/usr/share/doc/libimgui-dev/examples/backends

mapfile -t wanted < <(awk -v job="[$job]" '
    /^\[/ { if (reached) exit; reached = ($0 == job); next }
    /^[^#]/ { print }' "$(dirname "$0")/packages.txt")

if ! grep -qsx 'ID=debian' /etc/os-release; then
    echo "This is not Debian, so nothing is installed for you. Korvo needs what Debian 12 calls:"
    printf '  %s\n' "${wanted[@]}"
    exit 0
fi

missing=()
for package in "${wanted[@]}"; do
    status=$(dpkg-query --show --showformat='${db:Status-Status}' "$package" 2>/dev/null || true)
    # Dear ImGui's backends lie in its documentation folder, which dpkg may have been set to skip.
    if [[ $status != installed || ($package == libimgui-dev && ! -f $backends/imgui_impl_sdl.cpp) ]]; then
        missing+=("$package")
    fi
done
((${#missing[@]})) || exit 0

as_root=()
((EUID == 0)) || as_root=(sudo)
echo "Installing: ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -qq --yes --reinstall --no-install-recommends \
    -o 'Dpkg::Options::=--path-include=/usr/share/doc/libimgui-dev/*' "${missing[@]}"
