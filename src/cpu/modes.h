// The twelve addressing modes, and the manual's classes of them.

#pragma once

namespace korvo::m68k {

/// In the order of their encoding.
enum class Mode : unsigned {
    DataRegister,    // Dn
    AddressRegister, // An
    Indirect,        // (An)
    PostIncrement,   // (An)+
    PreDecrement,    // -(An)
    Displaced,       // d16(An)
    Indexed,         // d8(An,Xn)
    AbsoluteShort,   // abs.W
    AbsoluteLong,    // abs.L
    PcDisplaced,     // d16(PC)
    PcIndexed,       // d8(PC,Xn)
    Immediate,       // #data
};

using enum Mode;

inline constexpr unsigned MODE_COUNT = 12;

/// One bit for each mode.
using ModeSet = unsigned;

constexpr ModeSet modeSet(auto... modes) {
    return ((1u << static_cast<unsigned>(modes)) | ...);
}

constexpr bool contains(ModeSet modes, Mode mode) {
    return (modes & modeSet(mode)) != 0;
}

inline constexpr ModeSet ALL_MODES = (1u << MODE_COUNT) - 1;
inline constexpr ModeSet DATA_MODES = ALL_MODES & ~modeSet(AddressRegister);
inline constexpr ModeSet MEMORY_MODES = ALL_MODES & ~modeSet(DataRegister, AddressRegister, Immediate);
inline constexpr ModeSet CONTROL_MODES = MEMORY_MODES & ~modeSet(PostIncrement, PreDecrement);
inline constexpr ModeSet ALTERABLE = ALL_MODES & ~modeSet(PcDisplaced, PcIndexed, Immediate);
inline constexpr ModeSet DATA_ALTERABLE = DATA_MODES & ALTERABLE;
inline constexpr ModeSet MEMORY_ALTERABLE = MEMORY_MODES & ALTERABLE;

} // namespace korvo::m68k
