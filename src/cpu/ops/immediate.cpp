// ORI, ANDI, EORI, ADDI, SUBI and CMPI, and ADDQ and SUBQ, whose data is in the opcode.

#include "cpu/ops/alu.h"
#include "cpu/ops/timing.h"

namespace korvo::m68k {
namespace {

template <Alu OP, class T, Mode M> constexpr Cycles immediateCycles() {
    constexpr Cycles ON_REGISTER = !IS_LONG<T> ? 4 : OP == Alu::And || OP == Alu::Cmp ? 6 : 8;
    constexpr bool ONLY_READS = OP == Alu::Cmp && M != DataRegister;
    return EA_CYCLES<T, Immediate> + (ONLY_READS ? 4 + EA_CYCLES<T, M> : modifyCycles<T, M>(ON_REGISTER));
}

/// Sets the flags after its write, so a fault there stacks the old ones.
template <Alu OP, class T, Mode M> void opImmediate(Opcode opcode) {
    // Must precede the operand, whose extension words follow the immediate data in the instruction
    // stream.
    const T source = fetchImmediate<T>();
    T destination;
    if constexpr (OP == Alu::Cmp)
        destination = readOperand<T, M>(opcode.y());
    else
        modifyOperand<T, M>(opcode.y(), [&](T value) { return combine<OP>(destination = value, source); });
    // combine() set no flags, so the operation is repeated on the saved destination for their sake
    // and its result dropped.
    calculate<OP>(destination, source);
    finish<immediateCycles<OP, T, M>()>();
}

template <Alu OP, class T, Mode M> void opQuick(Opcode opcode) {
    // The subtraction is unsigned: 0 wraps to 0xFFFFFFFF, which gives 7 + 1 = 8, while 3 gives 2 +
    // 1 = 3.
    const u32 data = (opcode.x() - 1) % 8 + 1; // 0 stands for 8.
    if constexpr (M == AddressRegister) {
        // The whole register changes whatever the size, and no flags do: adding 1 to 0x0000FFFF as
        // a word gives 0x00010000.
        cpu.A[opcode.y()] = combine<OP>(cpu.A[opcode.y()], data);
        finish<8>();
    } else {
        operateOn<OP, T, M>(opcode.y(), static_cast<T>(data));
        finish<modifyCycles<T, M>(IS_LONG<T> ? 8 : 4)>();
    }
}

// DATA_ALTERABLE leaves out the immediate mode as a destination, where the 68000 encodes ORI, ANDI
// and EORI to CCR and SR.
template <Alu OP> void assignImmediate(const Encoding& encoding) {
    assignSizesAndModes<DATA_ALTERABLE>(encoding, []<class T, Mode M> { return &opImmediate<OP, T, M>; });
}

// Size code 3 stays free for Scc and DBcc, which share this opcode row.
template <Alu OP> void assignQuick(const Encoding& encoding) {
    assignSizesAndModes<ALTERABLE>(encoding, []<class T, Mode M> { return &opQuick<OP, T, M>; });
}

} // namespace

void assignImmediates() {
    assignImmediate<Alu::Or>("0000 0000 ss mmm yyy");
    assignImmediate<Alu::And>("0000 0010 ss mmm yyy");
    assignImmediate<Alu::Sub>("0000 0100 ss mmm yyy");
    assignImmediate<Alu::Add>("0000 0110 ss mmm yyy");
    assignImmediate<Alu::Eor>("0000 1010 ss mmm yyy");
    assignImmediate<Alu::Cmp>("0000 1100 ss mmm yyy");
    assignQuick<Alu::Add>("0101 xxx 0 ss mmm yyy");
    assignQuick<Alu::Sub>("0101 xxx 1 ss mmm yyy");
}

} // namespace korvo::m68k
