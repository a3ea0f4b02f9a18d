#include "chips/video/video.h"

#include "base/settings.h"
#include "chips/st_memory.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace korvo {
namespace {

enum VideoRegister : u8 {
    BASE_HIGH = 0x01,
    BASE_MID = 0x03,
    COUNTER_HIGH = 0x05,
    COUNTER_MID = 0x07,
    COUNTER_LOW = 0x09,
    SYNC_MODE = 0x0A,
    BASE_LOW = 0x0D,
    LINE_OFFSET = 0x0F,
    PALETTE = 0x40,
    SHIFT_MODE = 0x60,
    SCROLL = 0x64,
};

constexpr u8 MEM_CONFIG = 0x01;

/// The sync mode and the shift mode both have two bits.
constexpr u8 MODE_BITS = 0x03;
constexpr u8 SYNC_50_HZ = 0x02;
constexpr u8 SHIFT_HIGH_RESOLUTION = 0x02;

/// The STFM keeps three bits of each gun. The STE keeps a fourth and, here, the rest of the word.
constexpr u16 STFM_COLOUR_BITS = 0x0777;

u16 colourBitsKept() {
    return isSte() ? 0xFFFF : STFM_COLOUR_BITS;
}

// The log.

/// Later stamps, which a long blit makes, all mean the same: after the picture.
constexpr Cycles LATEST_STAMP = 2 * CYCLES_PER_FRAME;

void addEvent(Cycles stamp, VideoEventCode code, u16 data, u32 value) {
    video.videoEventBuffer.add({stamp - std::exchange(video.videoEventStamp, stamp), code, data, value});
}

/// Making room costs the writes their timing, no more.
void keepRoomInLog() {
    if (video.videoEventBuffer.nearlyFull()) [[unlikely]]
        videoSkipFrame();
}

void logEvent(Cycles stamp, VideoEventCode code, u16 data, u32 value) {
    addEvent(std::clamp(stamp, 0, LATEST_STAMP), code, data, value);
    keepRoomInLog();
}

/// The writes of one instruction may share a stamp. They reach the screen a bus cycle apart.
void addScreenWrite(Cycles stamp, VideoEventCode code, u16 data, u32 address) {
    const Cycles last = video.videoEventStamp;
    stamp = std::min(stamp, LATEST_STAMP);
    addEvent(stamp > last ? stamp : last + BUS_CYCLE, code, data, address);
}

// Border tricks.

/// False when a write at this cycle is none of the tricks.
bool playLineTrick(std::span<const LineTrick> tricks, Cycles stamp) {
    const auto trick = std::ranges::find(tricks, stamp % CYCLES_PER_LINE, &LineTrick::cycle);
    if (trick == tricks.end())
        return false;
    if (stamp < CYCLES_PER_FRAME) {
        LineBorders& line = video.lineBorderTable[stamp / CYCLES_PER_LINE];
        line.displayStart += trick->startShift;
        line.displayEnd += trick->endShift;
    }
    logEvent(stamp, trick->code, 0, 0);
    return true;
}

void switchTo60Hz(Cycles stamp) {
    if (bottomBorderWindow.holds(stamp))
        video.bottomBorderOpen = video.displayActive = true;
    if (topBorderWindow.holds(stamp))
        video.topBorderOpen = video.displayActive = true;
    if (stamp / CYCLES_PER_LINE == FIRST_DISPLAY_LINE)
        video.displayActive = true;
}

// The video counter, which is worked out from the time whenever it is read.

constexpr Cycles COUNTER_READ_DELAY = 20;
constexpr i32 COUNTER_RELOAD_LINE = 310;

bool lineIsDisplayed(i32 line) {
    return line >= video.firstDisplayLine() && (video.bottomBorderOpen || line < FIRST_BOTTOM_BORDER_LINE);
}

/// Counts on to `target` or to the end of the line, whichever comes first.
void countTowards(Cycles target) {
    auto& [position, counterBytes] = video.counterCache;
    const i32 line = position / CYCLES_PER_LINE;
    const Cycles lineStart = line * CYCLES_PER_LINE;
    const Cycles stop = std::min(target, lineStart + CYCLES_PER_LINE);
    if (lineIsDisplayed(line)) {
        const auto [displayStart, displayEnd] = video.lineBorderTable[line];
        const Cycles fetching =
            std::min(stop, lineStart + displayEnd) - std::max(position, lineStart + displayStart);
        counterBytes += std::max(fetching, 0) / BUS_CYCLE * 2;
    }
    position = stop;
}

u32 readVideoCounter(Cycles stamp) {
    if (stamp > COUNTER_RELOAD_LINE * CYCLES_PER_LINE - COUNTER_READ_DELAY)
        return video.screenBase;
    const Cycles target = stamp + COUNTER_READ_DELAY;
    if (target <= video.counterCache.position)
        video.counterCache = {};
    while (video.counterCache.position < target)
        countTowards(target);
    return video.videoCounterBase + video.counterCache.counterBytes;
}

// The registers. `Byte` is a register's place in its address, 0 being the lowest.

u16 videoReadByte(u8 offset, Cycles /*stamp*/) {
    return video.videoRegisters[offset];
}

u16 videoReadWord(u8 offset, Cycles /*stamp*/) {
    return video.videoRegisters.word(offset);
}

template <IoReadHandler Read> u16 onSte(u8 offset, Cycles stamp) {
    return isSte() ? Read(offset, stamp) : ioReadOpenBus(offset, stamp);
}

template <IoWriteHandler Write> void onSte(u8 offset, u16 data, Cycles stamp) {
    if (isSte())
        Write(offset, data, stamp);
}

template <int Byte> void videoWriteBase(u8 offset, u16 data, Cycles /*stamp*/) {
    video.videoRegisters[offset] = lowByte(data);
    video.screenBase = withByte(video.screenBase, Byte, lowByte(data));
}

/// The STE clears the low byte with either of the others, so that a base set with those two alone, as TOS
/// and programs for the STFM set it, lies on a 256-byte boundary as it does on the STFM.
template <int Byte> void videoWriteBaseUpper(u8 offset, u16 data, Cycles stamp) {
    videoWriteBase<Byte>(offset, data, stamp);
    if (isSte())
        videoWriteBase<0>(BASE_LOW, 0, stamp);
}

template <int Byte> u16 videoReadCounter(u8 /*offset*/, Cycles stamp) {
    // The middle byte takes its carry a few words early.
    constexpr u32 LEAD = Byte == 1 ? 10 : 0;
    return byteOf(readVideoCounter(stamp) + LEAD, Byte);
}

template <int Byte> void videoWriteCounter(u8 /*offset*/, u16 data, Cycles stamp) {
    video.videoCounterBase = withByte(video.videoCounterBase, Byte, lowByte(data));
    logEvent(stamp, VideoEventCode::Counter, 0, video.videoCounterBase % RAM_SPACE);
}

void videoWriteSync(u8 /*offset*/, u16 data, Cycles stamp) {
    const u8 mode = data & MODE_BITS;
    video.videoRegisters[SYNC_MODE] = mode;
    if (!(mode & SYNC_50_HZ))
        switchTo60Hz(stamp);
    if (mode == 0 && video.displayActive)
        playLineTrick(syncTricks, stamp);
}

void videoWriteLineOffset(u8 /*offset*/, u16 data, Cycles stamp) {
    video.videoRegisters[LINE_OFFSET] = lowByte(data);
    logEvent(stamp, VideoEventCode::LineOffset, lowByte(data), 0);
}

void videoWritePalette(u8 offset, u16 data, Cycles stamp) {
    data &= colourBitsKept();
    video.videoRegisters.setWord(offset, data);
    logEvent(stamp, static_cast<VideoEventCode>(offset - PALETTE), 0, swapBytes(data));
}

void videoWritePaletteByte(u8 offset, u16 data, Cycles stamp) {
    video.videoRegisters[offset] = lowByte(data);
    videoWritePalette(offset & 0xFE, video.videoRegisters.word(offset), stamp);
}

void videoWriteShiftMode(u8 /*offset*/, u16 data, Cycles stamp) {
    const u8 mode = data & MODE_BITS;
    if ((mode & SHIFT_HIGH_RESOLUTION) && playLineTrick(shiftModeTricks, stamp))
        return;
    video.videoRegisters[SHIFT_MODE] = mode;
    logEvent(stamp, VideoEventCode::ShiftMode, 0, mode);
}

u16 memConfigReadByte(u8 /*offset*/, Cycles /*stamp*/) {
    return video.memConfig;
}

void memConfigWrite(u8 /*offset*/, u16 data, Cycles /*stamp*/) {
    video.memConfig = lowByte(data);
}

// The start of a frame.

void resetLineBorders() {
    video.lineBorderTable.fill({});
    video.counterCache = {};
}

/// A window at the very top of RAM_SPACE runs on into the ROM area.
void copyScreenWindow() {
    constexpr u32 PIECE = 256; // Small enough to be copied in line, with vector moves.
    const u8* window = stMemory.ramBase + wordAddress(video.screenWindow);
    for (u32 offset = 0; offset < SCREEN_WINDOW_SIZE; offset += PIECE)
        std::memcpy(&video.screenShadow[offset], window + offset, PIECE);
}

void beginFrame() {
    video.emptyLog();
    video.displayActive = video.topBorderOpen = video.bottomBorderOpen = false;
    resetLineBorders();
    video.screenWindow = video.videoCounterBase % RAM_SPACE;
    copyScreenWindow();
}

// The snapshot chunk.

struct ShifterChunk {
    u32 videoCounterBase = video.videoCounterBase;
    u32 screenBase = video.screenBase;
    ShadowPage videoRegisters = video.videoRegisters;
    Shifter shifter = video.shifter;
};

void chunkFields(auto& stream, ShifterChunk& chunk) {
    const u32 version = snapshotVersion(stream, 2);
    snapshotFields(stream, chunk.videoCounterBase, chunk.screenBase);
    for (Dot& colour : chunk.shifter.hostPalette)
        snapshotField(stream, colour);
    snapshotField(stream, chunk.videoRegisters.bytes);
    if (version >= 2)
        snapshotField(stream, chunk.shifter.renderShiftMode);
}

} // namespace

