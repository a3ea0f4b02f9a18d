# shellcheck shell=bash
# What the end-to-end tests share. Sourcing it gives a test an X server, a home folder and a working
# directory of its own, with the default ROM and disk in it. A test's one argument is the build folder.
set -euo pipefail

build=$(realpath "${1:?usage: $0 BUILD_FOLDER}")
scratch=$(mktemp -d)
korvo_pid=
window=

clean_up() {
    {
        jobs -p | xargs -r kill -KILL || true
        wait
    } 2>/dev/null
    rm -rf "$scratch" "/tmp/.X11-unix/X${DISPLAY#:}"
}

fail() {
    echo "FAILED: $*" >&2
    if screenshot "$build/$(basename "$0" .sh).png"; then
        echo "The screen is in $build/$(basename "$0" .sh).png" >&2
    fi
    exit 1
}

# eventually COMMAND...: repeats the command until it succeeds. The limit only ends a test that has failed.
eventually() {
    local deadline=$((SECONDS + 60))
    until "$@"; do
        ((SECONDS < deadline)) || fail "never true: $*"
        sleep 0.1
    done
}

not() { ! "$@"; }

# find_window TITLE: makes the window with that title the one that the functions below work on.
find_window() {
    window=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | tail -n 1) && [[ -n $window ]]
}

# launch [ARGUMENT...] starts the program; start_korvo also waits for its window.
launch() {
    "$build/korvo" "$@" &
    korvo_pid=$!
}

# shellcheck disable=SC2120 # most tests give no arguments
start_korvo() {
    launch "$@"
    eventually find_window 'Korvo v1.40'
}

has_ended() { ! kill -0 "$korvo_pid" 2>/dev/null; }

expect_exit() {
    eventually has_ended
    wait "$korvo_pid" || fail "the exit code is $?"
}

stop_korvo() {
    kill -TERM "$korvo_pid"
    expect_exit
}

# Positions are the window's own pixels.
point() { xdotool mousemove --window "$window" "$1" "$2"; }
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }
press() { xdotool key "$@"; }
type_text() { xdotool type -- "$1"; }

screenshot() { xwd -silent -root | convert xwd:- "$1"; }

# region X Y WIDTH HEIGHT OUTPUT...: hands a piece of the window to ImageMagick.
region() { xwd -silent -id "$window" | convert xwd:- -crop "$3x$4+$1+$2" +repage -depth 8 "${@:5}"; }

# pixel X Y prints RRGGBB; region_hash X Y WIDTH HEIGHT prints something that changes when the piece does.
pixel() { region "$1" "$2" 1 1 -format '%[hex:p{0,0}]' info:; }
region_hash() { region "$1" "$2" "$3" "$4" -format '%#' info:; }

pixel_is() { [[ $(pixel "$1" "$2") == "$3" ]]; }
region_is() { [[ $(region_hash "$1" "$2" "$3" "$4") == "$5" ]]; }

# Anything of the menu's bar being there; the display is black until the menu is first drawn.
menu_is_drawn() { (($(region 0 0 800 60 -format '%k' info:) > 16)); }

DISPLAY=:none
trap clean_up EXIT
Xvfb -displayfd 3 -screen 0 "${SCREEN_SIZE:-1024x768}x24" -noreset 3>"$scratch/display" 2>/dev/null &
eventually test -s "$scratch/display"
DISPLAY=:$(<"$scratch/display")

export DISPLAY HOME=$scratch/home SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
export SDL_FRAMEBUFFER_ACCELERATION=0 ASAN_OPTIONS=detect_leaks=0 # the X libraries keep some memory to the end
unset XDG_CONFIG_HOME XDG_DATA_HOME
mkdir "$HOME" "$scratch/work"
cd "$scratch/work"
cp "$build"/KorvoDefault.{ROM,ST} .
# A test that wants the question at start-up removes this file.
printf '[Graphics]\nbAskFullscreen=0\n' >Korvo.ini
