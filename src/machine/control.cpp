/*
 * Brings the whole machine to a known state and moves it between running and stopped. Power-on
 * allocates the memory, sets up the CPU and its region lists, and then overwrites the global state
 * of the chips; a reset keeps those lists and only puts the CPU, the peripherals and the sound
 * back. Run state changes go through one function, which switches the host's sound and input
 * before it records the new state.
 */
#include "machine/control.h"

#include "base/settings.h"
#include "base/text.h"
#include "chips/blitter/blitter.h"
#include "chips/fdc/fdc.h"
#include "chips/ikbd/acia.h"
#include "chips/ikbd/ikbd.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/mixer.h"
#include "chips/sound/ym_registers.h"
#include "chips/st_memory.h"
#include "chips/video/video.h"
#include "cpu/cpu.h"
#include "host/input.h"
#include "host/sound_output.h"
#include "machine/frame_end.h"
#include "machine/io_bus.h"
#include "machine/memory_maps.h"
#include "machine/profile.h"
#include "machine/scheduler.h"
#include "machine/tos.h"

#include <algorithm>

namespace korvo {
namespace {

/// Where TOS counts the vertical blanks, which tells how long the machine had been running.
constexpr u32 FRAME_CLOCK_ADDRESS = 0x466;

void powerOnChips() {
    mfp = {};
    video = {};
    acia = {};
    ikbd = {};
    fdc = {};
    blitter = {};
    soundPowerOn();
}

} // namespace

bool machinePowerOn() {
    if (!allocateStMemory())
        return false;
    tosLoaded = false;
    tosPath.clear();

    cpuPowerOn();
    cpuBuildOpcodeTable();
    // The lists take host pointers from stMemory, so they must follow its allocation. setRamSize
    // then refills the read lists with the fitted size.
    buildMemoryMaps();
    setRamSize(settings.RAMSize);
    powerOnChips();

    ioBus = {};
    scheduler = {};
    profile = {};
    interlaceField = false;
    return true;
}

void resetMachine(bool clearRam) {
    // Covers all of RAM_SPACE and not just the fitted size, since writes land beyond that too.
    if (clearRam)
        std::fill_n(stMemory.ramBase, RAM_SPACE, u8{0});
    // On an ST these addresses are ROM. Here the screen window or the blitter may have written to them.
    tosRestoreResetVectors();
    // A 68000 starts from the stack pointer and PC in these vectors, so they must be back before
    // this.
    cpuReset();
    resetPeripherals();
    soundReset(cpu.Odometer);
    videoClearLineOffset();
}

void resetPeripherals() {
    mfpReset();
    videoReset();
    ikbdResetMouse();
    ymResetRegisters();
}

void setRunState(RunState state) {
    // Replaced before the comparison, so asking for Running in Menu without a TOS changes nothing.
    if (!tosLoaded && state != RunState::Stopped)
        state = RunState::Menu;
    if (state == runState)
        return;

    if (state == RunState::Running || state == RunState::ResetHeld || state == RunState::DebugRunning) {
        dsoundRestart();
        dinputAcquire();
    } else if (isEmulating()) {
        dsoundStop();
        dinputUnacquire();
    }
    runState = state;
    runStateEntered = false;
}

void writeCrashLog(const Path& path) {
    std::string log = formatText("PC: $%08x  SR: $%04x\n", cpu.PC, cpu.SR);
    for (int n = 0; n < std::ssize(cpu.D); ++n)
        log += formatText("D%d: $%08x  A%d: $%08x\n", n, cpu.D[n], n, cpu.A[n]);
    log += formatText("ASP: $%08x\nOdometer: $%08x\n", cpu.ASP, static_cast<u32>(cpu.Odometer));
    log += formatText("$%x = $%08x\n", FRAME_CLOCK_ADDRESS, ramLong(FRAME_CLOCK_ADDRESS));
    std::ignore = replaceFile(path, asBytes(log));
}

} // namespace korvo