constinit const IoRegisterTable videoRegisterTable = [] {
    IoRegisterTable table;
    table.mapRegister<videoReadByte, videoWriteBaseUpper<2>>(BASE_HIGH);
    table.mapRegister<videoReadByte, videoWriteBaseUpper<1>>(BASE_MID);
    table.mapRegister<onSte<videoReadByte>, onSte<videoWriteBase<0>>>(BASE_LOW);
    table.mapRegister<videoReadCounter<2>, onSte<videoWriteCounter<2>>>(COUNTER_HIGH);
    table.mapRegister<videoReadCounter<1>, onSte<videoWriteCounter<1>>>(COUNTER_MID);
    table.mapRegister<videoReadCounter<0>, onSte<videoWriteCounter<0>>>(COUNTER_LOW);
    table.mapRegister<videoReadByte, videoWriteSync>(SYNC_MODE);
    table.mapRegister<onSte<videoReadByte>, videoWriteLineOffset>(LINE_OFFSET);
    table.mapRegister<videoReadByte, videoWriteShiftMode>(SHIFT_MODE);
    for (unsigned offset = PALETTE; offset < SHIFT_MODE; ++offset) {
        table.mapByte(offset, videoReadByte, videoWritePaletteByte);
        table.mapWord(offset, videoReadWord, videoWritePalette);
    }
    table.mapByte(SCROLL, onSte<videoReadByte>, ioWriteIgnored);
    table.mapByte(SCROLL + 1, onSte<videoReadByte>, ioWriteIgnored);
    table.mapWord(SCROLL, onSte<videoReadWord>, ioWriteIgnored);
    return table;
}();

