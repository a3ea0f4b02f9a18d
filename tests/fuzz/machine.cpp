// Runs the input as 68000 code on a whole STE with a disk in the drive, under programs/random_code.s.

#include "chips/fdc/fdc.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/dac.h"
#include "chips/timing.h"
#include "support/test_machine.h"

#include <cstdlib>

namespace korvo {
namespace {

constexpr int FRAMES = 3;
// The input is laid down here over and over until CODE_SIZE is full. Six bytes fit 682 times into
// 4096, and the last copy is cut after four.
constexpr u32 CODE = 0x2'0000;
constexpr u32 CODE_SIZE = 0x1000;

void check(bool holds) {
    if (!holds)
        std::abort();
}

// Spreads the first input byte over the settings. 0x29 gives RAMSize 1, g_softwareMode 2 and
// FastDisk, with the rest off. The top bit has no effect.
Settings chooseSettings(u8 flags) {
    Settings chosen = TestMachine::ste();
    chosen.RAMSize = flags & 3;
    chosen.g_softwareMode = flags >> 2 & 3;
    chosen.bUseTexture = flags & 0x10;
    chosen.FastDisk = flags & 0x20;
    chosen.bProfile = chosen.bSoundDebug = flags & 0x40;
    return chosen;
}

/// Whatever state a program can reach must come back from a snapshot unchanged.
void checkChunk(ChunkSaveFn save, ChunkLoadFn load) {
    ByteWriter first;
    save(first);
    ByteReader in(first.data());
    // load(in) only returns a callable, and the loading is done once that has been called too.
    load(in)();
    ByteWriter second;
    save(second);
    check(in.ok() && second.data() == first.data());
}

DiskImage loadDisk() {
    DiskImage disk;
    check(static_cast<bool>(insertDisk(disk, KORVO_BUILD_FOLDER "/KorvoDefault.ST")));
    return disk;
}

void runCode(u8 flags, ByteSpan code) {
    // Machine and disk are built once for the whole process. Each run powers on afresh and puts a
    // new copy of the disk in the drive, so writes to it do not reach the next input.
    static TestMachine machine;
    static const DiskImage disk = loadDisk();
    TestMachine::powerOn(chooseSettings(flags));
    driveA = disk;
    machine.boot("random_code");
    for (u32 offset = 0; offset < CODE_SIZE; ++offset)
        ramByte(CODE + offset) = code[offset % code.size()];

    for (int frame = 0; frame < FRAMES; ++frame) {
        // Drawing is most of the cost.
        machine.host.display.lost = frame < FRAMES - 1;
        // A CPU that stops is a normal end for random code, so a warm reset lets the remaining
        // frames run.
        if (!runFrame())
            resetMachine(false);
        check(0 <= cpu.Odometer && cpu.Odometer <= LATEST_TIME);
    }
    checkChunk(mfpSaveChunk, mfpLoadChunk);
    checkChunk(schedulerSaveChunk, schedulerLoadChunk);
    checkChunk(fdcSaveChunk, fdcLoadChunk);
    checkChunk(dacSaveChunk, dacLoadChunk);
}

} // namespace
} // namespace korvo

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte holds the flags and the rest is cut to whole words. Three bytes are the least
    // that leave one, which also keeps the remainder in runCode from dividing by zero.
    if (size > 2)
        korvo::runCode(data[0], {data + 1, (size - 1) & ~std::size_t{1}});
    return 0;
}
