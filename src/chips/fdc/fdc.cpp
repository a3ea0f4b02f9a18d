/*
 * A command goes through fdcCommand to a handler picked by its top four bits, which does the work
 * at once and stores in `fdc` a phase, a due time and the status to show then. Later
 * fdcRunDuePhase acts on that phase: Completion shows the status, asserts the interrupt line and
 * arms MotorOff, NextSector reads on, and MotorOff returns the controller to Idle. There is room
 * for one phase and one time, so whatever is scheduled last replaces what was waiting.
 */
#include "chips/fdc/fdc.h"

#include "base/settings.h"
#include "chips/fdc/dma.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/drive_noise.h"
#include "chips/sound/ym_registers.h"
#include "chips/st_memory.h"
#include "chips/timing.h"
#include "cpu/cpu.h"
#include "disk/disk_image.h"
#include "host/osd.h"

#include <algorithm>

namespace korvo {
namespace {

enum StatusBit : u8 {
    BUSY = 0x01,
    TRACK_ZERO = 0x04,
    RECORD_NOT_FOUND = 0x10,
    SPUN_UP = 0x20,
    WRITE_PROTECTED = 0x40,
    MOTOR_ON = 0x80,
};

enum CommandFlag : u8 {
    STEP_RATE = 0x03,
    SETTLE = 0x04,
    NO_SPIN_UP = 0x08,
    MULTIPLE = 0x10,
    INTERRUPT_CONDITIONS = 0x0C, ///< Of Force interrupt: at the index pulse, at once.
};

enum StepDirection : i32 { OUTWARDS, INWARDS };

constexpr std::array<Cycles, 4> fdcStepCycles = {48'000, 96'000, 16'000, 24'000};
constexpr Cycles FDC_SPINUP_CYCLES = 9'600'000;
constexpr Cycles FDC_SETTLE_CYCLES = 120'000;
constexpr Cycles FDC_SECTOR_CYCLES = 160'000;
constexpr Cycles FDC_NOT_FOUND_CYCLES = 6'400'000;
constexpr Cycles FDC_TRACK_WRITE_CYCLES = 1'440'000;
constexpr Cycles FDC_SHORT_CYCLES = 1'024;
constexpr Cycles FDC_MOTOR_OFF_CYCLES = 14'400'000;

/// Half a second: how long a disk going in or out covers the write-protect sensor.
constexpr Cycles DISK_CHANGE_CYCLES = 25 * CYCLES_PER_FRAME;

constexpr Cycles SPINUP_JITTER = 4'000'000;
constexpr Cycles STEP_JITTER = 4'000;
constexpr Cycles SECTOR_JITTER = 8'000;
constexpr Cycles MOTOR_OFF_JITTER = 160'000;

/// Software can step the head any distance off the disk, and the way back must not overflow a time.
constexpr i64 LONGEST_TRAVEL = 10'000;
/// No command is due further from now than this.
constexpr Cycles FURTHEST_COMPLETION = 1'500'000'000;

/// A move of more tracks than this sounds like a seek.
constexpr i64 LONGEST_STEP_NOISE = 5;

constexpr u8 PORT_A_SIDE_0 = 0x01;

/// From 0 to range - 1. The sequence is the same in every run.
Cycles jitter(Cycles range) {
    constexpr double SCALE = 1.0F / 32767;
    // The seed advances with unsigned wrap-around. The draw comes from its upper 15 bits because
    // the low bits of such a generator repeat after short periods.
    fdc.jitterSeed = fdc.jitterSeed * 1'664'525 + 1'013'904'223;
    return static_cast<Cycles>((fdc.jitterSeed >> 17) * SCALE * range);
}

SectorId addressedSector() {
    // A set side bit in port A means side 0, a clear one side 1. The track can lie off the disk,
    // so the sector may not exist.
    return {fdc.track, ymPage.ymRegisters[YM_PORT_A] & PORT_A_SIDE_0 ? 0 : 1, fdc.sector};
}

// The frame of a command.

void begin(u8 status) {
    // The line may still be asserted from the previous command's end, and the new command would
    // then look finished as soon as it began.
    mfpReleaseLine(MfpLine::Fdc);
    fdc.status = status;
}

void completeAt(Cycles time, u8 finalStatus) {
    fdc.phase = FdcPhase::Completion;
    fdc.completionTime = time;
    fdc.finalStatus = finalStatus;
    cpuEndTimeslice();
}

/// For the commands that FastDisk shortens.
void completeAfter(Cycles stamp, Cycles duration, u8 finalStatus) {
    completeAt(stamp + (settings.FastDisk ? FDC_SHORT_CYCLES : duration), finalStatus);
}

/// Starts the motor if the command allows it, and returns the time that takes.
Cycles spinUp(u8 command) {
    if (command & NO_SPIN_UP || fdc.motorOn)
        return 0;
    fdc.motorOn = true;
    driveNoiseStart(DriveNoise::SpinUp);
    return FDC_SPINUP_CYCLES + jitter(SPINUP_JITTER);
}

// Moving the head.

u8 trackZeroBit() {
    return fdc.track == 0 ? TRACK_ZERO : 0;
}

void moveHead(u8 command, Cycles stamp, i32 target, Cycles settleCycles) {
    // Worked out in 64 bits, since two 32-bit tracks can lie further apart than 32 bits hold. At
    // the cap and the slowest rate the steps take 10,000 * 96,000 = 960,000,000 cycles, which
    // leaves room below FURTHEST_COMPLETION for spin-up and settling.
    const i64 distance = std::min(std::abs(i64{target} - fdc.track), LONGEST_TRAVEL);
    if (distance > 0)
        driveNoiseStart(distance > LONGEST_STEP_NOISE ? DriveNoise::Seek : DriveNoise::Step);
    begin(MOTOR_ON | BUSY | trackZeroBit());
    // This must come before spinUp, which sets motorOn: SPUN_UP shows during the move only if the
    // motor was already running.
    if (fdc.motorOn && !(command & NO_SPIN_UP))
        fdc.status |= SPUN_UP;

    Cycles duration = spinUp(command);
    duration += fdcStepCycles[command & STEP_RATE] * static_cast<Cycles>(distance) + jitter(STEP_JITTER);
    // The steps are counted from the old track, but the final status needs the new one for its
    // track-zero bit. With the motor running and FastDisk off, a restore from track 40 at rate 3
    // takes 40 * 24,000 + 120,000 = 1,080,000 cycles plus jitter.
    fdc.track = target;
    completeAfter(stamp, duration + settleCycles, MOTOR_ON | SPUN_UP | trackZeroBit());
}

void fdcRestore(u8 command, Cycles stamp) {
    moveHead(command, stamp, 0, FDC_SETTLE_CYCLES);
}

void fdcSeek(u8 command, Cycles stamp) {
    const i32 target = lowByte(fdc.data);
    if (target != fdc.track)
        fdc.stepDirection = target > fdc.track ? INWARDS : OUTWARDS;
    moveHead(command, stamp, target, FDC_SETTLE_CYCLES);
}

void fdcStep(u8 command, Cycles stamp) {
    moveHead(command, stamp, wrappingAdd(fdc.track, fdc.stepDirection == INWARDS ? 1 : -1), 0);
}

void fdcStepIn(u8 command, Cycles stamp) {
    fdc.stepDirection = INWARDS;
    fdcStep(command, stamp);
}

void fdcStepOut(u8 command, Cycles stamp) {
    fdc.stepDirection = OUTWARDS;
    fdcStep(command, stamp);
}

// Reading.

/// Transfers at most `limit` bytes of the addressed sector, which comes under the head after `delay`.
bool readAddressedSector(Cycles stamp, Cycles delay, std::size_t limit) {
    begin(MOTOR_ON | BUSY);
    const ByteSpan bytes = readSector(driveA, addressedSector());
    if (bytes.empty()) {
        completeAfter(stamp, delay + FDC_NOT_FOUND_CYCLES, MOTOR_ON | RECORD_NOT_FOUND);
        return false;
    }
    dmaToMemory(bytes.first(std::min(bytes.size(), limit)));
    const Cycles readCycles = static_cast<Cycles>(bytes.size() / SECTOR_SIZE) * FDC_SECTOR_CYCLES;
    completeAfter(stamp, delay + readCycles + jitter(SECTOR_JITTER), MOTOR_ON);
    return true;
}

void fdcReadSector(u8 command, Cycles stamp) {
    const Cycles delay = spinUp(command) + (command & SETTLE ? FDC_SETTLE_CYCLES : 0);
    if (!readAddressedSector(stamp, delay, SIZE_MAX))
        return;
    // With MULTIPLE and sectorCount at 3 here, two sectors remain and two NextSector phases
    // follow. A count of 0 gives -1, which ends the command after this one sector, as a count of 1
    // does.
    fdc.sectorsRemaining = command & MULTIPLE ? fdc.sectorCount - 1 : 0;
    if (fdc.sectorsRemaining > 0) {
        ++fdc.sector;
        // Replaces the Completion just scheduled but keeps its time, so the sector's end starts
        // the next read instead of raising the interrupt. It must follow readAddressedSector,
        // which sets the phase.
        fdc.phase = FdcPhase::NextSector;
    }
}

// `due` is when the last sector ended, not when that was noticed, so lateness does not add up over
// a long read. A missing sector leaves the Completion with RECORD_NOT_FOUND in place, which ends
// the chain.
void fdcContinueRead(Cycles due) {
    if (!readAddressedSector(due, 0, fdc.sectorCount * SECTOR_SIZE))
        return;
    ++fdc.sector;
    fdc.sectorsRemaining = wrappingSub(fdc.sectorsRemaining, 1);
    if (fdc.sectorsRemaining > 0)
        fdc.phase = FdcPhase::NextSector;
}

void fdcReadAddress(u8 /*command*/, Cycles stamp) {
    begin(MOTOR_ON | SPUN_UP);
    completeAt(stamp + FDC_SHORT_CYCLES, MOTOR_ON | SPUN_UP);
}

void fdcReadTrack(u8 command, Cycles stamp) {
    fdcReadAddress(command, stamp);
    osdSetText(OSD_FLOPPY_SLOT, "FDC READ TRACK !");
}

// The drive.

/// The sensor sees no notch: the disk is protected, or one going in or out still covers it.
bool sensorCovered(Cycles stamp) {
    return settings.FloppyAProtected || stamp < fdc.sensorCoveredUntil;
}

bool writeProtectSensed(Cycles stamp) {
    return sensorCovered(stamp) || !driveA.loaded;
}

// Writing.

void failWrite(Cycles stamp, WriteOutcome outcome) {
    completeAfter(stamp, FDC_SHORT_CYCLES + FDC_NOT_FOUND_CYCLES,
                  MOTOR_ON | (outcome == WriteOutcome::Protected ? WRITE_PROTECTED : RECORD_NOT_FOUND));
}

void fdcWriteSector(u8 /*command*/, Cycles stamp) {
    begin(MOTOR_ON);
    const WriteOutcome outcome = sensorCovered(stamp) ? WriteOutcome::Protected
                                                      : writeSector(driveA, addressedSector(),
                                                                    copyFromRam(fdc.dmaAddress, SECTOR_SIZE));
    if (outcome != WriteOutcome::Stored)
        return failWrite(stamp, outcome);
    // Reached only when the sector was stored, so a failed write leaves the DMA address where it
    // was.
    dmaAdvance(SECTOR_SIZE);
    completeAfter(stamp, FDC_SHORT_CYCLES + FDC_SECTOR_CYCLES + jitter(SECTOR_JITTER), MOTOR_ON);
}

void fdcWriteTrack(u8 /*command*/, Cycles stamp) {
    begin(MOTOR_ON | SPUN_UP);
    const SectorId head = addressedSector();
    const WriteOutcome outcome =
        sensorCovered(stamp)
            ? WriteOutcome::Protected
            : writeTrack(driveA, head.track, head.side, copyFromRam(fdc.dmaAddress, RAW_TRACK_SIZE));
    if (outcome != WriteOutcome::Stored)
        return failWrite(stamp, outcome);
    osdSetText(OSD_FLOPPY_SLOT, "FDC WRITE TRACK");
    // This is completeAt and not completeAfter, so a stored track takes its 1,441,024 cycles with
    // FastDisk too.
    completeAt(stamp + FDC_SHORT_CYCLES + FDC_TRACK_WRITE_CYCLES, MOTOR_ON | SPUN_UP);
}

void fdcForceInterrupt(u8 command, Cycles stamp) {
    // A command such as $D8 ends through Completion, so the caller of fdcRunDuePhase sees it. $D0
    // has no condition: it asserts the line here, drops BUSY and puts the motor's stop in place of
    // whatever was due, so the interrupted command's own end never comes.
    if (command & INTERRUPT_CONDITIONS)
        return completeAt(stamp, MOTOR_ON | SPUN_UP);
    mfpAssertLine(MfpLine::Fdc);
    fdc.status = MOTOR_ON | SPUN_UP;
    fdc.phase = FdcPhase::MotorOff;
    fdc.completionTime = stamp + FDC_MOTOR_OFF_CYCLES + jitter(MOTOR_OFF_JITTER);
}

using CommandHandler = void (*)(u8 command, Cycles stamp);

// clang-format off
/// By bits 7-4 of the command.
constexpr std::array<CommandHandler, 16> fdcCommandTable = {
    fdcRestore,     fdcSeek,           fdcStep,        fdcStep,
    fdcStepIn,      fdcStepIn,         fdcStepOut,     fdcStepOut,
    fdcReadSector,  fdcReadSector,     fdcWriteSector, fdcWriteSector,
    fdcReadAddress, fdcForceInterrupt, fdcReadTrack,   fdcWriteTrack,
};
// clang-format on

// What falls due.

void complete(Cycles now) {
    fdc.status = fdc.finalStatus;
    fdc.phase = FdcPhase::MotorOff;
    fdc.completionTime = now + FDC_MOTOR_OFF_CYCLES;
    mfpAssertLine(MfpLine::Fdc);
}

void stopMotor() {
    fdc.status = 0;
    fdc.phase = FdcPhase::Idle;
    fdc.motorOn = false;
    driveNoiseMotorOff();
}

/// Port A travels with the controller, whose side it selects. Returns whether the chunk holds it.
bool chunkFields(auto& stream, FdcState& state, u8& portA) {
    const bool hasPortA = snapshotVersion(stream, 2) >= 2;
    // The same list serves saving and loading, so its order is the format. A field added to it
    // needs a new version and a test like the one for port A.
    snapshotFields(stream, state.completionTime, state.phase, state.motorOn, state.track, state.sector,
                   state.data, state.status, state.finalStatus, state.stepDirection, state.dmaAddress,
                   state.dmaAddressPending, state.dmaWrite, state.dmaDisabled, state.sectorCount,
                   state.sectorsRemaining);
    if (hasPortA)
        snapshotFields(stream, portA);
    return hasPortA;
}

void makeSafe(FdcState& state) {
    state.completionTime = std::clamp(state.completionTime, -FURTHEST_COMPLETION, FURTHEST_COMPLETION);
    // The phase is unsigned, so this one comparison catches each value outside the enumeration.
    if (state.phase > FdcPhase::NextSector)
        state.phase = FdcPhase::Idle;
    state.dmaAddress &= ADDRESS_MASK;
    // The marker for "nothing pending" has to escape the mask, which would turn it into a real
    // address.
    if (state.dmaAddressPending != NO_DMA_ADDRESS)
        state.dmaAddressPending &= ADDRESS_MASK;
}

} // namespace

void fdcCommand(u8 command, Cycles stamp) {
    const CommandHandler handler = fdcCommandTable[command >> 4];
    // A busy controller drops other commands without a trace. Seek and Force interrupt get through
    // and take over the phase and the time of the command under way.
    if (!(fdc.status & BUSY) || handler == fdcSeek || handler == fdcForceInterrupt)
        handler(command, stamp);
}

u8 fdcStatus(Cycles stamp) {
    // The sensor is looked at when the register is read, because it can change without a command.
    return fdc.status | (writeProtectSensed(stamp) ? WRITE_PROTECTED : 0);
}

void fdcDiskChanged() {
    fdc.sensorCoveredUntil = cpu.Odometer + DISK_CHANGE_CYCLES;
}

FdcPhase fdcRunDuePhase(Cycles now) {
    // This comes before the switch because a continued read makes a transfer of its own, whose end
    // address must wait for the next due time. The exchange clears the marker so that an address
    // is shown once.
    if (fdc.dmaAddressPending != NO_DMA_ADDRESS)
        fdc.dmaAddress = std::exchange(fdc.dmaAddressPending, NO_DMA_ADDRESS);
    // Kept in a local because the handlers below change `fdc.phase`, and the caller needs the
    // phase that was due.
    const FdcPhase due = fdc.phase;
    switch (due) {
    case FdcPhase::Completion: complete(now); break;
    case FdcPhase::NextSector: fdcContinueRead(fdc.completionTime); break;
    case FdcPhase::MotorOff: stopMotor(); break;
    case FdcPhase::Idle: break;
    }
    return due;
}

void fdcSaveChunk(ByteWriter& out) {
    chunkFields(out, fdc, ymPage.ymRegisters[YM_PORT_A]);
}

ChunkApply fdcLoadChunk(ByteReader& in) {
    FdcState loaded;
    u8 portA = 0;
    const bool hasPortA = chunkFields(in, loaded, portA);
    makeSafe(loaded);
    // Nothing live changes until the closure runs. The fields that snapshots lack are copied from
    // `fdc` at that moment, not when the chunk was read, and the closure is mutable because it
    // completes its own copy first.
    return [=]() mutable {
        loaded.fdcRegisterSelect = fdc.fdcRegisterSelect;
        loaded.hdcSelected = fdc.hdcSelected;
        loaded.sensorCoveredUntil = fdc.sensorCoveredUntil;
        fdc = loaded;
        if (hasPortA)
            ymPage.ymRegisters[YM_PORT_A] = portA;
    };
}

} // namespace korvo
