// Reading and writing operands by size and addressing mode. `reg` is the register number from the opcode.

#pragma once

#include "cpu/access.h"
#include "cpu/fetch.h"
#include "cpu/flags.h"
#include "cpu/opcode_table.h"

namespace korvo::m68k {

inline constexpr unsigned SP = 7;

/// D0-D7, then A0-A7.
inline u32& anyRegister(unsigned number) {
    return (number < 8 ? cpu.D : cpu.A)[number % 8];
}

template <class T> T dataRegister(unsigned reg) {
    return static_cast<T>(cpu.D[reg]);
}

/// A byte or a word leaves the rest of the register alone.
template <class T> void setDataRegister(unsigned reg, T value) {
    std::memcpy(&cpu.D[reg], &value, sizeof value);
}

/// A byte takes up a whole word.
template <class T> T fetchImmediate() {
    if constexpr (IS_LONG<T>)
        return fetchLong();
    else
        return static_cast<T>(fetchWord());
}

/// Takes the extension word of the indexed modes, and gives its displacement plus its index register.
inline u32 cpuIndexedDisplacement() {
    constexpr u16 LONG_INDEX = 0x0800;
    const u16 extension = fetchWord();
    const u32 index = anyRegister(extension >> 12);
    return (extension & LONG_INDEX ? index : signExtend(lowWord(index))) + signExtend(lowByte(extension));
}

/// The stack pointer stays even.
template <class T> u32 addressStep(unsigned reg) {
    return sizeof(T) == 1 && reg == SP ? 2 : sizeof(T);
}

/// Takes the mode's extension words, and changes no register.
template <class T, Mode M> inline u32 effectiveAddress(unsigned reg) {
    static_assert(contains(MEMORY_MODES, M));
    if constexpr (M == Indirect || M == PostIncrement) {
        return cpu.A[reg];
    } else if constexpr (M == PreDecrement) {
        return cpu.A[reg] - addressStep<T>(reg);
    } else if constexpr (M == AbsoluteShort) {
        return signExtend(fetchWord());
    } else if constexpr (M == AbsoluteLong) {
        return fetchLong();
    } else {
        const u32 base = M == PcDisplaced || M == PcIndexed ? currentPc() : cpu.A[reg];
        return base + (M == Indexed || M == PcIndexed ? cpuIndexedDisplacement() : signExtend(fetchWord()));
    }
}

/// (An)+ and -(An) move their register after the last access, whether or not that faulted.
template <class T, Mode M> void stepRegister(unsigned reg, u32 address) {
    if constexpr (M == PostIncrement)
        cpu.A[reg] = address + addressStep<T>(reg);
    else if constexpr (M == PreDecrement)
        cpu.A[reg] = address;
}

template <class T, Mode M> inline T readOperand(unsigned reg) {
    if constexpr (M == DataRegister) {
        return dataRegister<T>(reg);
    } else if constexpr (M == AddressRegister) {
        return static_cast<T>(cpu.A[reg]);
    } else if constexpr (M == Immediate) {
        return fetchImmediate<T>();
    } else {
        const u32 address = effectiveAddress<T, M>(reg);
        const T value = cpuRead<T>(address);
        stepRegister<T, M>(reg, address);
        return value;
    }
}

template <class T, Mode M> inline void writeOperand(unsigned reg, T value) {
    if constexpr (M == DataRegister) {
        setDataRegister(reg, value);
    } else {
        const u32 address = effectiveAddress<T, M>(reg);
        cpuWrite(address, value);
        stepRegister<T, M>(reg, address);
    }
}

/// Reads the operand and writes back what `change` makes of it.
template <class T, Mode M> inline void modifyOperand(unsigned reg, auto change) {
    if constexpr (M == DataRegister) {
        setDataRegister<T>(reg, change(dataRegister<T>(reg)));
    } else {
        const u32 address = effectiveAddress<T, M>(reg);
        cpuWrite<T>(address, change(cpuRead<T>(address)));
        stepRegister<T, M>(reg, address);
    }
}

inline void pushLong(u32 value) {
    writeOperand<u32, PreDecrement>(SP, value);
}

template <class T> T pop() {
    return readOperand<T, PostIncrement>(SP);
}

/// Jumps before it pushes, so that a fault on the stack is not undone by the jump.
inline void callSubroutine(u32 target) {
    const u32 returnAddress = currentPc();
    jumpTo(target);
    pushLong(returnAddress);
}

} // namespace korvo::m68k
