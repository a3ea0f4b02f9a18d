// The YM2149's sound generator: three square waves, one noise source and one envelope, which the mixer
// register combines into three channels. The registers are listed in ym_registers.h.
//
// The chip stands still while the CPU runs. At the end of a frame ymRender() replays that frame's writes,
// each between the two samples that surround its cycle. The generators are phase accumulators that step
// once for each output sample, so a tone or a noise too fast for 44.1 kHz is held high instead, which is
// what programs that play samples through the volume registers count on. Levels have 16 steps, also in
// the envelope, and the channels add up linearly.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/sound/ym_registers.h"

namespace korvo {

inline constexpr i32 MACHINE_CLOCK = 8'021'248;
inline constexpr i32 YM_CLOCK = MACHINE_CLOCK / 4;

/// The generator's registers, which are all but the two ports.
using YmSoundRegisters = std::array<u8, YM_PORT_A>;

/// A signal is 0 or this, so that it gates a volume with an `and`.
inline constexpr i32 YM_HIGH = -1;

/// The output of a channel for each of its levels. Three at the loudest just fit into 15 bits.
inline constexpr std::array<i32, 16> ymVolumeTable = {20,  53,   88,   125,  193,  258,  385,  525,
                                                      753, 1029, 1523, 2077, 3110, 4395, 7073, 10922};

struct YmChannel {
    u32 toneStep = 0;
    u32 tonePhase = 0;       ///< Bit 31 is the square wave.
    i32 toneMask = YM_HIGH;  ///< High while the mixer has the tone off.
    i32 noiseMask = YM_HIGH; ///< High while the mixer has the noise off.
    i32 fixedVolume = ymVolumeTable[0];
    bool followsEnvelope = false;
};

struct YmChip {
    YmSoundRegisters registers = {0, 0, 0, 0, 0, 0, 0, 0x7F}; ///< Only the bits that the chip has.
    std::array<YmChannel, 3> channels;

    u32 noiseStep = 0;
    u32 noisePhase = 0; ///< The shift register is clocked by the carry into bit 16.
    u32 noiseLfsr = 1;
    i32 noiseOutput = YM_HIGH;

    u32 envelopeStep = 0;
    u32 envelopePosition = 0;  ///< The top five bits count through two ramps.
    bool envelopeLoop = false; ///< The first two ramps are over, and the last two repeat.

    bool r13Written = false;
};

inline YmChip ymChip;

/// The chip's output while all its volumes are 0.
inline constexpr i32 YM_SILENT_LEVEL = 3 * ymVolumeTable[0];

/// Fills `out`, which spans one frame whatever its length, with the three channels' levels added: 0 to
/// 32,766. The capacitor after the chip, in the mixer, takes the DC away.
void ymRender(std::span<const YmWriteEvent> events, std::span<i32> out);

/// The chip falls silent at `stamp`, a cycle of this frame, as if a write took effect there.
void ymRequestReset(Cycles stamp);

struct YmDump {
    YmSoundRegisters registers;
    bool r13Written; ///< The envelope was restarted since the last dump.
};

YmDump ymDumpRegisters();

void ymSaveChunk(ByteWriter& out);
ChunkApply ymLoadChunk(ByteReader& in);

} // namespace korvo
