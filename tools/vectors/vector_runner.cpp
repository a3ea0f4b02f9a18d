/*
 * Runs one instruction on Korvo's CPU from a case's first state and describes how the outcome
 * differs from its second. The state is loaded into flat RAM, the CPU executes, and the state is
 * taken back and compared, less the bits that a table of rules excludes. A shared set of touched
 * word addresses links these steps: loading and writing add to it, and taking the state empties it
 * and clears those words. So each load must be followed by a take, or the next case starts with
 * leftovers.
 */
#include "vectors/vector_runner.h"

#include "base/bits.h"
#include "base/text.h"
#include "cpu/cpu.h"

#include <algorithm>
#include <set>
#include <utility>

namespace korvo {
namespace {

using enum VectorState::Register;

// Where Korvo and the chip differ on purpose. The manual leaves each of these results undefined.

constexpr u16 FLAG_N = 0x08, FLAG_V = 0x02, ALL_FLAGS = 0x1F;

unsigned destinationRegister(const VectorCase& vector) {
    return vector.opcode() >> 9 & 7;
}

bool isMemoryForm(const VectorCase& vector) {
    return vector.opcode() & 0x0008;
}

/// Where -(Ax) has left its register.
u32 destinationAddress(const VectorCase& vector) {
    // The register is read from the state after the instruction, when it points at the byte that
    // was written. This also holds if source and destination are the same register and it has
    // stepped down twice.
    return vector.after.addressRegister(destinationRegister(vector)) & ADDRESS_MASK;
}

/// The source and the destination of SBCD, a byte each.
u16 decimalOperands(const VectorCase& vector) {
    const VectorState& before = vector.before;
    const unsigned y = vector.opcode() & 7;
    if (!isMemoryForm(vector))
        return makeWord(lowByte(before.registers[y]), lowByte(before.registers[destinationRegister(vector)]));
    // The source register is taken before its own step down, which is 1 for a byte but 2 for A7,
    // as the stack pointer stays even.
    return makeWord(before.byte(before.addressRegister(y) - (y == 7 ? 2 : 1)),
                    before.byte(destinationAddress(vector)));
}

bool hasDigitAbove9(const VectorCase& vector) {
    const u16 digits = decimalOperands(vector);
    // Looks at the four digits one by one: in $1A25 the shift by 8 finds the A, so the answer is
    // true.
    return std::ranges::any_of(std::array{0, 4, 8, 12},
                               [digits](int shift) { return (digits >> shift & 15) > 9; });
}

// Asks what the real chip reported, not what Korvo did.
bool overflowed(const VectorCase& vector) {
    return vector.after.registers[SR] & FLAG_V;
}

// A rule applies when the masked opcode equals opcodeBits and the condition holds; a null
// condition holds for every such opcode. With resultByte set, the byte the instruction stores is
// left out as well as the flags.
struct MaskRule {
    const char* name;
    u16 opcodeMask;
    u16 opcodeBits;
    bool (*condition)(const VectorCase&);
    u16 flags;
    bool resultByte = false;
};

// Bits missing from a mask widen its rule: $F0C0 leaves out bit 8 and so takes both DIVU and DIVS,
// and $B1F0 leaves out bit 14 and so takes both ABCD and SBCD. Bit 3 is left out of the decimal
// rules for two operands, which covers their register and memory forms.
constexpr MaskRule maskRules[] = {
    {"N after a DIVU or DIVS overflow", 0xF0C0, 0x80C0, overflowed, FLAG_N},
    {"V after ABCD and SBCD", 0xB1F0, 0x8100, nullptr, FLAG_V},
    {"V after NBCD", 0xFFC0, 0x4800, nullptr, FLAG_V},
    {"SBCD of a digit above 9", 0xF1F0, 0x8100, hasDigitAbove9, ALL_FLAGS, true},
};

bool applies(const MaskRule& rule, const VectorCase& vector) {
    return (vector.opcode() & rule.opcodeMask) == rule.opcodeBits &&
           (!rule.condition || rule.condition(vector));
}

/// A state whose set bits are not compared.
VectorState ignoredBits(const VectorCase& vector) {
    VectorState ignored;
    for (const MaskRule& rule : maskRules) {
        if (!applies(rule, vector))
            continue;
        // Flags are added up because one case can match two rules, as SBCD of a digit above 9
        // does.
        ignored.registers[SR] |= rule.flags;
        // Only the byte written is ignored: for $1001 that is the low half of the word at $1000.
        // In the register form the upper 24 bits are still compared.
        if (rule.resultByte && isMemoryForm(vector))
            ignored.memory[destinationAddress(vector) & ~1u] =
                destinationAddress(vector) % 2 ? 0x00FF : 0xFF00;
        else if (rule.resultByte)
            ignored.registers[destinationRegister(vector)] = 0xFF;
    }
    return ignored;
}

// The machine: 16 MB of RAM, and beside it a handler that notes where the CPU writes.

std::set<u32> touchedWords;

void noteWrite(u32 address, u16 /*data*/, const MemoryRegion& /*region*/, Cycles /*stamp*/) {
    // A byte write marks the word that holds it.
    touchedWords.insert(address & ~1u);
}

// The regions point into the vector, and base is initialised from it, so words must stay the first
// member and must not be resized.
struct FlatRam {
    std::vector<u16> words = std::vector<u16>((ADDRESS_MASK + 1) / 2);
    u8* base = reinterpret_cast<u8*>(words.data());
    FetchRegion fetch[2] = {{0, ADDRESS_MASK, base}};
    MemoryRegion data[3] = {{0, ADDRESS_MASK, {}, base}, {0, ADDRESS_MASK, {.write = noteWrite}}};
};

void loadState(const VectorState& state, FlatRam& ram) {
    cpuPowerOn();
    // User and supervisor mode get the same regions, so a case sees the same RAM in either.
    cpu.current = cpu.supervisor = cpu.user = {ram.fetch, ram.data, ram.data, ram.data, ram.data};
    cpu.resetHandler = [] {};
    for (unsigned number = 0; number < 8; ++number) {
        cpu.D[number] = state.registers[D0 + number];
        // A7 receives the stack pointer of the current mode, and ASP below receives the other one.
        cpu.A[number] = state.addressRegister(number);
    }
    cpu.ASP = state.registers[state.isSupervisor() ? USP : SSP];
    cpu.SR = lowWord(state.registers[SR]);
    cpu.PC = state.registers[PC];
    for (const auto& [address, word] : state.memory) {
        ram.words[address / 2] = word;
        // Words the case lists are marked even if the instruction leaves them alone, so that they
        // are compared and cleared later.
        touchedWords.insert(address);
    }
}

/// Leaves the RAM all zero again.
VectorState takeState(FlatRam& ram) {
    VectorState state;
    std::ranges::copy(cpu.D, &state.registers[D0]);
    // This copies A7 into the USP slot, which is right for user mode.
    std::ranges::copy(cpu.A, &state.registers[A0]);
    state.registers[SSP] = cpu.ASP;
    state.registers[SR] = cpu.SR;
    state.registers[PC] = cpu.PC;
    // In supervisor mode A7 was really SSP, so the two are exchanged. The mode is that after the
    // instruction, which is why SR must be stored first.
    if (state.isSupervisor())
        std::swap(state.registers[USP], state.registers[SSP]);
    // Clearing only the touched words saves wiping 16 MB for each case. The exchange also leaves
    // the set empty for the next one.
    for (const u32 address : std::exchange(touchedWords, {}))
        state.memory[address] = std::exchange(ram.words[address / 2], 0);
    return state;
}

constexpr std::array registerNames = {"D0", "D1", "D2", "D3", "D4", "D5",  "D6",  "D7", "A0", "A1",
                                      "A2", "A3", "A4", "A5", "A6", "USP", "SSP", "SR", "PC"};

std::string describeDifferences(VectorState actual, const VectorState& expected, const VectorState& ignored) {
    std::string text;
    const auto compare = [&](const std::string& name, u32 is, u32 shouldBe, u32 mask) {
        // Only differing bits outside the mask count: SR of $2702 against $2700 passes if the mask
        // holds $02.
        if ((is ^ shouldBe) & ~mask)
            text += formatText("%s%s is %X, not %X", text.empty() ? "" : "; ", name.c_str(), is, shouldBe);
    };
    for (unsigned index = 0; index < registerNames.size(); ++index)
        compare(registerNames[index], actual.registers[index], expected.registers[index],
                ignored.registers[index]);
    // Words expected but never touched are added as 0, and those already present keep their value.
    // The loop below then covers both sides, and a stray write shows up against an expected 0.
    for (const auto& listed : expected.memory)
        actual.memory.try_emplace(listed.first, 0);
    for (const auto& [address, word] : actual.memory)
        compare(formatText("$%06X", address), word, expected.word(address), ignored.word(address));
    return text;
}

} // namespace

VectorOutcome runVectorCase(const VectorCase& vector) {
    // No 68000 instruction takes fewer than 4 cycles, so the first one uses up this budget.
    constexpr Cycles ONE_INSTRUCTION = 4;
    // Static, so that the 16 MB are allocated once and the CPU's pointers to the regions stay
    // valid between cases.
    static FlatRam ram;
    loadState(vector.before, ram);
    cpuExecute(ONE_INSTRUCTION);
    return {describeDifferences(takeState(ram), vector.after, ignoredBits(vector)), cpu.Odometer};
}

} // namespace korvo
