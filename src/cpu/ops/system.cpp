// The status register, the privileged instructions, the traps and the opcodes that are not instructions.

#include "cpu/exceptions.h"
#include "cpu/ops/alu.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

constexpr Cycles TRAP_CYCLES = 34;

/// The frame holds the address of the opcode itself, so that a handler can look at it.
template <Vector VECTOR> void opRefused(Opcode) {
    // The PC is already past the opcode word, so it has to go back before cpuException stacks it.
    jumpBy(-2);
    cpuException(VECTOR);
    finish<TRAP_CYCLES>();
}

constexpr OpcodeHandler opIllegal = opRefused<ILLEGAL_INSTRUCTION>;
constexpr OpcodeHandler opLineA = opRefused<LINE_A>;
constexpr OpcodeHandler opLineF = opRefused<LINE_F>;
constexpr OpcodeHandler cpuPrivilegeViolation = opRefused<PRIVILEGE_VIOLATION>;

template <OpcodeHandler HANDLER> void privileged(Opcode opcode) {
    // In user mode the handler does not run at all. No extension word has been fetched then, so
    // the step back of 2 in opRefused lands on the opcode.
    isSupervisor() ? HANDLER(opcode) : cpuPrivilegeViolation(opcode);
}

void opTrap(Opcode opcode) {
    // The low four bits choose the vector. Unlike opRefused, this leaves the PC alone, so the
    // handler returns to the instruction after the TRAP.
    cpuException(TRAP_0 + opcode.word() % 16);
    finish<TRAP_CYCLES>();
}

void opTrapv(Opcode) {
    if (!liveFlags.v)
        return finish<4>();
    cpuException(TRAPV_INSTRUCTION);
    finish<4 + TRAP_CYCLES>();
}

template <Mode M> void opChk(Opcode opcode) {
    const auto bound = static_cast<i16>(readOperand<u16, M>(opcode.y()));
    const auto value = dataRegister<i16>(opcode.x());
    // Set before the exception, so that the stacked SR carries them. N tells the handler which
    // limit failed: set for a value below 0, clear for one above the bound.
    liveFlags.setNZ(value < 0, false);
    liveFlags.v = liveFlags.c = false;
    if (value >= 0 && value <= bound)
        return finish<10 + EA_CYCLES<u16, M>>();
    cpuException(CHK_INSTRUCTION);
    finish<40 + EA_CYCLES<u16, M>>();
}

/// Has the run loop look at the new mask and trace bit. With no cycles left it is about to anyway.
void cpuAfterSrChange() {
    if (exec.cyclesRemaining > 0) {
        exec.detour = Detour::AfterSrChange;
        deferRemainingCycles();
    }
}

template <Mode M> void opMoveFromSr(Opcode opcode) {
    writeOperand<u16, M>(opcode.y(), packSr());
    finish<modifyCycles<u16, M>(6)>();
}

template <Mode M> void opMoveToCcr(Opcode opcode) {
    loadCcr(readOperand<u16, M>(opcode.y()));
    finish<12 + EA_CYCLES<u16, M>>();
}

template <Mode M> void opMoveToSr(Opcode opcode) {
    loadSr(readOperand<u16, M>(opcode.y()));
    finish<12 + EA_CYCLES<u16, M>, Credit::Keep>();
    // Comes after finish, because it tests the cycles that are left once this instruction has been
    // charged.
    cpuAfterSrChange();
}

template <Alu OP> void opLogicToCcr(Opcode) {
    loadCcr(combine<OP>(packSr(), fetchWord()));
    finish<20>();
}

template <Alu OP> void opLogicToSr(Opcode) {
    loadSr(combine<OP>(packSr(), fetchWord()));
    finish<20, Credit::Keep>();
    cpuAfterSrChange();
}

void opMoveToUsp(Opcode opcode) {
    // Only supervisor code gets here, through `privileged`, and in that mode ASP holds the user
    // stack pointer.
    cpu.ASP = cpu.A[opcode.y()];
    finish<4>();
}

