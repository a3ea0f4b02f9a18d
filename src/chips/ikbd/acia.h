// The two 6850 ACIAs, at $FFFC00. They answer byte accesses only.
//
//   $00  keyboard status / control    $04  MIDI status / control
//   $02  keyboard data                $06  MIDI data
//
// The serial line is not modelled: a byte for the keyboard processor gets there at once, and its own bytes
// arrive one with each poll, read or not. Status and control share one byte, so the status shows what was
// last written until the data is read. The MIDI ACIA is connected to nothing and only stores
// what is written, so it does not report itself ready to send.

#pragma once

#include "chips/io_page.h"

namespace korvo {

struct AciaState {
    ShadowPage aciaRegisters = ShadowPage().with(0x00, 0x06, 2);
};

inline AciaState acia;

extern const IoRegisterTable aciaRegisterTable;

/// Lets the keyboard processor scan, and receives its next byte. True when there was one: the interrupt
/// line is then low, and the caller requests the MFP's channel.
bool aciaPoll();

} // namespace korvo
