// The sixteen conditions and the instructions that test them: Bcc, DBcc and Scc, with BRA and BSR.

#include "cpu/ops/operands.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

enum class Condition : unsigned { T, F, HI, LS, CC, CS, NE, EQ, VC, VS, PL, MI, GE, LT, GT, LE };

/// The displacement is the opcode's low byte or, if that is 0, the next word.
enum class Form { Short, Word };

constexpr unsigned CONDITION_COUNT = 16;
constexpr Cycles TAKEN_CYCLES = 10;

template <Condition C> bool holds() {
    const Flags& f = liveFlags;
    switch (C) {
    case Condition::T: return true;
    case Condition::F: return false;
    case Condition::HI: return !f.c && !f.z();
    case Condition::LS: return f.c || f.z();
    case Condition::CC: return !f.c;
    case Condition::CS: return f.c;
    case Condition::NE: return !f.z();
    case Condition::EQ: return f.z();
    case Condition::VC: return !f.v;
    case Condition::VS: return f.v;
    case Condition::PL: return !f.n();
    case Condition::MI: return f.n();
    case Condition::GE: return f.n() == f.v;
    case Condition::LT: return f.n() != f.v;
    case Condition::GT: return !f.z() && f.n() == f.v;
    case Condition::LE: return f.z() || f.n() != f.v;
    }
}

i32 shortDisplacement(Opcode opcode) {
    return signExtend(lowByte(opcode.word()));
}

void opBraS(Opcode opcode) {
    jumpBy(shortDisplacement(opcode));
    finish<TAKEN_CYCLES>();
}

void opBraW(Opcode opcode) {
    jumpBy(signExtend(opcode.nextWord()));
    takePairingCredit();
    finish<TAKEN_CYCLES, Credit::Clear>();
}

void branchTakenShort(Opcode opcode) {
    exec.cyclesRemaining += exec.lastInstructionCycles % BUS_CYCLE;
    opBraS(opcode);
}

template <Cycles RAW> void skipDisplacement() {
    jumpBy(2);
    finish<RAW>();
}

template <Condition C, Form FORM> void opBcc(Opcode opcode) {
    if constexpr (FORM == Form::Short)
        holds<C>() ? branchTakenShort(opcode) : finish<8>();
    else
        holds<C>() ? opBraW(opcode) : skipDisplacement<12>();
}

template <Form FORM> void opBsr(Opcode opcode) {
    const u32 base = currentPc();
    const i32 displacement = FORM == Form::Word ? signExtend(fetchWord()) : shortDisplacement(opcode);
    callSubroutine(base + displacement);
    finish<18>();
}

inline void opDbf(Opcode opcode) {
    const u16 counter = dataRegister<u16>(opcode.y());
    setDataRegister(opcode.y(), lowWord(counter - 1));
    counter != 0 ? opBraW(opcode) : skipDisplacement<14>();
}

template <Condition C> void opDbcc(Opcode opcode) {
    holds<C>() ? skipDisplacement<12>() : opDbf(opcode);
}

/// It reads the byte before it writes it, which a device can tell.
template <Condition C, Mode M> void opScc(Opcode opcode) {
    const bool set = holds<C>();
    modifyOperand<u8, M>(opcode.y(), [set](u8) -> u8 { return set ? 0xFF : 0x00; });
    if constexpr (M == DataRegister && C != Condition::T) {
        // Setting the byte takes 2 cycles more, but only under condition T can a neighbour share them.
        if (set)
            chargeRounded(2);
        finish<4>();
    } else {
        finish<modifyCycles<u8, M>(6)>();
    }
}

} // namespace

void assignBranches() {
    // Each word form comes second, to take its one opcode out of the short form.
    forEachIndex<CONDITION_COUNT>([]<unsigned C> {
        const auto encoding = [](const Encoding& any) { return any.with('c', C); };
        assign(encoding("0110 cccc dddddddd"), opBcc<Condition{C}, Form::Short>);
        assign(encoding("0110 cccc 00000000"), opBcc<Condition{C}, Form::Word>);
        assign(encoding("0101 cccc 11 001 yyy"), opDbcc<Condition{C}>);
        assignModes<DATA_ALTERABLE>(encoding("0101 cccc 11 mmm yyy"),
                                    []<Mode M> { return &opScc<Condition{C}, M>; });
    });
    // These take the places of the conditions T and F.
    assign("0110 0000 dddddddd", opBraS);
    assign("0110 0000 00000000", opBraW);
    assign("0110 0001 dddddddd", opBsr<Form::Short>);
    assign("0110 0001 00000000", opBsr<Form::Word>);
}

} // namespace korvo::m68k
