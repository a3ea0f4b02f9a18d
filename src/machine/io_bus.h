// The I/O area, $FF8000-$FFFFFF: bits 14-8 of an address choose a chip's page, and the low byte a register.
//
//   $FF80  memory configuration    $FF88  YM2149, with wait states    $FFFA  MFP, with wait states
//   $FF82  shifter                 $FF89  DMA sound (STE)             $FFFC  ACIAs
//   $FF86  DMA and WD1772          $FF8A  blitter (STE)
//
// Any other page reads as all ones and answers a write with a bus error. On an STFM the STE's pages answer
// reads with one too. User mode is not kept out.

#pragma once

#include "cpu/memory_map.h"

namespace korvo {

inline constexpr u32 IO_AREA_ADDRESS = 0xFF'8000;

struct IoBusState {
    i32 ymWaitCounter = 0; ///< Spreads the YM2149's wait states over the accesses of one instruction.
};

inline IoBusState ioBus;

u16 ioReadByte(u32 address, const MemoryRegion& region, Cycles stamp);
u16 ioReadWord(u32 address, const MemoryRegion& region, Cycles stamp);
void ioWriteByte(u32 address, u16 data, const MemoryRegion& region, Cycles stamp);
void ioWriteWord(u32 address, u16 data, const MemoryRegion& region, Cycles stamp);

} // namespace korvo
