// The video shifter at $FF8200, and the memory configuration byte at $FF8001.
//
//   $01 $03 $0D  screen base; the low byte on the STE    $0F      line offset in words (STE)
//   $05 $07 $09  video counter; writable on the STE      $40-$5F  sixteen colours, $0RGB
//   $0A          sync mode; bit 1 selects 50 Hz          $60      shift mode: low, medium, high
//                                                        $64 $65  horizontal scroll (STE)
//
// Nothing is drawn while the CPU runs. A frame starts with a copy of the 64 KB at the screen base, and
// every write that changes the picture, to a register or to those 64 KB, is logged with its cycle. When
// the frame ends, the renderer plays the log back against the beam.
//
// Programs open the borders by switching to 60 Hz or to high resolution at just the right moment. Those
// moments are recognised by their cycle (see borders.h); otherwise the sync mode leaves the picture alone.
// There is no monochrome picture and no horizontal scrolling, and the memory configuration is only stored.
//
// A write to the high or middle byte of the screen base clears the STE's low byte. An STFM colour has three
// bits a gun: $0FFF reads back as $0777 and shows 8 levels. The STE keeps a fourth bit, below the other
// three in weight, and shows 16.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/io_page.h"
#include "chips/video/borders.h"
#include "chips/video/shifter.h"
#include "cpu/memory_map.h"

namespace korvo {

inline constexpr u32 SCREEN_WINDOW_SIZE = 0x1'0000;

/// The STE's screen base and counter may be odd, but the shifter fetches whole words.
constexpr u32 wordAddress(u32 address) {
    return address & ~1u;
}

/// How far the last read of the video counter has counted in this frame.
struct CounterCache {
    Cycles position = 0;
    u32 counterBytes = 0;
};

struct VideoState {
    ShadowPage videoRegisters = ShadowPage()
                                    .with(0x01, 0x09, 2)
                                    .with(0x0A, 0x0A)
                                    .with(0x0D, 0x0F, 2)
                                    .with(0x40, 0x60)
                                    .with(0x64, 0x65);
    u8 memConfig = 0;
    u32 screenBase = 0;       ///< As programmed, for the next frame.
    u32 videoCounterBase = 0; ///< Where the counter stood when this frame began.
    CounterCache counterCache;

    bool displayActive = false; ///< The vertical display enable, which the scheduler drives too.
    bool topBorderOpen = false;
    bool bottomBorderOpen = false;
    std::array<LineBorders, LINES_PER_FRAME> lineBorderTable{};

    VideoLog videoEventBuffer;
    Cycles videoEventStamp = 0; ///< Of the last event.

    u32 screenWindow = 0; ///< The address of the RAM that screenShadow is a copy of.
    std::array<u8, SCREEN_WINDOW_SIZE> screenShadow{};
    Shifter shifter;

    i32 firstDisplayLine() const { return topBorderOpen ? FIRST_OVERSCAN_LINE : FIRST_DISPLAY_LINE; }

    void emptyLog() {
        videoEventBuffer.clear();
        videoEventStamp = 0;
    }
};

inline VideoState video;

extern const IoRegisterTable videoRegisterTable;
extern const IoRegisterTable memConfigRegisterTable;

/// The write handlers for the SCREEN_WINDOW_SIZE bytes at video.screenWindow. They store into RAM as well.
void screenWriteByte(u32 address, u16 data, const MemoryRegion& region, Cycles stamp);
void screenWriteWord(u32 address, u16 data, const MemoryRegion& region, Cycles stamp);
void screenWriteLong(u32 address, u32 data, Cycles stamp);

/// Drops the bits of the colours that the machine, perhaps just switched to an STFM, does not keep.
void videoKeepMachineColourBits();
/// What the reset line does.
void videoReset();
/// What a reset of the whole machine does besides.
void videoClearLineOffset();

bool frameIs50Hz();

/// In place of renderFrame(): the logged writes take effect, and nothing is drawn.
void videoSkipFrame();
/// Latches the screen base and starts a frame there. This moves video.screenWindow.
void videoStartFrame();
/// The same without the latch, for when a snapshot has replaced the registers, the RAM and the machine type.
void videoRestartFrame();

void shifterSaveChunk(ByteWriter& out);
ChunkApply shifterLoadChunk(ByteReader& in);

} // namespace korvo
