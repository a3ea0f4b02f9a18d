/*
 * Checks the disassembler against a table of exact texts, and its lengths against the CPU and
 * objdump. For the lengths, each possible opcode is first run once to find those the CPU accepts.
 * These go to objdump in one file of equal slots, and disasmNext() then has to agree with it slot
 * by slot. Opcodes that objdump does not know are measured by where the CPU's own PC ends up.
 */
#include "debugger/disassembler.h"

#include "base/text.h"
#include "debugged_machine.h"
#include "support/temp_folder.h"

#include <sstream>

namespace korvo {
namespace {

using DisassemblerTest = DebuggedMachine;

/// An instruction of one word, MOVEQ, that also makes harmless extension words.
constexpr u16 FILLER = 0x7000;

// The texts are compared whole, so uneven blanks and empty operands are part of what is expected.
// Targets relative to the PC count from the word after the opcode: 4EBA FFFC at $2000 gives $2002
// - 4 = $1FFE.
struct TextCase {
    std::vector<u16> words;
    const char* text;
};

// All of them lie at $2000.
const TextCase textCases[] = {
    // The addressing modes.
    {{0x3210}, "move.w  (a0),d1"},
    {{0x2919}, "move.l  (a1)+,-(a4)"},
    {{0x1040}, "move.b  d0,a0"},
    {{0x336A, 0x0000, 0x8000}, "move.w  +$0(a2),-$8000(a1)"},
    {{0x41F0, 0x9002}, "lea     +$2(a0,a1.w),a0"},
    {{0x47F5, 0x78FE}, "lea     -$2(a5,d7.l),a3"},
    {{0x31F8, 0x0400, 0x8240}, "move.w  $400.W,$FFFF8240.W"},
    {{0x4EF9, 0x00FC, 0x0030}, "jmp     $FC0030"},
    {{0x4EBA, 0xFFFC}, "jsr     $1FFE(pc)"},
    {{0x487B, 0xA8F0}, "pea     $1FF2(pc,a2)"},
    {{0x103C, 0xAB12}, "move.b  #$12,d0"},
    {{0x203C, 0x0001, 0x0002}, "move.l  #$10002,d0"},
    {{0x4A7D}, "tst.w   ????"},

    {{0x0010, 0xFF80}, "ori.b   #$80,(a0)"},
    {{0x0CB8, 0x1234, 0x5678, 0x0400}, "cmpi.l  #$12345678,$400.W"},
    {{0x023C, 0x00FE}, "andi.b   #$FE,ccr"},
    {{0x0A7C, 0x2000}, "eori.w   #$2000,sr"},
    {{0x00BC, 0x0001, 0x0000}, "ori.l    #$10000,"},
    {{0x063C, 0x0001}, "addi.b   #$1,"},
    {{0x0838, 0x0003, 0x8240}, "btst    #$3,$FFFF8240.W"},
    {{0x083C, 0x0007, 0x0080}, "btst    #$7,#$80"},
    {{0x013C, 0x0012}, "btst    d0,#$12"},
    {{0x05FC, 0x0001, 0x0002}, "bset    d2,#$10002"},
    {{0x0309, 0x0000}, "movep   (a1),d1"},
    {{0x05CB, 0xFFFE}, "movep.l d2,-$2(a3)"},

    {{0x4242}, "clr.w   d2"},
    {{0x40C1}, "move.w  sr,d1"},
    {{0x42C1}, "move.b  ccr,d1"},
    {{0x44FC, 0x1204}, "move.b  #$4,ccr"},
    {{0x4810}, "nbcd.b  (a0)"},
    {{0x45BC, 0x0100}, "chk     #$100,d2"},
    {{0x484B}, "swap    d3"},
    {{0x48C5}, "ext.l   d5"},
    {{0x48E7, 0xC0C0}, "movem.l d0-d1/a0-a1,-(a7)"},
    {{0x48A0, 0x0000}, "movem.w ,-(a0)"},
    {{0x48A8, 0x8181, 0x0010}, "movem.w d0/d7-a0/a7,+$10(a0)"},
    {{0x4CFA, 0xFFFF, 0x0010}, "movem.l $2014(pc),d0-a7"},
    {{0x4AD0}, "tas     (a0)"},
    {{0x4AFC}, "illegal"},
    {{0x4E4E}, "trap    #14"},
    {{0x4E56, 0xFFF0}, "link    a6,-#$10"},
    {{0x4E69}, "move.l  usp,a1"},
    {{0x4E72, 0x0300}, "stop    #$ 300"},
    {{0x4E74, 0x0008}, "rtd     +#$8"},
    {{0x4E7A, 0x9801}, "movec   vbr,a1"},
    {{0x4E7B, 0x2002}, "movec   d2,???"},

    {{0x5188}, "subq.l  #8,a0"},
    {{0x50C0}, "st      d0"},
    {{0x5DD1}, "slt     (a1)"},
    {{0x50CA, 0x0010}, "dbt     d2,$2012"},
    {{0x51C8, 0xFFFE}, "dbra    d0,$2000"},
    {{0x60FE}, "bra.s   $2000"},
    {{0x6110}, "bsr     $2012"},
    {{0x6702}, "beq.s   $2004"},
    {{0x6200, 0x8000}, "bhi     $FFFFA002"},
    {{0x76FE}, "moveq   #$FE,d3"},

    {{0x8210}, "or.b    (a0),d1"},
    {{0x8350}, "or.w    d1,(a0)"},
    {{0x8188}, "????"},
    {{0x85FC, 0x000A}, "divs    #$A,d2"},
    {{0x8302}, "sbcd  d2,d1"},
    {{0xC30A}, "abcd    -(a2),-(a1)"},
    {{0x92FC, 0x0100}, "suba.w  #$100,a1"},
    {{0x9382}, "subx.l  d2,d1"},
    {{0xD34A}, "addx.w  -(a2),-(a1)"},
    {{0xB30A}, "cmpm.b  (a2)+,(a1)+"},
    {{0xB382}, "eor.l   d1,d2"},
    {{0xC744}, "exg     d3,d4"},
    {{0xC74C}, "exg     a3,a4"},
    {{0xC78C}, "exg     d3,a4"},
    {{0xC784}, "and.l   d3,d4"},
    {{0xE141}, "asl.w   #$8,d1"},
    {{0xE4B3}, "roxr.l  d2,d3"},
    {{0xE7D0}, "rol     (a0)"},

    {{0xE8D0}, "dc.w    $E8D0"},
    {{0x00C0}, "dc.w    $C0"},
    {{0x4E7C}, "dc.w    $4E7C"},
    {{0xA000}, "dc.w    $A000"},
};

TEST_F(DisassemblerTest, Texts) {
    for (const auto& [words, text] : textCases) {
        putWords(CODE, words);
        u32 address = CODE;
        // disasmNext() moves the address past the instruction, which gives the length checked
        // below.
        EXPECT_EQ(disasmNext(address), text);
        EXPECT_EQ(address, CODE + 2 * words.size()) << text;
    }
}

TEST_F(DisassemblerTest, StepsBackOverWholeInstructions) {
    // Each word but the first would run on past the end, were it an opcode.
    putWords(CODE, {0x23FC, 0x23FC, 0x23FC, 0x23FC, 0x23FC});
    // 23FC takes 10 bytes, so only a start at CODE ends exactly at CODE + 10; one word later it
    // would end at CODE + 12.
    EXPECT_EQ(disasmBefore(CODE + 10), CODE);

    // From every start, the last instruction decoded runs past.
    putWords(CODE, std::vector<u16>(20, FILLER));
    putWords(CODE + 40, {0x23FC});
    // The 23FC at CODE + 40 would end at CODE + 50, so no start leads to CODE + 42, and the answer
    // falls back to one word before it.
    EXPECT_EQ(disasmBefore(CODE + 42), CODE + 40);
}

/// Room for the longest instruction.
constexpr u32 SLOT_SIZE = 12;

// The longest instruction has 10 bytes, so at least one filler is left over in the 12. The listing
// therefore has a second line inside each slot, and that line's address gives the length.
std::vector<u16> slotOf(u16 opcode) {
    return {opcode, FILLER, FILLER, FILLER, FILLER, FILLER};
}

/// The handler of the illegal instruction and of the lines A and F.
constexpr u16 REFUSED = 0x0F00;

/// Runs the opcode's slot at CODE for one instruction.
u32 pcAfter(u16 opcode) {
    // Written anew each time, since an opcode run earlier may have stored over the vectors.
    for (const u32 vector : {4, 10, 11})
        DebuggedMachine::putWords(4 * vector, {0, REFUSED});
    DebuggedMachine::putWords(DebuggedMachine::CODE, slotOf(opcode));
    // The slot is overwritten in place, so words fetched from the opcode before must not be used.
    cpuDropPrefetch();
    cpu.current = cpu.supervisor;
    cpu.SR = SR_SUPERVISOR | SR_INTERRUPT_MASK;
    cpu.pendingLevels = 0;
    cpu.Odometer = 0;
    // Values of 2 and 0x4000 keep divisors above zero and addresses made from these registers
    // even.
    cpu.D.fill(2);
    cpu.A.fill(0x4000);
    cpu.PC = DebuggedMachine::CODE;
    // A slice runs at least one instruction, and 4 cycles are too few for a second to start.
    cpuExecute(4);
    return cpu.PC;
}

struct Listed {
    u32 length = 0;
    std::string mnemonic;
};

/// What the binary utilities make of each opcode's slot.
std::vector<Listed> objdump(const std::vector<u16>& opcodes) {
    const TempFolder folder;
    Bytes code;
    for (const u16 opcode : opcodes)
        for (const u16 word : slotOf(opcode))
            code.insert(code.end(), {highByte(word), lowByte(word)});
    putFile("code", code);
    EXPECT_EQ(std::system("m68k-linux-gnu-objdump -D -b binary -m m68k:68000 --no-show-raw-insn code >list"),
              0);

    std::vector<Listed> listed(opcodes.size());
    std::istringstream list(fileText("list"));
    for (std::string line; std::getline(list, line);) {
        u32 address = 0;
        char mnemonic[16];
        // Headings and blank lines do not yield both an address and a word, and are passed over.
        if (std::sscanf(line.c_str(), "%x:\t%15s", &address, mnemonic) != 2)
            continue;
        // With slots of 12 bytes, address 26 is in slot 2 at offset 2. Offset 0 names the
        // instruction, and the first later offset is its length; the fillers after that are
        // ignored.
        Listed& slot = listed.at(address / SLOT_SIZE);
        if (address % SLOT_SIZE == 0)
            slot.mnemonic = mnemonic;
        else if (slot.length == 0)
            slot.length = address % SLOT_SIZE;
    }
    return listed;
}

/// What this CPU executes although the manual does not have it.
bool isUndocumented(u16 opcode) {
    const bool btstWithImmediates = opcode == 0x083C;
    // The mask leaves the size and the source mode: 0x1208, move.b a0,d1, gives 0x1008.
    const bool moveByteFromAddressRegister = (opcode & 0xF038) == 0x1008;
    return btstWithImmediates || moveByteFromAddressRegister;
}

TEST_F(DisassemblerTest, EveryOpcodeThatTheCpuExecutesHasObjdumpsLength) {
    std::vector<u16> opcodes;
    // The counter is wider than an opcode, as a u16 would wrap to 0 and the loop would not end.
    for (u32 opcode = 0; opcode <= 0xFFFF; ++opcode)
        if (pcAfter(lowWord(opcode)) != REFUSED)
            opcodes.push_back(lowWord(opcode));
    // Without a lower bound the test would pass on an empty list if the CPU refused everything.
    ASSERT_GT(opcodes.size(), 45'000u);

    const std::vector<Listed> listed = objdump(opcodes);
    for (std::size_t i = 0; i < opcodes.size(); ++i) {
        // The opcodes tried above have left other code here.
        putWords(CODE, slotOf(opcodes[i]));
        u32 end = CODE;
        const std::string text = disasmNext(end);
        SCOPED_TRACE(formatText("$%04X %s", opcodes[i], text.c_str()));
        ASSERT_FALSE(text.starts_with("dc.w") || text.find('?') != std::string::npos);
        if (listed[i].mnemonic != ".short") {
            ASSERT_EQ(end - CODE, listed[i].length);
        } else {
            // objdump writes .short for what it does not know, and only the two known exceptions
            // may come here. Neither of them jumps, so the PC after running one is also its end.
            ASSERT_TRUE(isUndocumented(opcodes[i]));
            ASSERT_EQ(end, pcAfter(opcodes[i]));
        }
    }
}

} // namespace
} // namespace korvo
