#include "chips/blitter/blitter.h"

#include "chips/st_memory.h"
#include "cpu/cpu.h"

#include <algorithm>

namespace korvo {
namespace {

enum BlitterRegister : u8 {
    SRC_X_INC = 0x20,
    SRC_Y_INC = 0x22,
    SRC_ADDR = 0x24,
    DST_X_INC = 0x2E,
    DST_Y_INC = 0x30,
    DST_ADDR = 0x32,
    X_COUNT = 0x36,
    Y_COUNT = 0x38,
    OP = 0x3B,
    CONTROL = 0x3C,
};

constexpr u8 CONTROL_BUSY = 0x80;

constexpr Cycles START_CYCLES = 8;
/// By operation: a write, and a read of each operand that it needs.
constexpr std::array<Cycles, 16> cyclesPerWord = {4, 12, 12, 8, 12, 4, 12, 12, 12, 12, 8, 12, 8, 12, 12, 4};

/// The source or the destination on its way through its rectangle.
struct Channel {
    u32 address;
    i32 xInc;
    i32 yInc;

    void step(bool endOfLine) { address += endOfLine ? yInc : xInc; }
    bool inRam() const { return (address & ADDRESS_MASK) < RAM_SPACE; }
};

Channel loadChannel(u8 address, u8 xInc, u8 yInc) {
    const ShadowPage& page = blitter.blitterRegisters;
    return {makeLong(page.word(address), page.word(address + 2)) & ADDRESS_MASK & ~1u,
            static_cast<i16>(page.word(xInc)) & ~1, static_cast<i16>(page.word(yInc)) & ~1};
}

void storeAddress(u8 offset, u32 address) {
    blitter.blitterRegisters.setWord(offset, highWord(address));
    blitter.blitterRegisters.setWord(offset + 2, lowWord(address));
}

u32 loadCount(u8 offset) {
    const u16 count = blitter.blitterRegisters.word(offset);
    return count == 0 ? 0x1'0000 : count;
}

/// The operation's number is its truth table: one bit for each pairing of a source and a destination bit.
u16 combine(unsigned op, u32 source, u32 destination) {
    return lowWord((op & 1 ? source & destination : 0) | (op & 2 ? source & ~destination : 0) |
                   (op & 4 ? ~source & destination : 0) | (op & 8 ? ~source & ~destination : 0));
}

/// A blit cut short still does whole lines, so that the count tells which are left.
u32 linesToBlit(u32 lines, u32 xCount) {
    return std::min(lines, MAX_BLIT_WORDS / xCount);
}

void runBlit() {
    Channel source = loadChannel(SRC_ADDR, SRC_X_INC, SRC_Y_INC);
    Channel destination = loadChannel(DST_ADDR, DST_X_INC, DST_Y_INC);
    const unsigned op = blitter.blitterRegisters[OP] & 0x0F;
    const u32 xCount = loadCount(X_COUNT);
    const u16 lines = blitter.blitterRegisters.word(Y_COUNT);
    const u32 linesDone = linesToBlit(lines, xCount);
    const u32 words = linesDone * xCount;

    for (u32 word = 1; word <= words; ++word) {
        // Outside RAM the blitter reads all ones and writes to nothing.
        if (destination.inRam()) {
            u16& target = ramWord(destination.address);
            target = combine(op, source.inRam() ? ramWord(source.address) : 0xFFFF, target);
        }
        const bool endOfLine = word % xCount == 0;
        source.step(endOfLine);
        destination.step(endOfLine);
    }

    storeAddress(SRC_ADDR, source.address);
    storeAddress(DST_ADDR, destination.address);
    blitter.blitterRegisters.setWord(Y_COUNT, lowWord(lines - linesDone));
    cpuAddWaitStates(START_CYCLES + static_cast<Cycles>(words) * cyclesPerWord[op]);
}

/// The line count runs down as the blit goes, and the busy bit clears when it reaches 0. So setting the
/// busy bit again after a blit, as programs do to wait for one, starts nothing.
void startIfBusy() {
    u8& control = blitter.blitterRegisters[CONTROL];
    if (!(control & CONTROL_BUSY))
        return;
    if (blitter.blitterRegisters.word(Y_COUNT) != 0)
        runBlit();
    control &= lowByte(~CONTROL_BUSY);
}

u16 blitterReadByte(u8 offset, Cycles /*stamp*/) {
    return blitter.blitterRegisters[offset];
}

u16 blitterReadWord(u8 offset, Cycles /*stamp*/) {
    return blitter.blitterRegisters.word(offset);
}

void blitterWriteByte(u8 offset, u16 data, Cycles /*stamp*/) {
    blitter.blitterRegisters[offset] = lowByte(data);
    startIfBusy();
}

void blitterWriteWord(u8 offset, u16 data, Cycles /*stamp*/) {
    blitter.blitterRegisters.setWord(offset, data);
    startIfBusy();
}

void chunkFields(auto& stream, BlitterState& state) {
    snapshotVersion(stream, 1);
    snapshotFields(stream, state.blitterRegisters.bytes);
}

} // namespace

constinit const IoRegisterTable blitterRegisterTable = [] {
    IoRegisterTable table;
    for (unsigned offset = 0; offset < 256; ++offset) {
        table.mapByte(offset, blitterReadByte, blitterWriteByte);
        table.mapWord(offset, blitterReadWord, blitterWriteWord);
    }
    return table;
}();

void blitterSaveChunk(ByteWriter& out) {
    chunkFields(out, blitter);
}

ChunkApply blitterLoadChunk(ByteReader& in) {
    BlitterState loaded;
    chunkFields(in, loaded);
    loaded.blitterRegisters[CONTROL] &= lowByte(~CONTROL_BUSY); // No blit outlasts its instruction.
    return [loaded] { blitter = loaded; };
}

} // namespace korvo
