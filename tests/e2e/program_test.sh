#!/usr/bin/env bash
# The program from start to end: the question, the picture, keys and mouse, a second instance, the settings.
source "$(dirname "$0")/harness.sh"

BLUE=002041 # the default ROM's background
panel_shows() { region_is 120 420 160 30 "$1"; }

# The leftmost bright pixel in the free space to the right of the text, where the pointer starts.
pointer_column() {
    region 500 236 220 30 -threshold 80% -colorspace Gray -threshold 90% -format '%@' info: | cut -d+ -f2
}
pointer_is_at() { [[ $(pointer_column) == "$1" ]]; }

env -u DISPLAY -u SDL_VIDEODRIVER "$build/korvo" 2>errors && fail "it ran without a display"
grep -q 'Graphics Error' errors || fail "no reason was given: $(cat errors)"

rm Korvo.ini
start_korvo
question=$window
press n # a stray letter answers nothing
sleep 1
if ! find_window 'Korvo v1.40' || [[ $window != "$question" ]]; then fail "a plain n answered the question"; fi
press alt+n
eventually test -d MemoryShot
# The question has the main window's title: wait for a window that is not the question.
other_window() { find_window 'Korvo v1.40' && [[ $window != "$question" ]]; }
eventually other_window
eventually menu_is_drawn
[[ $(xdotool getwindowgeometry "$window") == *800x600* ]] || fail "the window is not 800 x 600"

click 685 28 # Run
eventually pixel_is 10 580 "$BLUE"
pixel_is 10 581 000000 || fail "the default line mode draws every second row"

eventually not pointer_is_at 220
column=$(pointer_column)
xdotool mousemove_relative -- -20 0
eventually pointer_is_at $((column - 40))

no_key=$(region_hash 120 420 160 30)
press a
eventually not panel_shows "$no_key"
press F11
eventually panel_shows "$no_key"

"$build/korvo" 2>errors &
second=$!
eventually find_window 'Already Running...'
press Return
wait "$second" || fail "the second instance ended with $?"
grep -q 'Korvo is already running!' errors || fail "the second instance did not say why"
[[ ! -e Korvo.ini ]] || fail "the second instance wrote the settings"

stop_korvo
grep -qx 'DriveA=KorvoDefault.ST' Korvo.ini || fail "Korvo.ini was not written"
[[ -s $HOME/.config/korvo/registry ]] || fail "the user's copy of the settings was not written"

# The next start resumes by itself, here through the texture path and over the whole screen.
sed -i -E 's/^(bForceDesktop|bUseTexture|bFullscreen)=0/\1=1/; s/^bAskFullscreen=1/bAskFullscreen=0/' Korvo.ini
start_korvo
eventually pixel_is 1023 767 "$BLUE"
press F12
eventually not pixel_is 1023 767 "$BLUE"

# A killed program leaves no lock behind.
kill -KILL "$korvo_pid"
wait "$korvo_pid" 2>/dev/null || true
start_korvo
stop_korvo

# Ctrl+C, a closed terminal and a lost display all leave the machine saved.
for end in INT HUP display; do
    start_korvo
    eventually pixel_is 1023 767 "$BLUE"
    rm MemoryShot/DefaultSnapshot.Korvo
    if [[ $end == display ]]; then
        xdotool windowkill "$window"
        eventually has_ended
    else
        kill "-$end" "$korvo_pid"
        expect_exit
    fi
    [[ -s MemoryShot/DefaultSnapshot.Korvo ]] || fail "nothing was saved at the end by $end"
done
