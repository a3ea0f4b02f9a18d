// The MFP 68901, at $FFFA00: sixteen interrupt channels on level 6, four timers and an input port.
//
//   $01  GPIP, the input port     $0F $11  ISRA ISRB, in service    $1D      control of Timers C and D
//   $03  AER, $05 DDR             $13 $15  IMRA IMRB, unmasked      $1F-$25  the timers' data
//   $07 $09  IERA IERB, enabled   $17      VR, the vector's base    $27-$2F  the serial port
//   $0B $0D  IPRA IPRB, pending   $19 $1B  control of Timers A, B
//
// Six channels have a source: the timers, the keyboard's ACIA and the floppy controller. There is no
// acknowledge cycle: a channel goes from pending to in service when the scheduler requests its interrupt,
// not when the CPU takes it.
//
// A timer does not tick. It knows when it next underflows, and a read works out the count from that. Delay
// mode is modelled, and for Timer B the counting of display lines; the other modes stop a timer. AER, DDR
// and the serial port are plain storage.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/io_page.h"

namespace korvo {

// clang-format off
enum MfpRegister : u8 {
    GPIP = 0x01, AER  = 0x03, DDR   = 0x05,
    IERA = 0x07, IERB = 0x09, IPRA  = 0x0B, IPRB = 0x0D,
    ISRA = 0x0F, ISRB = 0x11, IMRA  = 0x13, IMRB = 0x15, VR = 0x17,
    TACR = 0x19, TBCR = 0x1B, TCDCR = 0x1D,
    TADR = 0x1F, TBDR = 0x21, TCDR  = 0x23, TDDR = 0x25,
    SCR  = 0x27, UCR  = 0x29, RSR   = 0x2B, TSR  = 0x2D, UDR = 0x2F,
};
// clang-format on

/// A higher channel has priority over a lower one.
enum class MfpChannel : u8 { TimerD = 4, TimerC = 5, Acia = 6, Fdc = 7, TimerB = 8, TimerA = 13 };

/// The inputs of GPIP that other chips drive. They are active low.
enum class MfpLine : u8 { Acia = 0x10, Fdc = 0x20 };

struct MfpTimer {
    Cycles expiry = 0; ///< Of the next underflow.
    Cycles cyclesPerCount = 1;
    Cycles period = 0;
    u8 eventCounter = 0; ///< Timer B's count of lines.
};

struct MfpState {
    ShadowPage mfpRegisters = ShadowPage().with(GPIP, UDR, 2);
    MfpTimer timerA;
    MfpTimer timerB;
    MfpTimer timerC;
    MfpTimer timerD;

    u8& operator[](u8 offset) { return mfpRegisters[offset]; }
};

inline MfpState mfp;

extern const IoRegisterTable mfpRegisterTable;

/// These two only move the line. The interrupt that goes with it is the scheduler's business.
inline void mfpAssertLine(MfpLine line) {
    mfp[GPIP] &= lowByte(~static_cast<u32>(line));
}

inline void mfpReleaseLine(MfpLine line) {
    mfp[GPIP] |= static_cast<u8>(line);
}

/// What the reset line does.
void mfpReset();

void mfpSaveChunk(ByteWriter& out);
ChunkApply mfpLoadChunk(ByteReader& in);

} // namespace korvo
