/*
 * Plays DMA sound into a buffer that holds one frame, catching up whenever a register is touched.
 * Reads go through dacSync() and writes through dacAdvance(), so a new value affects only samples
 * that are not yet due. The frame functions belong in a fixed order: dacStartFrame(), the
 * accesses, dacEndFrame(), then dacMixInto(). Start and end addresses are latched from their
 * register bytes at each write, while the playing position is copied back to the counter
 * registers.
 */
#include "chips/sound/dac.h"

#include "chips/st_memory.h"
#include "chips/timing.h"

#include <algorithm>
#include <optional>

namespace korvo {
namespace {

/// An address register is three bytes, at its offset and the next two odd ones.
enum DacRegister : u8 {
    CONTROL = 0x01,
    START = 0x03,
    COUNTER = 0x09,
    END = 0x0F,
    MODE = 0x21,
    MICROWIRE_DATA = 0x22,
    MICROWIRE_MASK = 0x24,
};

constexpr u8 CONTROL_PLAY = 0x01;
constexpr u8 CONTROL_LOOP = 0x02;
constexpr u8 MODE_RATE = 0x03;
constexpr u8 MODE_MONO = 0x80;

/// The bits that an address register has.
constexpr u32 ADDRESS_BITS = RAM_SPACE - 2;

/// An LMC1992 command: its address in bits 9-10, what it sets in bits 6-8 and the level below.
constexpr int MICROWIRE_COMMAND_BITS = 11;
constexpr u16 LMC1992_ADDRESS = 2;
constexpr u16 LMC1992_LEFT_VOLUME = 5;
constexpr u16 LMC1992_RIGHT_VOLUME = 4;
constexpr u16 LMC1992_VOLUME_LEVEL = 0x01F;
constexpr i32 TOP_LEVEL = 20;

bool isPlaying() {
    return dac.dacRegisters[CONTROL] & CONTROL_PLAY;
}

u32 dacRegisterAddress(DacRegister reg) {
    const ShadowPage& page = dac.dacRegisters;
    return makeLong(page[reg], makeWord(page[reg + 2], page[reg + 4])) & ADDRESS_BITS;
}

void setRegisterAddress(DacRegister reg, u32 address) {
    // Index 0 is the low byte, at the highest offset: for START the order is 0x07, 0x05, 0x03.
    for (int index = 0; index < 3; ++index)
        dac.dacRegisters[lowByte(reg + 4 - 2 * index)] = byteOf(address & ADDRESS_BITS, index);
}

void dacPublishCounter() {
    setRegisterAddress(COUNTER, dac.currentAddress);
}

// Playing.

i32 signedByte(u32 address) {
    return static_cast<i8>(ramByte(address));
}

i32 fetchSample() {
    const u32 address = dac.currentAddress;
    const bool mono = dac.dacRegisters[MODE] & MODE_MONO;
    dac.currentAddress = (address + (mono ? 1 : 2)) % RAM_SPACE;
    // Tested after the step, so the byte at the end address is not played. If start and end are
    // equal, playing runs through the whole RAM space before it gets here. A new start address is
    // taken up at this point when looping.
    if (dac.currentAddress == dac.frameEnd) {
        dac.currentAddress = dac.frameStart;
        if (!(dac.dacRegisters[CONTROL] & CONTROL_LOOP))
            dac.dacRegisters[CONTROL] &= lowByte(~CONTROL_PLAY);
    }
    // Mono reaches -16384 at most, and stereo, the sum of two channels, -32768.
    return mono ? signedByte(address) * DAC_FULL_VOLUME
                : signedByte(address) * dac.leftVolume + signedByte(address + 1) * dac.rightVolume;
}

void produceSamples(i32 count) {
    const i32 end = std::min(dac.sampleCount + count, MAX_DAC_SAMPLES);
    // Must come before the loop, since the last sample of a sound clears the play bit.
    dac.silent = dac.silent && !isPlaying();
    for (i32 index = dac.sampleCount; index < end && isPlaying(); ++index)
        dac.dacSamples[index] = fetchSample();
    // Counts idle samples too, so that a sound that starts late lands at its place in the frame.
    // Their entries are still 0 from dacStartFrame().
    dac.sampleCount = end;
    dacPublishCounter();
}

/// Plays what is due before `until`. A write comes before a sample of the same cycle.
void dacAdvance(Cycles until) {
    // A stamp before the current position moves nothing, and one past the end of the frame is cut
    // to it.
    const Cycles elapsed = std::clamp(until, dac.cyclePosition, CYCLES_PER_FRAME) - dac.cyclePosition;
    dac.cyclePosition += elapsed;
    dac.periodPosition += elapsed;
    if (dac.periodPosition > dac.period) {
        // The -1 holds back a sample that is due exactly now: with a period of 160, position 320
        // plays one sample and stays at 160. A write thus still affects the second.
        const i32 count = (dac.periodPosition - 1) / dac.period;
        dac.periodPosition -= count * dac.period;
        produceSamples(count);
    }
}

/// Plays what is due at `cycle` too. A read comes after a sample of the same cycle.
void dacSync(Cycles cycle) {
    dacAdvance(cycle);
    // dacAdvance() leaves at most one full period, so one sample is enough.
    if (dac.periodPosition == dac.period) {
        dac.periodPosition = 0;
        produceSamples(1);
    }
}

// Register writes.

void rewind() {
    dac.currentAddress = dac.frameStart;
    dacPublishCounter();
}

void setControl(u8 control) {
    dac.dacRegisters[CONTROL] = control & (CONTROL_PLAY | CONTROL_LOOP);
    // A write with the play bit set starts from the beginning, even if sound is already playing.
    if (isPlaying())
        rewind();
}

/// Returns the address, and clears the bits that the register does not have.
u32 latchAddress(DacRegister reg) {
    const u32 address = dacRegisterAddress(reg);
    setRegisterAddress(reg, address);
    return address;
}

void latchStart() {
    dac.frameStart = latchAddress(START);
    // While playing, the new start waits for the next loop; when idle, the counter follows at
    // once.
    if (!isPlaying())
        rewind();
}

void setPeriod(Cycles period) {
    dac.period = period;
    // Going from position 600 of 640 to a period of 160 makes one sample due. Without the limit,
    // three would be played in a burst.
    dac.periodPosition = std::min(dac.periodPosition, period);
}

void setMode(u8 mode) {
    dac.dacRegisters[MODE] = mode & (MODE_MONO | MODE_RATE);
    setPeriod(dacPeriodTable[mode & MODE_RATE]);
}

/// The bits of `data` under the set bits of `mask`, highest first, as the LMC1992 has shifted them in.
std::optional<u16> microwireCommand(u16 data, u16 mask) {
    u16 command = 0;
    int sent = 0;
    for (int bit = 15; bit >= 0; --bit) {
        if (mask >> bit & 1) {
            // Only the last 11 bits are kept, so with a mask of 0xFFFF the top five bits of the
            // data fall out.
            command = lowWord(command << 1 | (data >> bit & 1)) & lowWord((1 << MICROWIRE_COMMAND_BITS) - 1);
            ++sent;
        }
    }
    return sent >= MICROWIRE_COMMAND_BITS ? std::optional(command) : std::nullopt;
}

void sendMicrowire(u16 data) {
    dac.dacRegisters.setWord(MICROWIRE_DATA, data);
    // Writing the data is what sends, so the mask has to be in place before it.
    const std::optional<u16> command = microwireCommand(data, dac.dacRegisters.word(MICROWIRE_MASK));
    if (!command || *command >> 9 != LMC1992_ADDRESS)
        return;
    // Command 0x554 has address 2, selects 5, the left volume, and has level 20, which gives 128.
    // Level 10 gives 64, and levels above 20 count as 20.
    const i32 volume =
        std::min<i32>(*command & LMC1992_VOLUME_LEVEL, TOP_LEVEL) * DAC_FULL_VOLUME / TOP_LEVEL;
    switch (*command >> 6 & 7) {
    case LMC1992_LEFT_VOLUME: dac.leftVolume = volume; break;
    case LMC1992_RIGHT_VOLUME: dac.rightVolume = volume; break;
    }
}

/// `offset` is that of the register's odd byte.
void applyWrite(u8 offset, u16 data) {
    switch (offset) {
    case CONTROL: setControl(lowByte(data)); break;
    case START:
    case START + 2:
    case START + 4: latchStart(); break;
    case END:
    case END + 2:
    case END + 4: dac.frameEnd = latchAddress(END); break;
    case MODE: setMode(lowByte(data)); break;
    case MICROWIRE_DATA + 1: sendMicrowire(data); break;
    case MICROWIRE_MASK + 1: dac.dacRegisters.setWord(MICROWIRE_MASK, data); break;
    }
}

// The page.

u16 dacReadByte(u8 offset, Cycles stamp) {
    dacSync(stamp);
    return dac.dacRegisters[offset];
}

u16 dacReadWord(u8 offset, Cycles stamp) {
    dacSync(stamp);
    return dac.dacRegisters.word(offset);
}

/// A command is shifted out at once, so a program that waits for that never has to.
u16 microwireReadData(u8 /*offset*/, Cycles /*stamp*/) {
    return 0;
}

void dacWriteByte(u8 offset, u16 data, Cycles stamp) {
    // Samples due before the write must still be made with the old registers.
    dacAdvance(stamp);
    dac.dacRegisters[offset] = lowByte(data);
    applyWrite(offset, lowByte(data));
}

void dacWriteWord(u8 offset, u16 data, Cycles stamp) {
    dacAdvance(stamp);
    dac.dacRegisters.setWord(offset, data);
    applyWrite(offset | 1, data);
}

// The snapshot chunk.

void chunkFields(auto& stream, DacState& state) {
    snapshotVersion(stream, 1);
    // The samples of the current frame are not saved. A loaded state starts with an empty, silent
    // buffer.
    snapshotFields(stream, state.dacRegisters.bytes, state.frameStart, state.frameEnd, state.currentAddress,
                   state.leftVolume, state.rightVolume, state.cyclePosition, state.periodPosition,
                   state.period);
}

void makeSafe(DacState& state) {
    for (u32* address : {&state.frameStart, &state.frameEnd, &state.currentAddress})
        *address %= RAM_SPACE;
    for (i32* volume : {&state.leftVolume, &state.rightVolume})
        *volume = std::clamp(*volume, 0, DAC_FULL_VOLUME);
    // The table falls from 1227 to 160, so its last entry is the lower limit. The period is a
    // divisor and must not be 0.
    state.period = std::clamp(state.period, dacPeriodTable.back(), dacPeriodTable.front());
    state.periodPosition = std::clamp(state.periodPosition, 0, state.period);
    state.cyclePosition = std::clamp(state.cyclePosition, 0, CYCLES_PER_FRAME);
}

} // namespace

constinit const IoRegisterTable dacRegisterTable = [] {
    IoRegisterTable table;
    constexpr u8 writable[] = {CONTROL, START,   START + 2, START + 4,          END,
                               END + 2, END + 4, MODE,      MICROWIRE_DATA + 1, MICROWIRE_MASK + 1};
    for (const u8 offset : writable) {
        table.mapByte(offset, dacReadByte, dacWriteByte);
        table.mapWord(offset, dacReadWord, dacWriteWord);
    }
    for (unsigned offset = COUNTER; offset < END; offset += 2)
        table.mapRegister<dacReadByte, ioWriteIgnored>(offset);

    // Has to follow the loop, because it replaces the byte read mapped there.
    table.readByte[MODE] = ioReadOpenBus;
    table.readByte[MICROWIRE_DATA] = dacReadByte;
    table.readByte[MICROWIRE_MASK] = dacReadByte;
    table.mapWord(MICROWIRE_DATA, microwireReadData, dacWriteWord);
    return table;
}();

void dacReset() {
    // Only the latched addresses go to 0. The register bytes keep their values, which count again
    // once one of their bytes is written.
    dac.frameStart = dac.frameEnd = dac.currentAddress = 0;
    dac.dacRegisters[CONTROL] = dac.dacRegisters[MODE] = 0;
    // The highest rate holds until the mode is written, although the mode reads as the lowest.
    setPeriod(dacPeriodTable.back());
}

void dacStartFrame() {
    // A silent frame has left the buffer at 0, so clearing it again can be skipped.
    if (!dac.silent)
        dac.dacSamples = {};
    dac.silent = true;
    dac.sampleCount = 0;
    dac.cyclePosition = 0;
    dac.periodPosition = 0;
}

void dacEndFrame() {
    dacSync(CYCLES_PER_FRAME);
}

void dacMixInto(std::span<i32> mix) {
    if (dac.silent)
        return;
    // A 16.16 fixed-point step: 1000 samples over 800 entries give 1.25, so entry 4 takes sample
    // 5. Rounding down keeps the index below sampleCount. `mix` must not be empty once something
    // has played.
    const std::size_t step = (static_cast<std::size_t>(dac.sampleCount) << 16) / mix.size();
    std::size_t position = 0;
    for (i32& sample : mix) {
        sample += dac.dacSamples[position >> 16];
        position += step;
    }
}

void dacSaveChunk(ByteWriter& out) {
    chunkFields(out, dac);
}

ChunkApply dacLoadChunk(ByteReader& in) {
    DacState loaded;
    chunkFields(in, loaded);
    makeSafe(loaded);
    return [loaded] { dac = loaded; };
}

} // namespace korvo
