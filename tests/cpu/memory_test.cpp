// The region lists, the instruction stream and debug access.

#include "cpu_fixture.h"

#include <random>

namespace korvo {
namespace {

// The helpers run single moves through A0, so that successive accesses can show whether a
// remembered region is used where another entry applies.
struct MemoryTest : CpuTest {
    /// Runs one instruction on the address in A0. Unlike start(), it keeps what the CPU knows of the maps.
    void access(u16 opcode, u32 address) {
        put(CODE, {opcode});
        cpu.PC = CODE;
        cpu.A[0] = address;
        step();
    }

    u32 read(u16 opcode, u32 address) {
        // Clearing D0 makes a byte or word result comparable as a whole long.
        cpu.D[0] = 0;
        access(opcode, address);
        return cpu.D[0];
    }

    /// Returns whether it went without a fault.
    bool write(u16 opcode, u32 address, u32 value) {
        cpu.D[0] = value;
        access(opcode, address);
        // A fault would leave PC at a handler.
        return cpu.PC == CODE + 2;
    }
};

// move (a0),d0 and move d0,(a0)
constexpr u16 READ_BYTE = 0x1010, READ_WORD = 0x3010, READ_LONG = 0x2010;
constexpr u16 WRITE_BYTE = 0x1080, WRITE_WORD = 0x3080, WRITE_LONG = 0x2080;

// An unmapped read goes on without an exception, while a write takes vector 2. The top byte of the
// address plays no part in finding a region but does appear in the frame, as $12 here.
TEST_F(MemoryTest, UnmappedReadsGiveOnesAndUnmappedWritesFault) {
    EXPECT_EQ(read(READ_BYTE, UNMAPPED + 1), 0xFF);
    EXPECT_EQ(read(READ_LONG, UNMAPPED), 0xFFFF'FFFF);
    EXPECT_EQ(cpu.PC, CODE + 2);
    for (const u16 opcode : {WRITE_BYTE, WRITE_WORD, WRITE_LONG}) {
        write(opcode, 0x1200'0000 + ROM, 0);
        EXPECT_EQ(cpu.PC, handlerOf(2));
        EXPECT_EQ(stacked(3), Words({0, 0x12FC, 0}));
    }
}

// The two words of a long find their regions separately. At RAM_SIZE - 2 the low word has none: it
// is dropped without a fault and reads back as ones.
TEST_F(MemoryTest, LongsAtTheEdgesOfRegions) {
    for (const u32 address : {DATA, RAM_SIZE - 4, RAM_SIZE - 2}) {
        EXPECT_TRUE(write(WRITE_LONG, address, 0x1122'3344));
        EXPECT_EQ(read(READ_LONG, address), address == RAM_SIZE - 2 ? 0x1122'FFFF : 0x1122'3344);
    }
    // Here the first word is the unmapped one, and still there is no fault.
    EXPECT_TRUE(write(WRITE_LONG, DEVICE - 2, 0x1122'3344));
    // The second word wraps around to address 0 and lands in RAM.
    EXPECT_TRUE(write(WRITE_LONG, 0xFF'FFFE, 0x5566'7788));
    EXPECT_EQ(written, Words({0x3344, 0x5566}));
    EXPECT_EQ(read(READ_LONG, 0xFF'FFFE), makeLong(DEVICE_VALUE, 0x7788));
}

// The window comes first in the list but is not exclusive, so a write inside it reaches both the
// device and RAM.
TEST_F(MemoryTest, AWindowSeesEveryWriteInsideItWhereverItIsMoved) {
    for (const u32 window : {DATA, DATA + 0x20}) {
        writes = {{{window, window + 7, DEVICE_HANDLER}, ramRegion}};
        cpuMapsChanged();
        for (const u16 opcode : {WRITE_BYTE, WRITE_WORD}) {
            for (const u32 top : {0u, 0xFF00'0000u}) {
                written.clear();
                // The offsets jump in and out of the window so that neither region can be assumed
                // from the last access. Only 0, 6 and 2 fall inside its 8 bytes.
                for (const int offset : {-8, -2, 0, 10, 8, 6, -4, 12, 2})
                    write(opcode, top + window + offset, 0x40 + offset);
                EXPECT_EQ(written, Words({0x40, 0x46, 0x42}));
            }
        }
        EXPECT_EQ(get(window - 2, 3), Words({0x3E, 0x40, 0x42}));
    }
}

TEST_F(MemoryTest, AnExclusiveEntryKeepsAWriteFromTheLaterOnes) {
    writes = {{{.low = DATA, .high = DATA + 7, .handler = DEVICE_HANDLER, .exclusive = true}, ramRegion}};
    cpuMapsChanged();
    put(DATA, {0, 0, 0, 0, 0});
    write(WRITE_LONG, DATA, 0x1122'3344);
    // This long straddles the end of the window: $5566 goes to the device and $7788 to RAM.
    write(WRITE_LONG, DATA + 6, 0x5566'7788);
    EXPECT_EQ(written, Words({0x1122, 0x3344, 0x5566}));
    EXPECT_EQ(get(DATA, 5), Words({0, 0, 0, 0, 0x7788}));
}

// The first read is made as supervisor and sees the 5 in RAM. Moving that 5 to SR clears S. The
// next read finds RAM beyond the hidden words, and the last must still find the device, though RAM
// served the one before.
TEST_F(MemoryTest, AnEarlierEntryHidesPartOfRamFromUserMode) {
    const MemoryRegion userWords[] = {{DATA, DATA + 3, DEVICE_HANDLER}, ramRegion, {}};
    start({0x3010, 0x46C0, 0x3228, 4, 0x3410}); // move.w (a0),d0; move d0,sr; move.w 4(a0),d1; move.w (a0),d2
    cpu.user.readWord = userWords;
    put(DATA, {0x0005, 6, 7});
    run(8 + 12 + 12 + 8);
    EXPECT_THAT(cpu.D, testing::ElementsAre(5, 7, DEVICE_VALUE, 0, 0, 0, 0, 0));
    // The CPU is in user mode by now, but debug access uses the supervisor's map.
    EXPECT_EQ(cpuDebugReadWord(DATA), 5);
}

// The store replaces MOVEQ #1 with MOVEQ #2, yet the old opcode runs. That must hold within one
// slice, with a budget of 12, and across two, with a budget of 4, also for the last two words of a
// region.
TEST_F(MemoryTest, TheOpcodeAfterAOneWordInstructionIsAlreadyFetched) {
    for (const u32 at : {CODE, RAM_SIZE - 4}) {
        for (const Cycles budget : {12, 4}) {
            start({});
            put(at, {0x3080, 0x7201}); // move.w d0,(a0); moveq #1,d1
            cpu.PC = at;
            cpu.A[0] = at + 2;
            cpu.D[0] = 0x7202;
            while (cpu.Odometer < 12)
                run(budget);
            EXPECT_EQ(cpu.D[1], 1);
        }
    }
    start({NOP, 0x7201});
    step();
    put(CODE + 2, {0x7202});
    // Without this, the change made from outside would come too late as well.
    cpuDropPrefetch();
    step();
    EXPECT_EQ(cpu.D[1], 2);
}

// PC keeps the top byte of the jump address although the region is found without it. JMP takes 8
// cycles, so 16 leave time for two NOPs.
TEST_F(MemoryTest, JumpsAndBranchesFindOtherRegions) {
    start({0x4ED0}); // jmp (a0)
    cpu.A[0] = 0x5500'0000 + ROM;
    EXPECT_EQ(run(16), 16);
    EXPECT_EQ(cpu.PC, 0x5500'0004 + ROM);

    fetch[1] = {RAM_SIZE + 0x100, RAM_SIZE + 0x1FF, bytes(rom)};
    start({0x6000, RAM_SIZE + 0x100 - CODE - 2}); // bra.w
    EXPECT_EQ(run(20), 20);
    EXPECT_EQ(cpu.PC, RAM_SIZE + 0x104);
}

// A jump, a branch and a run off the end of ROM each use less than the budget. The error comes
// with the next call, which leaves PC and the odometer as they were.
TEST_F(MemoryTest, LeavingTheRegionsEndsTheSliceAndTheNextReportsIt) {
    const struct {
        u32 from, to;
        Cycles used;
    } cases[] = {
        {CODE, UNMAPPED, 8}, {CODE + 2, CODE + 4 - 0x8000, 12}, {ROM + ROM_SIZE - 8, ROM + ROM_SIZE, 16}};
    for (const auto& c : cases) {
        start({0x4ED0, 0x6000, 0x8000}); // jmp (a0); bra.w
        cpu.A[0] = UNMAPPED;
        cpu.PC = c.from;
        EXPECT_EQ(run(400), c.used);
        EXPECT_EQ(cpuExecute(400), CPU_PC_UNMAPPED);
        EXPECT_EQ(std::pair(cpu.PC, cpu.Odometer), std::pair(c.to, c.used));
    }
}

// The region ends on the first byte of its last word. That word is still read and fetched whole,
// but a byte read of its second half is outside and gives ones.
TEST_F(MemoryTest, ARegionOfOddLengthEndsWithAWholeWord) {
    fetch[1].high = reads[1].high = ROM + ROM_SIZE - 2;
    EXPECT_EQ(read(READ_LONG, ROM + ROM_SIZE - 4), makeLong(NOP, NOP));
    EXPECT_EQ(read(READ_LONG, ROM + ROM_SIZE - 2), makeLong(NOP, 0xFFFF));
    EXPECT_EQ(read(READ_BYTE, ROM + ROM_SIZE - 2), highByte(NOP));
    EXPECT_EQ(read(READ_BYTE, ROM + ROM_SIZE - 1), 0xFF);

    rom.back() = 0x203C; // move.l #,d0
    cpu.PC = ROM + ROM_SIZE - 2;
    step();
    // Both extension words lie past the region and are fetched as ones.
    EXPECT_EQ(cpu.D[0], 0xFFFF'FFFF);
}

// What it looks for beyond the count is for the sanitizers to find.
TEST_F(MemoryTest, EveryOpcodeRunsAtTheEndOfARegionWithRegistersNearTheEdges) {
    // Each register lands from 6 bytes below to 5 above one of these, odd addresses included. A7
    // is among them, so stack accesses meet the edges too. The fixed seed makes a failure
    // repeatable.
    constexpr u32 edges[] = {0, RAM_SIZE, ROM, ROM + ROM_SIZE, 0x100'0000, 0x8000'0000};
    std::minstd_rand random(1);
    for (int opcode = 0; opcode <= 0xFFFF; ++opcode) {
        start({});
        // Gives the RESET instruction a handler to call.
        cpu.resetHandler = [] {};
        for (auto* registers : {&cpu.D, &cpu.A})
            std::ranges::generate(*registers, [&] { return edges[random() % 6] + random() % 12 - 6; });
        std::fill(rom.end() - 8, rom.end(), lowWord(opcode));
        // PC may be odd and is at most 13 bytes before the end, so longer instructions read
        // extension words beyond it.
        cpu.PC = ROM + ROM_SIZE - 2 - static_cast<u32>(random() % 12);
        cpuExecute(40);
        ASSERT_TRUE(cpu.Odometer > 0 && cpu.Odometer % 4 == 0) << opcode << " took " << cpu.Odometer;
    }
}

// The hook asks for a bus error, wait states and the end of the slice, none of which may affect
// the CPU when the access comes from a debugger. The byte for the device does not go on to RAM.
TEST_F(MemoryTest, DebugAccessReachesOneRegionAndLeavesNoTrace) {
    writes = {{{DATA, DATA + 1, DEVICE_HANDLER}, ramRegion}};
    onAccess = [] {
        cpuRequestBusError();
        cpuAddWaitStates(100);
        cpuEndTimeslice();
    };
    cpu.Odometer = 40;
    cpuDebugWriteByte(DATA, 0x11);
    cpuDebugWriteByte(0xFF00'0000 + DATA + 3, 0x22);
    EXPECT_EQ(cpuDebugReadWord(DEVICE), DEVICE_VALUE);
    EXPECT_EQ(log, DeviceLog({{'w', DATA, 40}, {'r', DEVICE, 40}}));
    EXPECT_EQ(get(DATA, 2), Words({0, 0x22}));
    // Failure is a full 32 bits of ones, which no word read from memory can equal.
    EXPECT_EQ(cpuDebugReadWord(UNMAPPED), 0xFFFF'FFFF);
    EXPECT_EQ(cpuDebugWriteByte(ROM, 0), 0xFFFF'FFFF);

    onAccess = [] {};
    // An ordinary read now takes its usual 8 cycles, so no request from the hook is left waiting.
    EXPECT_EQ(read(READ_WORD, DEVICE), DEVICE_VALUE);
    EXPECT_EQ(cpu.Odometer, 48);
}

} // namespace
} // namespace korvo
