/*
 * Gives commands to the floppy controller through the DMA chip's registers and checks status,
 * timing, RAM and the interrupt line. A command only sets up a phase and the cycle at which it
 * falls due; finish() then plays the scheduler's part by calling fdcRunDuePhase() until the
 * command completes. The controller, the drive, the MFP, the sound chip's port and the settings
 * are globals, which the fixture resets. startOn() can also be called within a test to put the
 * controller back into a known state.
 */
#include "chips/fdc/fdc.h"

#include "base/settings.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/drive_noise.h"
#include "chips/sound/ym_registers.h"
#include "chips/st_memory.h"
#include "chips/timing.h"
#include "cpu/cpu.h"
#include "host/osd.h"
#include "support/chunks.h"
#include "support/floppy.h"
#include "support/registers.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <climits>

namespace korvo {
namespace {

constexpr Registers page{fdcRegisterTable};
constexpr u32 BUFFER = 0x1'2344;

/// DMA modes.
enum Select : u16 { COMMAND = 0x80, TRACK = 0x82, SECTOR = 0x84, DATA = 0x86, COUNT = 0x90 };

// The mode word decides which register the access at 0x04 reaches, so it has to be written first.
void write(u16 mode, u16 value) {
    page.writeWord(0x06, mode);
    page.writeWord(0x04, value);
}

u16 read(u16 mode) {
    page.writeWord(0x06, mode);
    return page.readWord(0x04);
}

void setDmaAddress(u32 address) {
    page.writeByte(0x09, byteOf(address, 2));
    page.writeByte(0x0B, byteOf(address, 1));
    page.writeByte(0x0D, byteOf(address, 0));
}

u32 dmaAddress() {
    return makeLong(page.readByte(0x09), makeWord(page.readByte(0x0B), page.readByte(0x0D)));
}

bool interrupting() {
    // The line is active low: bit 5 of GPIP is clear while the controller interrupts.
    return !(mfp[GPIP] & 0x20);
}

/// Runs a command that was given at cycle 0 to its end, and returns how long it took.
Cycles finish() {
    // A multiple read passes through one NextSector phase after another, and each sets a new
    // completion time. Other commands skip the loop.
    while (fdc.phase == FdcPhase::NextSector)
        fdcRunDuePhase(fdc.completionTime);
    // Taken before the phase runs, because completing a command sets completionTime again, for the
    // motor to stop.
    const Cycles end = fdc.completionTime;
    EXPECT_EQ(fdcRunDuePhase(end), FdcPhase::Completion);
    return end;
}

/// Returns the final status.
u16 run(u8 command) {
    write(COMMAND, command);
    finish();
    return read(COMMAND);
}

struct FdcTest : testing::Test {
    FdcTest() {
        settings = {};
        mfp = {};
        ymPage = {};
        // Bit 0 of port A picks the side: 1 gives side 0, as the labels of the sectors read here
        // show, and 0 gives side 1.
        ymPage.ymRegisters[YM_PORT_A] = 1;
        driveA = {};
        allocateStMemory();
        insert(labelledImage({2, 80, 9}));
        startOn(10);
    }

    static void insert(const Bytes& file) {
        // The image that is in the drive has to go first, with whatever a test has written to it.
        diskImageDiscard(driveA);
        putFile("disk", file);
        ASSERT_TRUE(insertDisk(driveA, "disk"));
    }

    /// The motor runs, and the last command's interrupt has not been released.
    static void startOn(u8 track) {
        fdc = {};
        // With the motor already running, a command's time holds no spin-up.
        fdc.motorOn = true;
        driveNoise = {};
        mfpAssertLine(MfpLine::Fdc);
        write(TRACK, track);
        write(SECTOR, 3);
        // The data register holds the target of a seek, so 0x10 to 0x1F go to track 14.
        write(DATA, 14);
        setDmaAddress(BUFFER);
    }

