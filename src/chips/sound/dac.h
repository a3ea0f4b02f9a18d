// The STE's DMA sound, at $FF8900: it plays signed bytes from RAM, once or in a loop, at one of four rates.
//
//   $01          control: bit 0 plays, bit 1 loops    $21  mode: bits 0-1 the rate, bit 7 mono
//   $03 $05 $07  start address                        $22  Microwire data
//   $09 $0B $0D  address counter (read only)          $24  Microwire mask
//   $0F $11 $13  end address
//
// The chip is not clocked while the CPU runs. Every access first lets it catch up with that cycle, and the
// end of the frame lets it finish. Left and right are added into one channel. Of the LMC1992 behind the
// Microwire only the left and right volumes exist, and only stereo sound heeds them; they start at their
// loudest. The Microwire sends the data bits that stand under the mask's set bits, highest first, and the
// LMC1992 takes the last 11 it gets as its command; fewer make no command. The end of a sample raises no
// interrupt.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/io_page.h"

namespace korvo {

/// Cycles per sample, for each rate of the mode register.
inline constexpr std::array<Cycles, 4> dacPeriodTable = {1227, 640, 320, 160};

/// A frame's worth at the highest rate.
inline constexpr i32 MAX_DAC_SAMPLES = 1001;

/// The loudest that the Microwire can set, and the volume of mono sound.
inline constexpr i32 DAC_FULL_VOLUME = 128;

/// Until a program sets another, the mask at $24 sends an 11-bit command from bits 0-10 of the data.
inline constexpr u16 MICROWIRE_POWER_ON_MASK = 0x07FF;

struct DacState {
    ShadowPage dacRegisters = [] {
        ShadowPage page = ShadowPage().with(0x01, 0x13, 2).with(0x21, 0x25);
        page.setWord(0x24, MICROWIRE_POWER_ON_MASK);
        return page;
    }();
    u32 frameStart = 0;
    u32 frameEnd = 0;
    u32 currentAddress = 0;
    i32 leftVolume = DAC_FULL_VOLUME;
    i32 rightVolume = DAC_FULL_VOLUME;
    Cycles cyclePosition = 0;  ///< How far into the frame the chip has run.
    Cycles periodPosition = 0; ///< How far into the sample.
    Cycles period = dacPeriodTable.back();

    std::array<i32, MAX_DAC_SAMPLES> dacSamples{};
    i32 sampleCount = 0;
    bool silent = true; ///< Nothing has played in this frame, so the samples are all 0.
};

inline DacState dac;

extern const IoRegisterTable dacRegisterTable;

/// Stops the sound. The volumes and the address registers stay.
void dacReset();

void dacStartFrame();
void dacEndFrame();

/// Adds the ended frame's samples, stretched over `mix` without interpolation.
void dacMixInto(std::span<i32> mix);

void dacSaveChunk(ByteWriter& out);
ChunkApply dacLoadChunk(ByteReader& in);

} // namespace korvo
