/*
 * Prints an instruction's operands, reading their extension words as it goes. operandText() takes
 * registers and modes from the opcode's fields and passes most of them to effectiveAddress();
 * whatever lies behind the opcode comes through nextWord(), which moves the instruction's address
 * on. Each operand must therefore be printed exactly once and in memory order, or the following
 * ones and the next instruction are read from the wrong place.
 */
#include "debugger/operands.h"

#include "base/bits.h"
#include "base/text.h"
#include "cpu/cpu.h"

#include <bit>
#include <cstdlib>

namespace korvo::disasm {
namespace {

// The values are those of the opcode's 3-bit mode field, so the order matters. Mode 7 has no name
// here and takes the default branch of effectiveAddress().
enum Mode : unsigned { DATA, ADDRESS, INDIRECT, POSTINCREMENT, PREDECREMENT, DISPLACED, INDEXED };
/// In mode 7 the register field chooses among these.
enum OtherMode : unsigned { ABSOLUTE_SHORT, ABSOLUTE_LONG, PC_DISPLACED, PC_INDEXED, IMMEDIATE };

constexpr u16 INDEX_IS_LONG = 0x0800;
constexpr u16 SHIFT_COUNT_IN_REGISTER = 0x0020;

/// 0-7 are the data registers and 8-15 the address registers.
std::string registerName(unsigned number) {
    return formatText("%c%u", number < 8 ? 'd' : 'a', number % 8);
}

std::string extensionRegister(u16 extension) {
    // The top four bits are the address register flag and the number, which together already count
    // from 0 to 15: $9 is a1.
    return registerName(extension >> 12);
}

std::string signedHex(int value, const char* prefix = "$") {
    return formatText("%c%s%X", value < 0 ? '-' : '+', prefix, std::abs(value));
}

std::string immediate(Instruction& in, Size size) {
    // A byte immediate still fills a whole word, of which only the low half is shown.
    const u32 value = size == Size::Long ? in.nextLong() : in.nextWord();
    return formatText("#$%X", size == Size::Byte ? lowByte(value) : value);
}

/// The address that a displacement word points to, counted from the word itself.
std::string target(Instruction& in) {
    // Taken before nextWord() moves the address. A displacement of $FFFE in the word at $1002
    // leads to $1000.
    const u32 base = in.address;
    return formatText("$%X", base + static_cast<i16>(in.nextWord()));
}

std::string displaced(u16 displacement, unsigned n) {
    return signedHex(static_cast<i16>(displacement)) + formatText("(a%u)", n);
}

std::string indexed(u16 extension, unsigned n) {
    const char size = extension & INDEX_IS_LONG ? 'l' : 'w';
    // The low byte is a signed displacement: for $A804 on a0 the text is "+$4(a0,a2.l)".
    return signedHex(static_cast<i8>(extension)) +
           formatText("(a%u,%s.%c)", n, extensionRegister(extension).c_str(), size);
}

std::string pcIndexed(Instruction& in) {
    const u32 base = in.address;
    const u16 extension = in.nextWord();
    return formatText("$%X(pc,%s)", base + static_cast<i8>(extension), extensionRegister(extension).c_str());
}

std::string otherAddress(Instruction& in, unsigned mode, Size size) {
    switch (mode) {
    // The CPU extends the sign of a short address, and so does this: $8240 is shown as
    // $FFFF8240.W.
    case ABSOLUTE_SHORT: return formatText("$%X.W", static_cast<i16>(in.nextWord()));
    case ABSOLUTE_LONG: return formatText("$%X", in.nextLong());
    case PC_DISPLACED: return target(in) + "(pc)";
    case PC_INDEXED: return pcIndexed(in);
    case IMMEDIATE: return immediate(in, size);
    default: return "????";
    }
}

// The size matters only to an immediate, so callers that name a register can leave it out.
std::string effectiveAddress(Instruction& in, unsigned mode, unsigned n, Size size = Size::Long) {
    switch (mode) {
    case DATA: return formatText("d%u", n);
    case ADDRESS: return formatText("a%u", n);
    case INDIRECT: return formatText("(a%u)", n);
    case POSTINCREMENT: return formatText("(a%u)+", n);
    case PREDECREMENT: return formatText("-(a%u)", n);
    case DISPLACED: return displaced(in.nextWord(), n);
    case INDEXED: return indexed(in.nextWord(), n);
    default: return otherAddress(in, n, size);
    }
}

std::string movepAddress(u16 displacement, unsigned n) {
    return displacement == 0 ? formatText("(a%u)", n) : displaced(displacement, n);
}

/// Runs of registers, such as "d0-d3/a6". A run may cross from d7 to a0.
std::string disasmFormatRegisterList(unsigned mask) {
    std::string list;
    while (mask != 0) {
        // For $400F the first run starts at 0 and has four bits, giving "d0-d3"; what is left
        // starts at 14 and adds "/a6".
        const unsigned first = std::countr_zero(mask);
        const unsigned count = std::countr_one(mask >> first);
        list += list.empty() ? registerName(first) : '/' + registerName(first);
        if (count > 1)
            list += '-' + registerName(first + count - 1);
        // Clears everything up to the end of the run. The mask has 16 bits, so the shift is at
        // most 16 and stays defined.
        mask &= ~0u << (first + count);
    }
    return list;
}

// With predecrement, MOVEM lists its registers from a7 down, so bit 0 stands for a7. Reversed,
// $0001 becomes $8000, which the list formatter reads as a7.
unsigned reverseBits(u16 mask) {
    unsigned reversed = 0;
    for (int bit = 0; bit < 16; ++bit)
        reversed = reversed << 1 | (mask >> bit & 1);
    return reversed;
}

std::string eaAndRegisterList(Instruction& in) {
    // The mask lies before the address's own extension words but is printed after them, so these
    // two cannot be separate operands.
    const u16 mask = in.nextWord();
    return operandText(Operand::Ea, in) + "," + disasmFormatRegisterList(mask);
}

std::string controlRegister(u16 extension) {
    // The low 12 bits select the control register, and the top four the general one: $8801 pairs
    // a0 with vbr.
    switch (extension & 0xFFF) {
    case 0x000: return "sfc";
    case 0x001: return "dfc";
    case 0x800: return "usp";
    case 0x801: return "vbr";
    default: return "???";
    }
}

std::string fromControlRegister(u16 extension) {
    return controlRegister(extension) + "," + extensionRegister(extension);
}

std::string toControlRegister(u16 extension) {
    return extensionRegister(extension) + "," + controlRegister(extension);
}

} // namespace

u16 Instruction::nextWord() {
    const u16 word = lowWord(cpuDebugReadWord(address));
    address += 2;
    return word;
}

u32 Instruction::nextLong() {
    // Read in a statement of its own, because C++ does not fix the order in which a call's
    // arguments are evaluated.
    const u16 high = nextWord();
    return makeLong(high, nextWord());
}

std::string operandText(Operand operand, Instruction& in) {
    const unsigned x = in.field(9, 3);
    const unsigned mode = in.field(3, 3);
    const unsigned y = in.field(0, 3);
    // Three bits hold counts from 1 to 8, with 0 standing for 8.
    const unsigned count = x == 0 ? 8 : x;

    using enum Operand;
    switch (operand) {
    case None:
    case Empty: break;
    case Ea: return effectiveAddress(in, mode, y, in.size);
    case EaByte: return effectiveAddress(in, mode, y, Size::Byte);
    case EaWord: return effectiveAddress(in, mode, y, Size::Word);
    // MOVE holds its destination with the mode in bits 8-6 and the register in 11-9, the other way
    // round from the source.
    case MoveDestination: return effectiveAddress(in, in.field(6, 3), x, in.size);
    case MovepAddress: return movepAddress(in.nextWord(), y);
    case Dx: return effectiveAddress(in, DATA, x);
    case Ax: return effectiveAddress(in, ADDRESS, x);
    case AxPostincrement: return effectiveAddress(in, POSTINCREMENT, x);
    case AxPredecrement: return effectiveAddress(in, PREDECREMENT, x);
    case Dy: return effectiveAddress(in, DATA, y);
    case Ay: return effectiveAddress(in, ADDRESS, y);
    case AyPostincrement: return effectiveAddress(in, POSTINCREMENT, y);
    case AyPredecrement: return effectiveAddress(in, PREDECREMENT, y);
    case Ccr: return "ccr";
    case Sr: return "sr";
    case Usp: return "usp";
    case RegisterList: return disasmFormatRegisterList(in.nextWord());
    case ReversedRegisterList: return disasmFormatRegisterList(reverseBits(in.nextWord()));
    case Opcode: return formatText("$%X", in.opcode);
    case QuickCount: return formatText("#%u", count);
    case QuickValue: return formatText("#$%X", lowByte(in.opcode));
    // The same three bits are either a register or a count: $E24A shifts by #$1, and $E26A, with
    // bit 5 set, by d1.
    case ShiftCount: return in.opcode & SHIFT_COUNT_IN_REGISTER ? registerName(x) : formatText("#$%X", count);
    case TrapNumber: return formatText("#%u", in.field(0, 4));
    // The address is already past the opcode here, so $60FE at $1000 gives $1002 - 2, a branch to
    // itself.
    case ShortTarget: return formatText("$%X", in.address + static_cast<i8>(in.opcode));
    case Immediate: return immediate(in, in.size);
    case BitNumber: return immediate(in, Size::Byte);
    case StackOffset: return signedHex(static_cast<i16>(in.nextWord()), "#$");
    case StopValue: return formatText("#$%4X", in.nextWord());
    case Target: return target(in);
    case EaAndRegisterList: return eaAndRegisterList(in);
    case FromControlRegister: return fromControlRegister(in.nextWord());
    case ToControlRegister: return toControlRegister(in.nextWord());
    }
    return "";
}

} // namespace korvo::disasm