    TempFolder folder;
};

TEST_F(FdcTest, EveryCommandsStatusTimeAndInterrupt) {
    constexpr int FAST = 1024;
    // Times are in cycles at 8 MHz. The low two bits of a head command choose 48'000, 96'000,
    // 16'000 or 24'000 a step, and restore and seek add 120'000: 0x11 from 10 to 14 takes 4 *
    // 96'000 + 120'000 = 504'000. A sector that is not found costs four turns of the disk, 4 *
    // 1'600'000.
    const struct {
        u8 command;
        u8 from;
        u8 to;
        u8 during;
        u8 after;
        Cycles time;
        Cycles jitter;
        Cycles fastTime;
    } commands[] = {
        {0x00, 10, 0, 0xA1, 0xA4, 600'000, 4000, FAST},      {0x0B, 0, 0, 0x85, 0xA4, 120'000, 4000, FAST},
        {0x11, 10, 14, 0xA1, 0xA0, 504'000, 4000, FAST},     {0x13, 20, 14, 0xA1, 0xA0, 264'000, 4000, FAST},
        {0x22, 1, 0, 0xA1, 0xA4, 16'000, 4000, FAST},        {0x53, 0, 1, 0xA5, 0xA0, 24'000, 4000, FAST},
        {0x60, 10, 9, 0xA1, 0xA0, 48'000, 4000, FAST},       {0x80, 10, 10, 0x81, 0x80, 160'000, 8000, FAST},
        {0x84, 10, 10, 0x81, 0x80, 280'000, 8000, FAST},     {0x80, 80, 80, 0x81, 0x90, 6'400'000, 1, FAST},
        {0xA0, 10, 10, 0x80, 0x80, 161'024, 8000, FAST},     {0xA0, 80, 80, 0x80, 0x90, 6'401'024, 1, FAST},
        {0xC0, 10, 10, 0xA0, 0xA0, 1024, 1, FAST},           {0xE0, 10, 10, 0xA0, 0xA0, 1024, 1, FAST},
        {0xF0, 12, 12, 0xA0, 0xA0, 1'441'024, 1, 1'441'024}, {0xF0, 84, 84, 0xA0, 0xC0, 6'401'024, 1, FAST},
    };
    for (const auto& [command, from, to, during, after, time, jitter, fastTime] : commands) {
        SCOPED_TRACE(testing::Message() << std::hex << int{command} << " on track " << std::dec << int{from});
        settings.FastDisk = 0;
        startOn(from);
        write(COMMAND, command);
        EXPECT_EQ(read(COMMAND), during);
        // startOn() left an interrupt pending, and giving the command is what releases it. After
        // the end it outlasts the read of the status.
        EXPECT_FALSE(interrupting());
        const Cycles taken = finish();
        // The jitter is exclusive, so a value of 1 asks for the exact time.
        EXPECT_TRUE(taken >= time && taken < time + jitter) << taken;
        EXPECT_EQ(read(COMMAND), after);
        EXPECT_EQ(read(TRACK), to);
        EXPECT_TRUE(interrupting());

        settings.FastDisk = 1;
        startOn(from);
        write(COMMAND, command);
        EXPECT_EQ(finish(), fastTime);
    }
}

TEST_F(FdcTest, TheMotorSpinsUpOnceAndStopsWhenLeftAlone) {
    fdc = {};
    write(COMMAND, 0x00);
    EXPECT_EQ(read(COMMAND), 0x85);
    EXPECT_EQ(driveNoise.driveNoiseCurrent, DriveNoise::SpinUp);
    const Cycles taken = finish();
    // Six turns of 1'600'000 to spin up and 120'000 for the restore make 9'720'000; the margin
    // above allows for the disk's position.
    EXPECT_TRUE(taken >= 9'720'000 && taken < 13'724'000) << taken;

    // From track 0 to 5 is five steps and sounds as single ones; from 5 to 11 is six and sounds as
    // a seek. The second is given while the first still runs.
    for (const auto& [target, noise] : {std::pair{5, DriveNoise::Step}, {11, DriveNoise::Seek}}) {
        write(DATA, lowWord(target));
        write(COMMAND, 0x12);
        EXPECT_EQ(driveNoise.driveNoiseCurrent, noise);
    }
    const Cycles end = finish();
    // The motor runs on for nine turns of 1'600'000 cycles after the last command.
    EXPECT_EQ(fdc.completionTime, end + 14'400'000);
    EXPECT_EQ(fdcRunDuePhase(fdc.completionTime), FdcPhase::MotorOff);
    EXPECT_EQ(read(COMMAND), 0);
    EXPECT_FALSE(fdc.motorOn);
    EXPECT_EQ(driveNoise.driveNoiseCurrent, DriveNoise::SpinDown);
}

TEST_F(FdcTest, OnlySeekAndForceInterruptGetThroughWhileBusy) {
    write(COMMAND, 0x80);
    // Comparing whole chunks shows that a refused command changes nothing that a snapshot saves,
    // not even a register.
    const Bytes before = saveChunk(fdcSaveChunk);
    for (const u8 command : Bytes{0x00, 0x20, 0x40, 0x60, 0x80, 0xA0, 0xC0, 0xE0, 0xF0})
        write(COMMAND, command);
    EXPECT_EQ(saveChunk(fdcSaveChunk), before);

    write(COMMAND, 0x10);
    EXPECT_EQ(read(TRACK), 14);
    write(COMMAND, 0xD8);
    // 0xD8 still goes through a completion phase, but one that is due at once, at cycle 0.
    EXPECT_EQ(finish(), 0);
    EXPECT_EQ(read(COMMAND), 0xA0);

    // A plain step repeats the last direction. The seek went from 10 up to 14, so this goes to 15.
    write(COMMAND, 0x20);
    EXPECT_EQ(read(TRACK), 15);
    write(COMMAND, 0xD0);
    EXPECT_EQ(read(COMMAND), 0xA0);
    EXPECT_TRUE(interrupting());
    // 0xD0 leaves no completion to wait for: the interrupt is there already, and what remains is
    // the motor's stop.
    EXPECT_EQ(fdc.phase, FdcPhase::MotorOff);
}

TEST_F(FdcTest, AMultipleReadGoesOnToItsCountOrTheEndOfTheTrack) {
    ymPage.ymRegisters[YM_PORT_A] = 0;
    write(COUNT, 2);
    write(COMMAND, 0x90);
    // The address moves on only when the transfer is done, not when the command is given.
    EXPECT_EQ(dmaAddress(), BUFFER);
    finish();
    EXPECT_EQ(read(COMMAND), 0x80);
    EXPECT_EQ(copyFromRam(BUFFER, 3 * SECTOR_SIZE),
              joined({labelledSector({10, 1, 3}), labelledSector({10, 1, 4}), Bytes(SECTOR_SIZE)}));
    EXPECT_EQ(dmaAddress(), BUFFER + 2 * SECTOR_SIZE);

    // The first read left off behind sector 4, so this one takes 5 to 9 and then fails to find a
    // tenth. Two and five sectors make the 7 in the address, and the count reads as it was
    // written.
    write(COUNT, 20);
    EXPECT_EQ(run(0x90), 0x90);
    EXPECT_EQ(dmaAddress(), BUFFER + 7 * SECTOR_SIZE);
    EXPECT_EQ(read(COUNT), 20);
}

TEST_F(FdcTest, ReadsStayInRamAndOffTheResetVectors) {
    const Bytes sector = labelledSector({10, 0, 3});
    const u32 top = stMemory.ramSizeBytes;
    // Each pair is the address before and after. A transfer stops at the top of RAM, so from top -
    // 2 only two bytes move, and from top or beyond none.
    const std::pair<u32, u32> moves[] = {{2, 514}, {top - 2, top}, {top, top}, {0xFF'FF00, 0xFF'FF00}};
    for (const auto& [from, to] : moves) {
        setDmaAddress(from);
        run(0x80);
        EXPECT_EQ(dmaAddress(), to);
    }
    // The first eight bytes of RAM are kept. A sector sent to address 2 loses its first six bytes
    // there, and byte 6 lands at 8.
    EXPECT_EQ(copyFromRam(0, 514), joined({Bytes(8), Bytes(sector.begin() + 6, sector.end())}));
    EXPECT_EQ(copyFromRam(top - 2, 4), Bytes({sector[0], sector[1], 0, 0}));

    // These are mode 0x80 with bit 8 or bit 6 added. The command still runs to its end, but no
    // data reaches RAM.
    for (const u16 mode : {u16{0x180}, u16{0x0C0}}) {
        setDmaAddress(BUFFER);
        write(mode, 0x80);
        finish();
        EXPECT_EQ(ramWord(BUFFER), 0);
    }
}

TEST_F(FdcTest, AWriteThatStoresNothingSaysSo) {
    copyToRam(BUFFER, formatterTrack(10, 0, 9, 1));
    // The track has nine sectors, so sector 10 cannot be found.
    write(SECTOR, 10);
    EXPECT_EQ(run(0xA0), 0x90);

    write(SECTOR, 3);
    settings.FloppyAProtected = 1;
    EXPECT_EQ(run(0xA0), 0xC0);
    EXPECT_EQ(run(0xF0), 0xC0);
    EXPECT_FALSE(driveA.dirty);

    // A disk that has just gone in still covers the sensor, and the controller refuses to write to it.
    settings.FloppyAProtected = 0;
    fdcDiskChanged();
    EXPECT_EQ(run(0xA0), 0xC0);
    EXPECT_EQ(run(0xF0), 0xC0);
    EXPECT_FALSE(driveA.dirty);
    // Uncovers the sensor, so that the refusals below come from the kind of image alone.
    fdc.sensorCoveredUntil = 0;

    insert(fdiImage(1, {{3, labelledImage({1, 1, 9})}}));
    write(TRACK, 0);
    EXPECT_EQ(run(0xA0), 0xC0);
    EXPECT_EQ(run(0xF0), 0xC0);
    EXPECT_EQ(dmaAddress(), BUFFER);
}

TEST_F(FdcTest, TheWriteProtectBitIsTheDrivesSensor) {
    constexpr Cycles CHANGE = 1000;
    constexpr Cycles HALF_SECOND = 25 * CYCLES_PER_FRAME;
    const struct {
        bool disk;
        i32 isProtected;
        bool changed;
        Cycles readAt;
        u16 status;
    } reads[] = {
        {true, 0, false, CHANGE, 0x80},
        {true, 1, false, CHANGE, 0xC0},
        {false, 0, false, CHANGE, 0xC0},
        {true, 0, true, CHANGE, 0xC0},
        {true, 0, true, CHANGE + HALF_SECOND - 1, 0xC0},
        {true, 0, true, CHANGE + HALF_SECOND, 0x80},
    };
    for (const auto& [disk, isProtected, changed, readAt, status] : reads) {
        SCOPED_TRACE(testing::Message() << disk << isProtected << changed << " at " << readAt);
        startOn(10);
        run(0x80);
        if (!disk)
            diskImageDiscard(driveA);
        settings.FloppyAProtected = isProtected;
        // fdcDiskChanged() gets no time of its own, so the clock is set to the moment of the
        // change. The sensor stays covered for 4'000'000 cycles from there.
        cpu.Odometer = CHANGE;
        if (changed)
            fdcDiskChanged();
        // The bit follows the sensor at the cycle of the read, not the end of the command. read()
        // takes no stamp, so the two accesses are written out.
        page.writeWord(0x06, COMMAND);
        EXPECT_EQ(page.readWord(0x04, readAt), status);
        insert(labelledImage({2, 80, 9}));
    }
}

TEST_F(FdcTest, TheTrackCommandsShowOnScreen) {
    osdSlots = {};
    osdSlots[OSD_FLOPPY_SLOT].used = true;
    run(0xE0);
    EXPECT_EQ(osdSlots[OSD_FLOPPY_SLOT].text, "FDC READ TRACK !");
    run(0xF0);
    EXPECT_EQ(osdSlots[OSD_FLOPPY_SLOT].text, "FDC WRITE TRACK");
}

TEST_F(FdcTest, TheAddressThatTheCpuWritesWinsOverATransfers) {
    write(COMMAND, 0x80);
    // Only the low byte counts, so 0x1'2344 becomes 0x1'2378, and the sector that ends later must
    // not add its 512 bytes.
    page.writeWord(0x0C, 0xAB78);
    finish();
    EXPECT_EQ(dmaAddress(), 0x1'2378u);
    EXPECT_EQ(page.readWord(0x0A), 0xFF23);
    EXPECT_EQ(page.readWord(0x06), 0xFFFF);
}

TEST_F(FdcTest, AHardDiskCommandOnlyClearsRam) {
    const u32 top = stMemory.ramSizeBytes;
    copyToRam(top - 4, Bytes(6, 1));
    setDmaAddress(top - 2);
    // The largest count, begun two bytes below the top, may clear those two bytes and none above
    // them.
    write(COUNT, 0xFFFF);
    write(0x88, 0x80);
    EXPECT_EQ(copyFromRam(top - 4, 6), Bytes({1, 1, 0, 0, 1, 1}));
    EXPECT_EQ(fdc.phase, FdcPhase::Idle);
}

TEST_F(FdcTest, TheChunkInBothVersions) {
    ByteWriter out;
    // The first value is the version. The track of -1 reads back as 0xFFFF, and the chunk must
    // survive loading and saving unchanged.
    for (const i32 value : {2, 5000, 3, 1, -1, 4, 14, 0x81, 0x80, 1, 0x2000, -1, 0, 1, 7, 6, 0x06})
        out.le32(value);
    loadChunk(fdcLoadChunk, out.data());
    EXPECT_EQ(saveChunk(fdcSaveChunk), out.data());
    EXPECT_EQ(std::tuple(fdc.phase, read(TRACK), read(SECTOR), read(DATA), read(COUNT), read(COMMAND),
                         dmaAddress()),
              std::tuple(FdcPhase::NextSector, 0xFFFF, 4, 14, 7, 0x81, 0x2000u));

    // Version 1 is the same chunk without the last value. Afterwards the port holds 6, not the 1
    // that the fixture put there.
    Bytes older(out.data().begin(), out.data().end() - 4);
    older[0] = 1;
    loadChunk(fdcLoadChunk, older);
    EXPECT_EQ(ymPage.ymRegisters[YM_PORT_A], 0x06);
}

TEST_F(FdcTest, WildValuesInTheChunkDoNoHarm) {
    write(COUNT, 5);
    write(COMMAND, 0x90);
    const Bytes good = saveChunk(fdcSaveChunk);
    // Starts at 4 to spare the version, and spoils one 32-bit field at a time, low byte first.
    for (std::size_t field = 4; field < good.size(); field += 4) {
        for (const i32 wild : {INT_MIN, -2, INT_MAX}) {
            Bytes chunk = good;
            for (int index = 0; index < 4; ++index)
                chunk[field + index] = byteOf(wild, index);
            loadChunk(fdcLoadChunk, chunk);
            // Twenty steps are a bound: a damaged count or phase may not keep the controller going
            // for longer.
            for (int step = 0; step < 20; ++step)
                fdcRunDuePhase(0);
            EXPECT_EQ(fdc.phase, FdcPhase::Idle);

            for (const u8 command : Bytes{0xD0, 0xA0, 0xF0, 0x40, 0xD0, 0x60, 0xD0, 0x01})
                write(COMMAND, command);
            EXPECT_GT(finish(), 0);
            EXPECT_EQ(read(TRACK), 0);
            // The write commands above may have altered the disk, and the next round needs a whole
            // one.
            insert(labelledImage({2, 80, 9}));
        }
    }
}

} // namespace
} // namespace korvo
