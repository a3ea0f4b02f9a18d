// The YM2149 as the CPU sees it, at $FF8800 and again every four bytes of that page.
//
//   $00  read: the selected register    write: selects a register
//   $02  read: the selection            write: the selected register
//
//   0-5   tone periods of A, B, C (fine, coarse)    11, 12  envelope period
//   6     noise period                              13      envelope shape; a write restarts it
//   7     mixer: a set bit turns a source off       14      port A: floppy side and drive select
//   8-10  volumes; bit 4 follows the envelope       15      port B: printer data
//
// No sound is made here. Data writes are logged with their cycle, and ym_chip.h replays them when the
// frame has ended.

#pragma once

#include "chips/io_page.h"

namespace korvo {

enum YmRegister : u8 {
    YM_TONE_A = 0,
    YM_NOISE = 6,
    YM_MIXER = 7,
    YM_VOLUME_A = 8,
    YM_VOLUME_B = 9,
    YM_VOLUME_C = 10,
    YM_ENVELOPE_FINE = 11,
    YM_ENVELOPE_COARSE = 12,
    YM_ENVELOPE_SHAPE = 13,
    YM_PORT_A = 14,
    YM_REGISTER_COUNT = 16,
    YM_RESET = 0xFF, ///< Not a register: marks a reset of the machine in the log.
};

struct YmWriteEvent {
    Cycles stamp;
    u8 reg;
    u8 value;
};

/// Further writes in one frame can be read back, but are not heard.
inline constexpr std::size_t MAX_YM_WRITES = 19'999;

struct YmPage {
    u8 ymSelect = 0;
    std::array<u8, YM_REGISTER_COUNT> ymRegisters{}; ///< Whole bytes, though the chip uses fewer bits.
    std::vector<YmWriteEvent> ymEventBuffer;         ///< This frame's data writes.
};

inline YmPage ymPage;

extern const IoRegisterTable ymRegisterTable;

/// What the peripherals' reset line does: the mixer and the volumes read back as off. Nothing is logged.
void ymResetRegisters();

} // namespace korvo
