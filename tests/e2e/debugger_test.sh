#!/usr/bin/env bash
# Work in the debugger, on programs/debuggee.s. The PC's line and the breakpoints' dots tell where it is.
# shellcheck source=harness.sh
source "$(dirname "$0")/harness.sh"

line_y() { echo $((315 + 16 * $1 + 7)); }
pc_is_on_line() { pixel_is 415 "$(line_y "$1")" 32327F; }
has_breakpoint() { pixel_is 63 "$(line_y "$1")" FF0000; }
dump_has_focus() { pixel_is 443 305 FF323F; }
dialog_is_open() { pixel_is 400 245 32327F; }

set_breakpoint() {
    click 30 "$(line_y "$1")"
    eventually has_breakpoint "$1"
}

# answer KEY TEXT
answer() {
    press "$1"
    eventually dialog_is_open
    type_text "$2"
    press Return
    eventually not dialog_is_open
}

# register_digits ROW X prints a hash of the two digits there.
register_digits() { region_hash "$2" $((96 + 16 * $1)) 16 16; }

cp "$build/tests/debuggee.rom" KorvoDefault.ROM
start_korvo -debug
eventually menu_is_drawn
click 225 30
eventually pc_is_on_line 0

answer g fc0100
set_breakpoint 0
press F5
eventually pc_is_on_line 0

press F6
eventually pc_is_on_line 1
d1=$(register_digits 1 79)
press F7
eventually pc_is_on_line 2
[[ $(register_digits 1 79) != "$d1" ]] || fail "the subroutine did not run"
click 30 "$(line_y 0)"
eventually not has_breakpoint 0

# The byte is to look like the FC in the PC.
answer m 2000
click 545 "$(line_y 2)"
eventually dump_has_focus
type_text fc
eventually region_is 538 347 16 16 "$(register_digits 9 151)"

# The VBL's handler is known by a breakpoint on its second line.
answer g fc0300
set_breakpoint 1
answer g 0
click 546 169
press F5
eventually pc_is_on_line 0
has_breakpoint 1 || fail "the run did not stop at the VBL's handler"

stop_korvo
