// The status register while a slice runs: its system byte stays in cpu.SR, and the condition codes are
// held apart, in the form that is cheapest to set.

#pragma once

#include "base/bits.h"
#include "cpu/access.h"
#include "cpu/cpu.h"

#include <type_traits>

namespace korvo::m68k {

/// Operand sizes are the types u8, u16 and u32.
template <class T> inline constexpr bool IS_LONG = sizeof(T) == 4;
template <class T> inline constexpr unsigned BYTES = sizeof(T);
template <class T> inline constexpr unsigned BITS = 8 * sizeof(T);

template <class T> constexpr i32 signExtend(T value) {
    return static_cast<std::make_signed_t<T>>(value);
}

inline constexpr u8 CCR_X = 0x10, CCR_N = 0x08, CCR_Z = 0x04, CCR_V = 0x02, CCR_C = 0x01;
inline constexpr u8 CCR_MASK = 0x1F;
inline constexpr u16 SR_SYSTEM_BYTE = SR_TRACE | SR_SUPERVISOR | SR_INTERRUPT_MASK;

struct Flags {
    /// N is its sign and Z says that its low 32 bits are 0: one store sets both, yet both can be true.
    i64 result = 1;
    u8 v = false; ///< As a bool, g++ would mask each overflow bit after storing it.
    bool c = false;
    bool x = false;

    constexpr bool n() const { return result < 0; }
    constexpr bool z() const { return static_cast<u32>(result) == 0; }
    constexpr void setNZ(bool negative, bool zero) { result = (negative ? INT64_MIN : 0) | !zero; }
};

inline Flags liveFlags;

inline constexpr auto flagsByCcr = [] {
    std::array<Flags, CCR_MASK + 1> table;
    for (unsigned ccr = 0; ccr <= CCR_MASK; ++ccr) {
        table[ccr] = {.v = (ccr & CCR_V) != 0, .c = (ccr & CCR_C) != 0, .x = (ccr & CCR_X) != 0};
        table[ccr].setNZ(ccr & CCR_N, ccr & CCR_Z);
    }
    return table;
}();

inline void loadCcr(u32 value) {
    liveFlags = flagsByCcr[value & CCR_MASK];
}

inline u16 packSr() {
    const Flags& f = liveFlags;
    const int ccr = (((f.x * 2 + f.n()) * 2 + f.z()) * 2 + f.v) * 2 + f.c;
    return lowWord((cpu.SR & SR_SYSTEM_BYTE) | ccr);
}

inline bool isSupervisor() {
    return cpu.SR & SR_SUPERVISOR;
}

/// A change of mode changes the stack pointer and the maps with it.
inline void loadSystemByte(u32 sr) {
    if ((sr ^ cpu.SR) & SR_SUPERVISOR) {
        std::swap(cpu.A[7], cpu.ASP);
        useMaps(sr & SR_SUPERVISOR ? cpu.supervisor : cpu.user);
    }
    cpu.SR = sr & SR_SYSTEM_BYTE;
}

inline void loadSr(u32 sr) {
    loadSystemByte(sr);
    loadCcr(sr);
}

/// N and Z from the result, V and C clear.
template <class T> T setLogicFlags(T result) {
    liveFlags.result = signExtend(result);
    liveFlags.v = false;
    liveFlags.c = false;
    return result;
}

} // namespace korvo::m68k
