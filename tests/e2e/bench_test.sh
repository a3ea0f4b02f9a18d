#!/usr/bin/env bash
# korvo-bench gives a speed, a picture and the RAM, leaves nothing else behind, and says why when it can't.
set -euo pipefail
build=$(realpath "$1")
rom=$build/tests/workload_busy.rom
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

fail() {
    echo "$*" >&2
    exit 1
}

refuses() {
    local status=0
    "$build/korvo-bench" "$@" >reason 2>&1 || status=$?
    [[ $status == 1 && $(wc -l <reason) == 1 ]] || fail "$* gave $status: $(<reason)"
}

"$build/korvo-bench" --rom "$rom" --frames 50 --ste --ram 0 --picture out.ppm --ram-dump out.ram |
    grep 'times real time'
[[ $(echo *) == 'out.ppm out.ram' ]] || fail "left behind: $(echo *)"
[[ $(identify -format '%m %wx%h' out.ppm) == 'PPM 800x300' ]] || fail 'not the picture asked for'
(($(identify -format %k out.ppm) > 100)) || fail 'no raster colours'
[[ $(stat -c %s out.ram) == 524288 ]] || fail 'not 512 KB of RAM'
cmp -n 8 out.ram "$rom"

printf '\x60\x2e\x01\x00\x00\x50\x00\x00\x00\xfc\x00\x00' >runs-nowhere.rom
refuses --rom runs-nowhere.rom --frames 1
refuses --rom missing.rom --frames 1
refuses --rom "$rom" --frames 1 --ste --disk runs-nowhere.rom
refuses --rom "$rom" --frames 1 --ste --picture missing/out.ppm
for bad in '--frames 1x' '--frames 0' '--ram 3' '--fast' '--disk'; do
    read -ra words <<<"$bad"
    refuses --rom "$rom" --frames 1 "${words[@]}"
done
refuses --frames 1
