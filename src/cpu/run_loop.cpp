// The run loop. Between two instructions it tests only the cycles left and the end of the fetch region;
// trace and interrupts are looked at when a slice starts, when SR is written and when the count runs out.

#include "cpu/exceptions.h"
#include "cpu/fetch.h"
#include "cpu/flags.h"
#include "cpu/opcode_table.h"

#include <utility>

namespace korvo {
namespace m68k {
namespace {

constexpr Cycles TRACE_CYCLES = 36;

/// An opcode is fetched with the two words after it.
constexpr u32 PREFETCH_BYTES = 4;

void dispatch(Opcode opcode) {
    opcodeHandlerTable[opcode.word()](opcode);
}

/// Runs one instruction, and more while there are cycles left and the position stays below `limit`.
/// Most of the emulator's time is spent here, so it is kept apart, with the host's registers to itself.
[[gnu::noinline]] void runWithinRegion(std::size_t limit) {
    const u8* const base = exec.fetchBase;
    std::size_t prefetchPosition = exec.prefetchAddress - exec.fetchLow;
    u32 prefetchWords = exec.prefetchWords;
    std::size_t position = exec.fetchPosition;
    do {
        const u32 wordsInMemory = loadRaw<u32>(base + position);
        const Opcode opcode{position == prefetchPosition ? prefetchWords : wordsInMemory};
        exec.fetchPosition = prefetchPosition = position + 2;
        prefetchWords = loadRaw<u32>(base + prefetchPosition);
        dispatch(opcode);
        position = exec.fetchPosition;
    } while (exec.cyclesRemaining > 0 && position < limit);
    exec.prefetchAddress = addressAt(prefetchPosition);
    exec.prefetchWords = prefetchWords;
}

u32 codeWordsAt(u32 address) {
    return makeLong(codeWordAt(address + 2), codeWordAt(address));
}

/// The same for one instruction in the last words of a region, whose prefetch reaches past the end.
[[gnu::cold]] void runAtRegionEnd() {
    const u32 pc = currentPc();
    const Opcode opcode{pc == exec.prefetchAddress ? exec.prefetchWords : codeWordsAt(pc)};
    exec.prefetchAddress = pc + 2;
    exec.prefetchWords = codeWordsAt(pc + 2);
    jumpBy(2);
    dispatch(opcode);
}

/// Makes the PC's region the one in use. False if it lies in none.
[[gnu::noinline]] bool cpuFindFetchRegion() {
    const u32 pc = currentPc();
    const FetchRegion* region = findRegion(cpu.current.fetch, pc & ADDRESS_MASK);
    if (!region)
        return false;
    exec.fetchBase = region->hostBase;
    exec.fetchLow = region->low | (pc & ~ADDRESS_MASK);
    exec.fetchLimit = fetchLimitOf(*region);
    jumpTo(pc);
    return true;
}

bool pcIsMapped() {
    return exec.fetchPosition < exec.fetchLimit || cpuFindFetchRegion();
}

/// A PC that leaves the fetch regions ends the slice, and the next one reports it.
void runInstructions() {
    exec.ioAccessMade = false;
    do {
        if (!pcIsMapped())
            cpuEndTimeslice();
        else if (exec.fetchPosition + PREFETCH_BYTES < exec.fetchLimit)
            runWithinRegion(exec.fetchLimit - PREFETCH_BYTES);
        else
            runAtRegionEnd();
    } while (exec.cyclesRemaining > 0);
}

void restoreDeferredCycles() {
    exec.cyclesRemaining += exec.deferredCycles;
    exec.deferredCycles = 0;
}

/// False if the CPU cannot go on where the interrupt has led.
[[gnu::noinline]] bool takeInterrupt() {
    if (exec.doubleFault)
        return false;
    cpuAcceptInterrupt();
    return !exec.doubleFault && pcIsMapped();
}

void armTrace() {
    exec.tracePending = cpu.SR & SR_TRACE;
    if (exec.tracePending) [[unlikely]]
        deferRemainingCycles();
}

void takePendingTrace() {
    if (exec.tracePending) [[unlikely]] {
        cpuException(TRACE);
        charge(TRACE_CYCLES);
    }
}

u32 runSlice() {
    // A slice starts as if SR had just been written, and like that it runs an instruction come what may.
    for (bool srIsNew = true;;) {
        if (interruptAdmitted() && !takeInterrupt()) [[unlikely]]
            return CPU_PC_UNMAPPED;
        restoreDeferredCycles();
        if (srIsNew)
            armTrace();
        else if (exec.cyclesRemaining <= 0)
            return CPU_BUDGET_USED;

        runInstructions();

        const Detour detour = std::exchange(exec.detour, Detour::None);
        if (detour == Detour::ExitAtReset) [[unlikely]]
            return currentPc() & ADDRESS_MASK;
        srIsNew = detour == Detour::AfterSrChange;
        takePendingTrace();
    }
}

void enterSlice(Cycles budget) {
    exec.running = true;
    exec.sliceBudget = exec.cyclesRemaining = budget;
    loadCcr(cpu.SR);
    jumpTo(cpu.PC);
}

/// False if the CPU has halted, which shows as a stopped CPU with an odd PC.
[[gnu::always_inline]] inline bool leaveSlice() {
    cpu.PC = currentPc();
    cpu.SR = packSr();
    cpu.Odometer = currentCycle();
    exec.deferredCycles = 0;
    exec.running = false;
    if (!exec.doubleFault)
        return true;
    exec.doubleFault = false;
    cpu.pendingLevels |= STOPPED;
    cpu.PC |= 1;
    return false;
}

u32 waitStopped(Cycles budget) {
    if (cpu.PC % 2 != 0)
        return CPU_HALTED;
    cpu.Odometer = wrappingAdd(cpu.Odometer, budget);
    return CPU_BUDGET_USED;
}

} // namespace
} // namespace m68k

using namespace m68k;

void cpuPowerOn() {
    cpu = {};
    exec = {};
    cpuMapsChanged();
}

u32 cpuExecute(Cycles budget) {
    if (cpu.pendingLevels & STOPPED)
        return waitStopped(budget);
    enterSlice(budget);
    const u32 result = pcIsMapped() ? runSlice() : CPU_PC_UNMAPPED;
    return leaveSlice() ? result : CPU_HALTED;
}

void cpuServiceInterrupts() {
    if (exec.running || !interruptAdmitted())
        return;
    enterSlice(0);
    cpuAcceptInterrupt();
    leaveSlice();
}

void cpuEndTimeslice() {
    exec.cyclesRemaining -= exec.sliceBudget;
    exec.sliceBudget = 0;
}

void cpuDropPrefetch() {
    exec.prefetchAddress = NO_PREFETCH;
}

} // namespace korvo
