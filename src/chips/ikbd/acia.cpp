/*
 * Connects the keyboard processor to the CPU and the interrupt line through one page of byte
 * registers. aciaPoll brings in the next waiting byte and asserts the line; the CPU's read of the
 * data register clears the status and releases the line. Bytes written to the data register go
 * straight on to the keyboard processor.
 */
#include "chips/ikbd/acia.h"

#include "chips/ikbd/ikbd.h"
#include "chips/mfp/mfp.h"
#include "cpu/cpu.h"

namespace korvo {
namespace {

enum AciaRegister : u8 { KEYBOARD_STATUS = 0x00, KEYBOARD_DATA = 0x02, MIDI_STATUS = 0x04, MIDI_DATA = 0x06 };

constexpr u8 STATUS_RECEIVE_FULL = 0x01;
constexpr u8 STATUS_TRANSMIT_EMPTY = 0x02;
constexpr u8 STATUS_INTERRUPT = 0x80;

constexpr Cycles DATA_WAIT_CYCLES = 8;

u16 aciaReadRegister(u8 offset, Cycles /*stamp*/) {
    return acia.aciaRegisters[offset];
}

void aciaWriteRegister(u8 offset, u16 data, Cycles /*stamp*/) {
    acia.aciaRegisters[offset] = lowByte(data);
}

u16 aciaReadKeyboardStatus(u8 /*offset*/, Cycles /*stamp*/) {
    return acia.aciaRegisters[KEYBOARD_STATUS] | STATUS_TRANSMIT_EMPTY;
}

u16 aciaReadKeyboardData(u8 /*offset*/, Cycles /*stamp*/) {
    // This read is the acknowledgement, so it clears the keyboard status and the line that
    // `receive` set. The data byte stays, and a second read returns it again.
    acia.aciaRegisters[KEYBOARD_STATUS] = 0;
    mfpReleaseLine(MfpLine::Acia);
    cpuAddWaitStates(DATA_WAIT_CYCLES);
    return acia.aciaRegisters[KEYBOARD_DATA];
}

void aciaWriteKeyboardData(u8 /*offset*/, u16 data, Cycles /*stamp*/) {
    ikbdWriteByte(lowByte(data));
}

void receive(u8 byte) {
    ShadowPage& page = acia.aciaRegisters;
    page[KEYBOARD_DATA] = byte;
    page[KEYBOARD_STATUS] |= STATUS_RECEIVE_FULL | STATUS_INTERRUPT;
    // The MIDI side's interrupt bit follows bit 7 of the keyboard's bytes.
    page[MIDI_STATUS] = lowByte((page[MIDI_STATUS] & ~STATUS_INTERRUPT) | (byte & STATUS_INTERRUPT));
    mfpAssertLine(MfpLine::Acia);
}

} // namespace

constinit const IoRegisterTable aciaRegisterTable = [] {
    IoRegisterTable table;
    // With mapByte alone, word accesses keep the table's open-bus defaults.
    table.mapByte(KEYBOARD_STATUS, aciaReadKeyboardStatus, aciaWriteRegister);
    table.mapByte(KEYBOARD_DATA, aciaReadKeyboardData, aciaWriteKeyboardData);
    table.mapByte(MIDI_STATUS, aciaReadRegister, aciaWriteRegister);
    table.mapByte(MIDI_DATA, aciaReadRegister, aciaWriteRegister);
    return table;
}();

bool aciaPoll() {
    ikbdScan();
    if (!ikbdHasByte())
        return false;
    receive(ikbdPopByte());
    return true;
}

} // namespace korvo
