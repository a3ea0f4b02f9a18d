/*
 * Checks which addresses answer the CPU, in which mode and on which machine, and how many cycles
 * the slower ones add. Single instructions run through the fixture's execute() with A0 pointing at
 * the address under test, and the outcome is read from D0, from the bus error check or from the
 * cycles returned. The CPU, the settings and the RAM size are global, so a case has to set up what
 * it depends on.
 */
#include "machine/machine_fixture.h"
#include "machine/memory_maps.h"

namespace korvo {
namespace {

using BusTest = MachineFixture;

constexpr u16 READ_BYTE = 0x1010;  // move.b (a0),d0
constexpr u16 READ_WORD = 0x3010;  // move.w (a0),d0
constexpr u16 READ_LONG = 0x2010;  // move.l (a0),d0
constexpr u16 WRITE_BYTE = 0x1080; // move.b d0,(a0)
constexpr u16 WRITE_WORD = 0x3080; // move.w d0,(a0)
constexpr u16 WRITE_LONG = 0x2080; // move.l d0,(a0)

TEST_F(BusTest, WhatAnswersWhere) {
    enum Mode { Supervisor, User, Ste };
    constexpr std::nullopt_t BUS_ERROR = std::nullopt;
    // For a read, `d0` is the value that arrives. For a write, 0 only means that no bus error
    // came, since D0 is still clear from the reset. A word read at 0xFF'8200 gives 0xFF00 because
    // nothing answers at the even address.
    const struct {
        u16 instruction;
        u32 address;
        Mode mode;
        std::optional<u32> d0;
    } cases[] = {
        {READ_WORD, 0x00'0004, Supervisor, 0x00FC},
        {READ_WORD, 0x00'000E, User, BUS_ERROR},
        {READ_BYTE, 0x00'0005, User, 0xFC},
        {READ_WORD, 0x1F'FFFE, User, 0},
        {READ_WORD, 0x20'0000, User, 0xFFFF},
        {WRITE_BYTE, 0x00'0007, Supervisor, BUS_ERROR},
        {WRITE_WORD, 0x3F'FFFE, Supervisor, 0},
        {WRITE_WORD, 0x40'0000, Supervisor, BUS_ERROR},
        {READ_WORD, 0xFA'0000, Supervisor, 0xFFFF},
        {WRITE_WORD, 0xFA'0000, Supervisor, BUS_ERROR},
        {READ_WORD, 0xFC'0000, User, 0x602E},
        {WRITE_BYTE, 0xFC'0000, Supervisor, BUS_ERROR},
        {READ_WORD, 0xFF'8000, Supervisor, 0xFF00},
        {READ_WORD, 0xFF'8200, Supervisor, 0xFF00},
        {READ_BYTE, 0xFF'8401, Supervisor, 0xFF},
        {WRITE_BYTE, 0xFF'8401, Supervisor, BUS_ERROR},
        {READ_BYTE, 0xFF'8609, Supervisor, 0},
        {WRITE_BYTE, 0xFF'8800, User, 0},
        {READ_BYTE, 0xFF'8901, Supervisor, BUS_ERROR},
        {READ_BYTE, 0xFF'8901, Ste, 0},
        {WRITE_WORD, 0xFF'8A20, Supervisor, BUS_ERROR},
        {READ_WORD, 0xFF'8A20, Ste, 0},
        {READ_BYTE, 0xFF'FA17, Supervisor, 0x08},
        {WRITE_WORD, 0xFF'FA30, Supervisor, 0},
        {READ_BYTE, 0xFF'FC00, Supervisor, 0x02},
        {READ_WORD, 0xFF'FC02, Supervisor, 0xFFFF},
    };
    moveScreenWindow(SCREEN);
    for (const auto& test : cases) {
        // Names the row of the table in a failure.
        SCOPED_TRACE(&test - cases);
        // Clears D0 and whatever a bus error in the row before left behind.
        resetMachine(false);
        settings.Machine = test.mode == Ste;
        // Clearing the supervisor bit is itself privileged, so it has to happen while the CPU is
        // still in the mode that the reset left.
        if (test.mode == User)
            execute({0x46FC, 0x0700}); // move #$0700,sr
        cpu.A[0] = test.address;
        execute({test.instruction});
        EXPECT_EQ(tookBusError() ? BUS_ERROR : std::optional(cpu.D[0]), test.d0);
    }
}

TEST_F(BusTest, RamBeyondTheFittedSizeIsWrittenButNotRead) {
    setRamSize(0);
    // With the smallest size fitted, 0x8'0000 is the first address past the RAM. The byte is
    // stored all the same and appears once setRamSize(-1) fits 2 MB: 0x12 in the high half of the
    // word.
    cpuDebugWriteByte(0x8'0000, 0x12);
    EXPECT_EQ(lowWord(cpuDebugReadWord(0x8'0000)), 0xFFFF);
    setRamSize(-1);
    EXPECT_EQ(stMemory.ramSizeBytes, 0x20'0000u);
    EXPECT_EQ(cpuDebugReadWord(0x8'0000), 0x1200u);
}

// A long read at 0xFF'FA00 waits 4 cycles for each of its two words. At 0xFF'8800 it is 4 for
// every four accesses begun: movem.l with eight registers makes 16 accesses and waits 16, and
// movem.w with six registers waits 8.
TEST_F(BusTest, WaitStates) {
    const struct {
        std::vector<u16> instruction;
        u32 address;
        Cycles waits;
    } cases[] = {
        {{READ_BYTE}, 0xFF'8240, 0},       {{READ_BYTE}, 0xFF'FA30, 4}, {{READ_LONG}, 0xFF'FA00, 8},
        {{READ_BYTE}, 0xFF'FC02, 8},       {{READ_LONG}, 0xFF'8800, 4}, {{WRITE_LONG}, 0xFF'8800, 4},
        {{0x01C8, 0x0000}, 0xFF'8800, 4},  // movep.l d0,0(a0)
        {{0x48D0, 0x00FF}, 0xFF'8800, 16}, // movem.l d0-d7,(a0)
        {{0x4C90, 0x003F}, 0xFF'8800, 8},  // movem.w (a0),d0-d5
    };
    for (const auto& test : cases) {
        cpu.A[0] = 0x3'0000;
        // The same instruction is timed in RAM first, so the difference is down to the address
        // alone.
        const Cycles inRam = execute(test.instruction);
        cpu.A[0] = test.address;
        EXPECT_EQ(execute(test.instruction) - inRam, test.waits) << &test - cases;
    }
}

} // namespace
} // namespace korvo
