// The Motorola 68000, as the rest of the machine sees it.
//
// The CPU runs in slices: the scheduler says how many cycles may pass before its next event, and
// cpuExecute() runs whole instructions until they have. Interrupts are requested between slices, vector
// and all; no device sees an acknowledge cycle. RTE ends a slice and STOP uses it up.
//
// The ST gives the CPU the bus on a grid of 4 cycles, so every instruction costs a multiple of 4, and some
// neighbours share a step of the grid (ops/timing.h). A device learns the time of an access from its stamp.
//
// Where it is simpler than the real chip:
//   - A bus or address error is taken inside the access, and the instruction then runs on to its end.
//     The frame's status word and instruction register are 0.
//   - An odd PC raises no address error, and a read that nothing answers gives all ones.
//   - The prefetch queue is a copy of the two words after each opcode.
//   - A division takes the same time whatever its operands.
//   - MOVE.B An,<ea> and BTST #n,#data are executed.

#pragma once

#include "cpu/memory_map.h"

#include <array>

namespace korvo {

inline constexpr u16 SR_TRACE = 0x8000;
inline constexpr u16 SR_SUPERVISOR = 0x2000;
inline constexpr u16 SR_INTERRUPT_MASK = 0x0700;

/// The programmer's model. Read and write it only between slices.
struct CpuContext {
    MemoryMaps current;
    MemoryMaps supervisor;
    MemoryMaps user;
    void (*resetHandler)() = nullptr; ///< What the RESET instruction does to the peripherals.
    std::array<u32, 8> D{};
    std::array<u32, 8> A{};
    u32 ASP = 0; ///< The stack pointer of the mode that the CPU is not in.
    u32 PC = 0;
    Cycles Odometer = 0;
    u8 pendingLevels = 0; ///< Bit 0: stopped or halted. Bits 1-7: interrupt levels requested.
    std::array<u8, 7> levelVectors{};
    u16 SR = 0;
};

inline CpuContext cpu;

/// What cpuExecute() returns. Any other value is the address of a RESET that had no handler.
inline constexpr u32 CPU_BUDGET_USED = 0x8000'0000;
inline constexpr u32 CPU_PC_UNMAPPED = 0x8000'0001;
inline constexpr u32 CPU_HALTED = 0xFFFF'FFFF;

inline constexpr int AUTOVECTOR = -1;
inline constexpr int SPURIOUS_VECTOR = -2;

enum class InterruptRequest { Recorded, AlreadyPending, Invalid };
enum class ResetOutcome { OddPc = -1, Done = 0, Refused = 1 };

// Between slices.

/// Puts the context and the engine into the state that they have when the program starts.
void cpuPowerOn();
void cpuBuildOpcodeTable();
ResetOutcome cpuReset();
/// Runs a slice of at least one instruction, until `budget` is used up.
u32 cpuExecute(Cycles budget);
InterruptRequest cpuRaiseInterrupt(int level, int vector);
/// Takes the highest interrupt that the mask admits, without running an instruction.
void cpuServiceInterrupts();
/// The CPU remembers where the lists led it. Call this after changing an entry of one, or `cpu.current`.
void cpuMapsChanged();
/// Forgets the opcode read ahead, for when the memory that it came from has been replaced.
void cpuDropPrefetch();

/// These two reach memory through the supervisor maps and cost the CPU nothing. They return all ones
/// when nothing is mapped there.
u32 cpuDebugReadWord(u32 address);
u32 cpuDebugWriteByte(u32 address, u8 byte);

// For memory handlers, inside an access. Between slices they do nothing.

void cpuAddWaitStates(Cycles cycles);
void cpuRequestBusError();
/// Ends the slice after this instruction, so that the scheduler sees what it changed.
void cpuEndTimeslice();
/// Whether this instruction has been through a handler before.
bool cpuIoAccessMade();

} // namespace korvo