constinit const IoRegisterTable memConfigRegisterTable = [] {
    IoRegisterTable table;
    table.mapRegister<memConfigReadByte, memConfigWrite>(MEM_CONFIG);
    return table;
}();

void screenWriteByte(u32 address, u16 data, const MemoryRegion& /*region*/, Cycles stamp) {
    ramByte(address) = lowByte(data);
    addScreenWrite(stamp, VideoEventCode::ScreenByte, lowByte(data), address);
    keepRoomInLog();
}

void screenWriteWord(u32 address, u16 data, const MemoryRegion& /*region*/, Cycles stamp) {
    ramWord(address) = data;
    addScreenWrite(stamp, VideoEventCode::ScreenWord, data, address);
    keepRoomInLog();
}

void screenWriteLong(u32 address, u32 data, Cycles stamp) {
    ramWord(address) = highWord(data);
    ramWord(address + 2) = lowWord(data);
    addScreenWrite(stamp, VideoEventCode::ScreenWord, highWord(data), address);
    addEvent(video.videoEventStamp + BUS_CYCLE, VideoEventCode::ScreenWord, lowWord(data), address + 2);
    keepRoomInLog();
}

void videoKeepMachineColourBits() {
    for (std::size_t colour = 0; colour < video.shifter.hostPalette.size(); ++colour) {
        const auto offset = static_cast<u8>(PALETTE + 2 * colour);
        const u16 word = video.videoRegisters.word(offset) & colourBitsKept();
        video.videoRegisters.setWord(offset, word);
        video.shifter.setColour(colour, word);
    }
}

void videoReset() {
    video.screenBase = video.videoCounterBase = 0;
    video.videoRegisters[SHIFT_MODE] = video.videoRegisters[LINE_OFFSET] = 0;
    video.shifter.renderShiftMode = 0;
}

void videoClearLineOffset() {
    video.shifter.renderLineOffset = 0;
}

bool frameIs50Hz() {
    return video.videoRegisters[SYNC_MODE] & SYNC_50_HZ;
}

void videoSkipFrame() {
    video.shifter.replay(video.videoEventBuffer);
    video.emptyLog();
}

void videoStartFrame() {
    video.videoCounterBase = video.screenBase;
    beginFrame();
}

void videoRestartFrame() {
    video.shifter.setLineOffset(video.videoRegisters[LINE_OFFSET]);
    beginFrame();
}

void shifterSaveChunk(ByteWriter& out) {
    ShifterChunk saved;
    // The debugger stops in mid-frame, and the chunk has no room for the log.
    saved.shifter.replay(video.videoEventBuffer);
    chunkFields(out, saved);
}

ChunkApply shifterLoadChunk(ByteReader& in) {
    ShifterChunk loaded;
    chunkFields(in, loaded);
    return [loaded] {
        video.videoCounterBase = loaded.videoCounterBase & ADDRESS_MASK;
        video.screenBase = loaded.screenBase & ADDRESS_MASK;
        video.videoRegisters = loaded.videoRegisters;
        video.shifter = loaded.shifter;
        // The machine is the snapshot's by now. One of an STFM from an older Korvo may hold the fourth bit.
        videoKeepMachineColourBits();
    };
}

} // namespace korvo
