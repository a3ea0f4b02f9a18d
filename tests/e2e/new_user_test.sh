#!/usr/bin/env bash
# A new user's first evening, by mouse and keyboard: a ROM, a disk from an archive, a snapshot slot,
# a screenshot and a recording; and the next start, which carries on where this one ended.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"

# The ROM plays a note and shows the colour that the disk names, red; the space bar makes it green, then blue.
mkdir "$HOME/roms" "$HOME/games"
cp "$build/tests/disk_colour.rom" "$HOME/roms/my tos.img"
printf '\x07\x00' >"démo.st"
truncate --size 720K "démo.st"
zip --quiet --move "$HOME/games/disks.zip" "démo.st"
rm KorvoDefault.ROM

# Colours are told by which of their three parts are bright.
colour_at() { region "$1" "$2" 1 1 -channel RGB -threshold 50% -format '%[hex:p{0,0}]' info:; }
declare -A colours=([red]=FF0000 [green]=00FF00 [blue]=0000FF)
screen_is() { [[ $(colour_at 20 300) == "${colours[$1]}" ]]; }
preview_is() { [[ $(colour_at 370 240) == "${colours[$1]}" ]]; }

disk_page() { click 340 30; }
options_page() { click 480 30; }
capture_page() { click 595 30; }
run() { click 685 30; }
quit() { click 758 30; }
choose_slot_2() { click 40 128; }
record_button() { click 85 535; }

back_to_menu() {
    press F12
    eventually menu_is_drawn
}

start_korvo
eventually menu_is_drawn

echo "Add a ROM and activate it"
options_page
press a # a plain letter presses no button
xdotool keydown alt keydown a keyup alt keyup a # Alt+A, with Alt let go first
type_text "$HOME/roms"
press Return Down Return
press Return # the reminder to activate it
click 300 492
click 670 441

echo "Pick a disk inside an archive, and run"
disk_page
click 17 114 # expands the home folder
click 33 132 # and "games"
click 120 150
click 440 134
press Escape # no reset
run
eventually screen_is red
press space
eventually screen_is green

echo "Save a slot and a screenshot"
back_to_menu
capture_page
eventually preview_is green
choose_slot_2
click 85 347 # Overwrite Slot
press Return
click 690 147 # Save Screenshot
eventually test -s shot/Korvo_000.gif
[[ $(convert shot/Korvo_000.gif -channel RGB -threshold 50% -format '%wx%h %[hex:p{200,150}]' info:) == '400x300 00FF00' ]] ||
    fail "the screenshot is not the green screen"
test -s MemoryShot/KorvoMemoryShot_2.Korvo || fail "there is no file for slot 2"

echo "Record a WAV file"
record_button
run
eventually screen_is green
press space
eventually screen_is blue
has_a_second_of_sound() { (($(stat --format %s sound/song_000.wav) > 88200)); }
eventually has_a_second_of_sound
back_to_menu
record_button

echo "Load the slot"
eventually preview_is blue
choose_slot_2
eventually preview_is green
sox sound/song_000.wav -n stat 2>&1 | awk '/^RMS +amplitude/ { loud = $3 > 0.02 } END { exit !loud }' ||
    fail "the recording is silent"
click 85 314 # Load & Run Slot
eventually screen_is green

echo "Quit, start again and resume"
back_to_menu
quit
press Return
expect_exit
grep -qF "DriveA=$HOME/games/disks.zip/démo.st" Korvo.ini || fail "the disk was not remembered"
start_korvo
eventually screen_is green
point 400 300
press shift+F11
eventually screen_is red
stop_korvo
