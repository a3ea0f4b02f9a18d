#!/usr/bin/env bash
# korvo-bench gives a speed, a picture, the RAM and the sound, leaves nothing else behind, and says why when
# it can't.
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

"$build/korvo-bench" --rom "$rom" --frames 50 --ste --ram 0 --picture out.ppm --ram-dump out.ram \
    --sound out.wav | grep 'times real time'
[[ $(echo *) == 'out.ppm out.ram out.wav' ]] || fail "left behind: $(echo *)"
[[ $(identify -format '%m %wx%h' out.ppm) == 'PPM 800x300' ]] || fail 'not the picture asked for'
(($(identify -format %k out.ppm) > 100)) || fail 'no raster colours'
[[ $(stat -c %s out.ram) == 524288 ]] || fail 'not 512 KB of RAM'
cmp -n 8 out.ram "$rom"
# A second of 50 Hz frames, as the sound card got them. sox reads the file for itself.
for field in -t -r -c -b -e; do soxi "$field" out.wav; done >format
[[ $(paste -sd ' ' format) == 'wav 44100 1 16 Signed Integer PCM' ]] || fail "not the sound asked for: $(soxi out.wav)"
[[ $(soxi -s out.wav) == $((50 * 882)) ]] || fail "$(soxi -s out.wav) samples"
sox out.wav -n stat 2>&1 | awk '/^RMS +amplitude/ { loud = $3 > 0.02 } END { exit !loud }' || fail 'no sound'

# The YM2149 plays a tone from the frames after a reset, at its pitch: only the square's fundamental is let
# through for sox to count.
"$build/korvo-bench" --rom "$build/tests/tone_after_reset.rom" --frames 50 --sound tone.wav >/dev/null
pitch=$(sox tone.wav -n trim 0.1 sinc -600 stat 2>&1 | awk '/^Rough +frequency/ { print $3 }')
((pitch > 435 && pitch < 447)) || fail "a tone of $pitch Hz"

printf '\x60\x2e\x01\x00\x00\x50\x00\x00\x00\xfc\x00\x00' >runs-nowhere.rom
refuses --rom runs-nowhere.rom --frames 1
refuses --rom missing.rom --frames 1
refuses --rom "$rom" --frames 1 --ste --disk runs-nowhere.rom
refuses --rom "$rom" --frames 1 --ste --picture missing/out.ppm
refuses --rom "$rom" --frames 1 --sound missing/out.wav
for bad in '--frames 1x' '--frames 0' '--ram 3' '--fast' '--disk' '--sound'; do
    read -ra words <<<"$bad"
    refuses --rom "$rom" --frames 1 "${words[@]}"
done
refuses --frames 1
