/*
 * Stacks exception frames and sends the CPU to their handlers, and also resets it.
 * beginException() saves SR and enters supervisor mode before a frame is pushed, so frames go to
 * the supervisor stack. An interrupt takes two steps: cpuRaiseInterrupt() records its level and
 * vector, and cpuAcceptInterrupt() later takes the highest one recorded.
 */
#include "cpu/exceptions.h"

#include "cpu/access.h"
#include "cpu/fetch.h"
#include "cpu/flags.h"

namespace korvo {
namespace m68k {
namespace {

constexpr Cycles FAULT_CYCLES = 56;
constexpr Cycles INTERRUPT_CYCLES = 56;

void clearPending(unsigned bits) {
    cpu.pendingLevels &= lowByte(~bits);
}

u32 readVector(unsigned vector) {
    return cpuRead<u32>(4 * vector);
}

/// Returns SR as it was.
u16 beginException() {
    const u16 sr = packSr();
    loadSystemByte((sr | SR_SUPERVISOR) & ~SR_TRACE);
    clearPending(STOPPED);
    exec.tracePending = false;
    return sr;
}

// The fields go down the stack in the order given, each as wide as its type: with A7 at $1000, the
// short frame puts the PC at $0FFC and SR at $0FFA.
template <class... Fields> void pushFrame(Fields... fields) {
    u32 sp = cpu.A[7];
    (cpuWrite(sp -= BYTES<Fields>, fields), ...);
    cpu.A[7] = sp;
}

void stackFault(Vector vector, u32 faultAddress) {
    constexpr u16 INSTRUCTION_REGISTER = 0, STATUS_WORD = 0;
    exec.stackingFault = true;
    const u16 sr = beginException();
    const u32 handler = readVector(vector);
    pushFrame(currentPc(), sr, INSTRUCTION_REGISTER, faultAddress, STATUS_WORD);
    jumpTo(handler);
    exec.stackingFault = false;
}

u32 codeLongAt(u32 address) {
    return makeLong(codeWordAt(address), codeWordAt(address + 2));
}

} // namespace

void cpuException(unsigned vector) {
    const u32 handler = readVector(vector); // Through the maps of the mode being left.
    const u16 sr = beginException();
    pushFrame(currentPc(), sr);
    jumpTo(handler);
}

void cpuGroup0Exception(Vector vector, u32 faultAddress) {
    if (exec.stackingFault) {
        exec.doubleFault = true;
        cpuEndTimeslice();
    } else {
        stackFault(vector, faultAddress);
    }
    charge(FAULT_CYCLES);
}

void cpuAcceptInterrupt() {
    // Pending bits $50 have a width of 7, which gives level 6.
    const unsigned level = std::bit_width(cpu.pendingLevels) - 1u;
    clearPending(1u << level);
    cpuException(cpu.levelVectors[level - 1]);
    // The mask rises only now, so that the frame holds the old one. Level 6 gives $0600.
    cpu.SR = lowWord((cpu.SR & ~SR_INTERRUPT_MASK) | level << 8);
    charge(INTERRUPT_CYCLES);
}

} // namespace m68k

using namespace m68k;

InterruptRequest cpuRaiseInterrupt(int level, int vector) {
    if (level < 1 || level > 7 || vector < SPURIOUS_VECTOR || vector > 0xFF)
        return InterruptRequest::Invalid;
    if (cpu.pendingLevels & 1 << level)
        return InterruptRequest::AlreadyPending;

    // The autovector of level 4 is 24 + 4 = 28, and a spurious interrupt gets 24.
    if (vector < 0)
        vector = SPURIOUS_INTERRUPT + (vector == AUTOVECTOR ? level : 0);
    cpu.levelVectors[level - 1] = lowByte(vector);
    cpu.pendingLevels |= lowByte(1 << level);
    clearPending(STOPPED); // Even if the mask keeps the request waiting.
    if (exec.running)
        deferRemainingCycles();
    return InterruptRequest::Recorded;
}

ResetOutcome cpuReset() {
    if (exec.running || !cpu.supervisor.fetch)
        return ResetOutcome::Refused;
    cpu.D = cpu.A = {};
    cpu.ASP = 0;
    cpu.SR = SR_SUPERVISOR | SR_INTERRUPT_MASK;
    cpu.current = cpu.supervisor;
    cpuMapsChanged();

    const bool hasVectors = findRegion(cpu.current.fetch, 0) != nullptr;
    cpu.A[7] = hasVectors ? codeLongAt(0) : 0;
    // Without a region at address 0 the PC becomes 1, and being odd it leaves the CPU halted
    // below.
    cpu.PC = hasVectors ? codeLongAt(4) : 1;
    const bool halted = cpu.PC % 2 != 0;
    cpu.pendingLevels = halted ? STOPPED : 0;
    if (!hasVectors)
        return ResetOutcome::Refused;
    return halted ? ResetOutcome::OddPc : ResetOutcome::Done;
}

} // namespace korvo