void opMoveFromUsp(Opcode opcode) {
    cpu.A[opcode.y()] = cpu.ASP;
    finish<4>();
}

void cpuExitAtReset() {
    // Puts the PC back on the RESET opcode. This path never calls finish, so the instruction is
    // not charged.
    jumpBy(-2);
    exec.detour = Detour::ExitAtReset;
    deferRemainingCycles();
}

void opReset(Opcode) {
    if (!cpu.resetHandler)
        return cpuExitAtReset();
    cpu.resetHandler();
    cpuCheckBusError(currentPc());
    finish<132>();
}

void opNop(Opcode) {
    finish<4>();
}

void opStop(Opcode) {
    loadSr(fetchWord());
    cpu.pendingLevels |= STOPPED;
    finish<4, Credit::Keep>();
    // Gives up the rest of the slice but keeps an overdraft: 100 cycles left become 0, while -4
    // stays -4.
    exec.cyclesRemaining = std::min<i64>(exec.cyclesRemaining, 0);
}

/// It ends the slice, so that the scheduler can offer the interrupt that waited for this handler.
void opRte(Opcode) {
    // Kept from before loadSr, which may switch to user mode and so move the supervisor stack
    // pointer from A7 to ASP. Whichever holds it afterwards steps over the 6 bytes of the frame: 2
    // of SR, then 4 of PC.
    const u32 frame = cpu.A[SP];
    loadSr(cpuRead<u16>(frame));
    (isSupervisor() ? cpu.A[SP] : cpu.ASP) += 6;
    jumpTo(cpuRead<u32>(frame + 2));
    finish<20, Credit::Keep>();
    cpuEndTimeslice();
}

template <Alu OP> void assignLogicToStatus(const Encoding& encoding) {
    // The size bit picks the target: a byte goes to the CCR, which any program may change, and a
    // word to the whole SR, which needs supervisor mode.
    assign(encoding.with('s', 0), opLogicToCcr<OP>);
    assign(encoding.with('s', 1), privileged<opLogicToSr<OP>>);
}

} // namespace

void assignIllegalOpcodes() {
    // Has to run before the other assign functions, as it overwrites the whole table. Whatever
    // they do not claim stays illegal.
    opcodeHandlerTable.fill(opIllegal);
}

void assignTraps() {
    assign("1010 oooo oooo oooo", opLineA);
    assign("1111 oooo oooo oooo", opLineF);
    assign("0100 1110 0100 vvvv", opTrap);
    assign("0100 1110 0111 0110", opTrapv);
    assignModes<DATA_MODES>("0100 xxx1 10 mmm yyy", []<Mode M> { return &opChk<M>; });
}

void assignSystemControl() {
    // Mode 111 100 is an immediate, which cannot be a destination, so in these opcodes it stands
    // for the status register.
    assignLogicToStatus<Alu::Or>("0000 0000 0s 111 100");
    assignLogicToStatus<Alu::And>("0000 0010 0s 111 100");
    assignLogicToStatus<Alu::Eor>("0000 1010 0s 111 100");
    // Not wrapped in `privileged`: on the 68000 user code may read the SR, though not write it.
    assignModes<DATA_ALTERABLE>("0100 0000 11 mmm yyy", []<Mode M> { return &opMoveFromSr<M>; });
    assignModes<DATA_MODES>("0100 0100 11 mmm yyy", []<Mode M> { return &opMoveToCcr<M>; });
    assignModes<DATA_MODES>("0100 0110 11 mmm yyy", []<Mode M> { return &privileged<opMoveToSr<M>>; });
    assign("0100 1110 0110 0yyy", privileged<opMoveToUsp>);
    assign("0100 1110 0110 1yyy", privileged<opMoveFromUsp>);
    assign("0100 1110 0111 0000", privileged<opReset>);
    assign("0100 1110 0111 0001", opNop);
    assign("0100 1110 0111 0010", privileged<opStop>);
    assign("0100 1110 0111 0011", privileged<opRte>);
}

} // namespace korvo::m68k
