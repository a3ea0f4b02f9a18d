/*
 * Decodes an opcode by searching a table of bit patterns, and prints what the first matching form
 * says. disasmNext() fetches the opcode and finds the form; instructionText() builds the mnemonic,
 * and operandText() then adds the operands, reading their extension words on the way. The length
 * of an instruction is therefore known only once its text is complete, which is why disasmAt() and
 * disasmBefore() print too and keep just the address.
 */
#include "debugger/disassembler.h"

#include "debugger/operands.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace korvo {
namespace {

using disasm::Instruction;
using disasm::Operand;
using disasm::Size;
using enum disasm::Operand;

// The two size bits at 7-6 name a size only from 0 to 2; with 3 there, the same upper bits belong
// to another instruction.
constexpr unsigned NO_SIZE = 3;

/// An opcode's bits, highest first. Letters and dots match anything, but the size "ss" is never 11.
struct Pattern {
    // Tells which opcode bits the pattern fixes; `bits` holds their values and is 0 wherever the
    // mask is.
    unsigned mask = 0;
    unsigned bits = 0;
    bool sized = false;

    // Not explicit, so that a table row can give its pattern as a plain string. The text must
    // spell out all 16 bits, since every character except a space shifts the earlier ones up by
    // one.
    constexpr Pattern(const char* text) {
        for (const char c : std::string_view(text)) {
            if (c == ' ')
                continue;
            // "0111 xxx0 .... ...." thus ends as mask $F100 with bits $7000, and a pattern without
            // letters or dots gets the mask $FFFF.
            mask = mask << 1 | (c == '0' || c == '1');
            bits = bits << 1 | (c == '1');
            sized |= c == 's';
        }
    }

    bool matches(const Instruction& in) const {
        // For $40C0 the bits fit "0100 0000 ss.. ....", but the size is 3, so negx is refused and
        // the search goes on to the move from SR in the next row.
        return (in.opcode & mask) == bits && !(sized && in.field(6, 2) == NO_SIZE);
    }
};

// One row of the table. An operand of None is left out together with its comma, while Empty as the
// second one prints nothing but keeps the comma. Operands stand in the order in which their
// extension words follow the opcode, because printing reads them.
struct Form {
    Pattern pattern;
    std::string_view mnemonic; ///< A * stands for the size's letter, and a % for the condition.
    Operand first = None;
    Operand second = None;
    std::size_t mnemonicWidth = 8;
};

/// The first form that matches is the one.
constexpr Form disasmOpcodeTable[] = {
    {"0000 0000 0011 1100", "ori.b", Immediate, Ccr, 9},
    {"0000 0000 0111 1100", "ori.w", Immediate, Sr, 9},
    {"0000 0000 ss11 1100", "ori.*", Immediate, Empty, 9},
    {"0000 0000 ss.. ....", "ori.*", Immediate, Ea},
    {"0000 0010 0011 1100", "andi.b", Immediate, Ccr, 9},
    {"0000 0010 0111 1100", "andi.w", Immediate, Sr, 9},
    {"0000 0010 ss11 1100", "andi.*", Immediate, Empty, 9},
    {"0000 0010 ss.. ....", "andi.*", Immediate, Ea},
    {"0000 0100 ss11 1100", "subi.*", Immediate, Empty, 9},
    {"0000 0100 ss.. ....", "subi.*", Immediate, Ea},
    {"0000 0110 ss11 1100", "addi.*", Immediate, Empty, 9},
    {"0000 0110 ss.. ....", "addi.*", Immediate, Ea},
    {"0000 1010 0011 1100", "eori.b", Immediate, Ccr, 9},
    {"0000 1010 0111 1100", "eori.w", Immediate, Sr, 9},
    {"0000 1010 ss11 1100", "eori.*", Immediate, Empty, 9},
    {"0000 1010 ss.. ....", "eori.*", Immediate, Ea},
    {"0000 1100 ss11 1100", "cmpi.*", Immediate, Empty, 9},
    {"0000 1100 ss.. ....", "cmpi.*", Immediate, Ea},

    {"0000 xxx1 0000 1yyy", "movep", MovepAddress, Dx},
    {"0000 xxx1 0100 1yyy", "movep.l", MovepAddress, Dx},
    {"0000 xxx1 1000 1yyy", "movep", Dx, MovepAddress},
    {"0000 xxx1 1100 1yyy", "movep.l", Dx, MovepAddress},
    {"0000 xxx1 00.. ....", "btst", Dx, EaByte},
    {"0000 xxx1 01.. ....", "bchg", Dx, Ea},
    {"0000 xxx1 10.. ....", "bclr", Dx, Ea},
    {"0000 xxx1 11.. ....", "bset", Dx, Ea},
    {"0000 1000 00.. ....", "btst", BitNumber, EaByte},
    {"0000 1000 01.. ....", "bchg", BitNumber, Ea},
    {"0000 1000 10.. ....", "bclr", BitNumber, Ea},
    {"0000 1000 11.. ....", "bset", BitNumber, Ea},

    {"0001 .... .... ....", "move.b", Ea, MoveDestination},
    {"0010 .... .... ....", "move.l", Ea, MoveDestination},
    {"0011 .... .... ....", "move.w", Ea, MoveDestination},

    {"0100 xxx1 10.. ....", "chk", EaWord, Dx},
    {"0100 xxx1 11.. ....", "lea", Ea, Ax},
    {"0100 0000 ss.. ....", "negx.*", Ea},
    {"0100 0000 11.. ....", "move.w", Sr, Ea},
    {"0100 0010 ss.. ....", "clr.*", Ea},
    {"0100 0010 11.. ....", "move.b", Ccr, Ea},
    {"0100 0100 ss.. ....", "neg.*", Ea},
    {"0100 0100 11.. ....", "move.b", Ea, Ccr},
    {"0100 0110 ss.. ....", "not.*", Ea},
    {"0100 0110 11.. ....", "move.w", Ea, Sr},
    {"0100 1000 00.. ....", "nbcd.b", Ea},
    {"0100 1000 0100 .yyy", "swap", Dy},
    {"0100 1000 01.. ....", "pea", Ea},
    {"0100 1000 1000 0yyy", "ext.w", Dy},
    {"0100 1000 1010 0yyy", "movem.w", ReversedRegisterList, AyPredecrement},
    {"0100 1000 10.. ....", "movem.w", RegisterList, Ea},
    {"0100 1000 1100 0yyy", "ext.l", Dy},
    {"0100 1000 1110 0yyy", "movem.l", ReversedRegisterList, AyPredecrement},
    {"0100 1000 11.. ....", "movem.l", RegisterList, Ea},
    {"0100 1010 ss.. ....", "tst.*", Ea},
    {"0100 1010 1111 1100", "illegal"},
    {"0100 1010 11.. ....", "tas", Ea},
    {"0100 1100 10.. ....", "movem.w", EaAndRegisterList},
    {"0100 1100 11.. ....", "movem.l", EaAndRegisterList},

    {"0100 1110 0100 ....", "trap", TrapNumber},
    {"0100 1110 0101 0yyy", "link", Ay, StackOffset},
    {"0100 1110 0101 1yyy", "unlk", Ay},
    {"0100 1110 0110 0yyy", "move.l", Ay, Usp},
    {"0100 1110 0110 1yyy", "move.l", Usp, Ay},
    {"0100 1110 0111 0000", "reset"},
    {"0100 1110 0111 0001", "nop"},
    {"0100 1110 0111 0010", "stop", StopValue},
    {"0100 1110 0111 0011", "rte"},
    {"0100 1110 0111 0100", "rtd", StackOffset},
    {"0100 1110 0111 0101", "rts"},
    {"0100 1110 0111 0110", "trapv"},
    {"0100 1110 0111 0111", "rtr"},
    {"0100 1110 0111 1010", "movec", FromControlRegister},
    {"0100 1110 0111 1011", "movec", ToControlRegister},
    {"0100 1110 10.. ....", "jsr", Ea},
    {"0100 1110 11.. ....", "jmp", Ea},

    {"0101 ...0 ss.. ....", "addq.*", QuickCount, Ea},
    {"0101 ...1 ss.. ....", "subq.*", QuickCount, Ea},
    {"0101 0001 1100 1yyy", "dbra", Dy, Target},
    {"0101 cccc 1100 1yyy", "db%", Dy, Target},
    {"0101 cccc 11.. ....", "s%", Ea},

    {"0110 0000 0000 0000", "bra", Target},
    {"0110 0000 .... ....", "bra.s", ShortTarget},
    {"0110 0001 0000 0000", "bsr", Target},
    {"0110 0001 .... ....", "bsr", ShortTarget},
    {"0110 cccc 0000 0000", "b%", Target},
    {"0110 cccc .... ....", "b%.s", ShortTarget},

    {"0111 xxx0 .... ....", "moveq", QuickValue, Dx},

    {"1000 xxx0 ss.. ....", "or.*", Ea, Dx},
    {"1000 xxx0 11.. ....", "divu", EaWord, Dx},
    {"1000 xxx1 0000 0yyy", "sbcd", Dy, Dx, 6},
    {"1000 xxx1 0000 1yyy", "sbcd", AyPredecrement, AxPredecrement},
    {"1000 ...1 ss00 ....", "????"},
    {"1000 xxx1 ss.. ....", "or.*", Dx, Ea},
    {"1000 xxx1 11.. ....", "divs", EaWord, Dx},

    {"1001 xxx0 ss.. ....", "sub.*", Ea, Dx},
    {"1001 xxx0 11.. ....", "suba.w", Ea, Ax},
    {"1001 xxx1 ss00 0yyy", "subx.*", Dy, Dx},
    {"1001 xxx1 ss00 1yyy", "subx.*", AyPredecrement, AxPredecrement},
    {"1001 xxx1 ss.. ....", "sub.*", Dx, Ea},
    {"1001 xxx1 11.. ....", "suba.l", Ea, Ax},

    {"1011 xxx0 ss.. ....", "cmp.*", Ea, Dx},
    {"1011 xxx0 11.. ....", "cmpa.w", Ea, Ax},
    {"1011 xxx1 ss00 1yyy", "cmpm.*", AyPostincrement, AxPostincrement},
    {"1011 xxx1 ss.. ....", "eor.*", Dx, Ea},
    {"1011 xxx1 11.. ....", "cmpa.l", Ea, Ax},

    {"1100 xxx0 ss.. ....", "and.*", Ea, Dx},
    {"1100 xxx0 11.. ....", "mulu", EaWord, Dx},
    {"1100 xxx1 0000 0yyy", "abcd", Dy, Dx, 6},
    {"1100 xxx1 0000 1yyy", "abcd", AyPredecrement, AxPredecrement},
    {"1100 xxx1 0100 0yyy", "exg", Dx, Dy},
    {"1100 xxx1 0100 1yyy", "exg", Ax, Ay},
    {"1100 xxx1 1000 1yyy", "exg", Dx, Ay},
    {"1100 xxx1 ss.. ....", "and.*", Dx, Ea},
    {"1100 xxx1 11.. ....", "muls", EaWord, Dx},

    {"1101 xxx0 ss.. ....", "add.*", Ea, Dx},
    {"1101 xxx0 11.. ....", "adda.w", Ea, Ax},
    {"1101 xxx1 ss00 0yyy", "addx.*", Dy, Dx},
    {"1101 xxx1 ss00 1yyy", "addx.*", AyPredecrement, AxPredecrement},
    {"1101 xxx1 ss.. ....", "add.*", Dx, Ea},
    {"1101 xxx1 11.. ....", "adda.l", Ea, Ax},

    {"1110 ...0 ss.0 0yyy", "asr.*", ShiftCount, Dy},
    {"1110 ...1 ss.0 0yyy", "asl.*", ShiftCount, Dy},
    {"1110 ...0 ss.0 1yyy", "lsr.*", ShiftCount, Dy},
    {"1110 ...1 ss.0 1yyy", "lsl.*", ShiftCount, Dy},
    {"1110 ...0 ss.1 0yyy", "roxr.*", ShiftCount, Dy},
    {"1110 ...1 ss.1 0yyy", "roxl.*", ShiftCount, Dy},
    {"1110 ...0 ss.1 1yyy", "ror.*", ShiftCount, Dy},
    {"1110 ...1 ss.1 1yyy", "rol.*", ShiftCount, Dy},
    {"1110 0000 11.. ....", "asr", EaWord},
    {"1110 0001 11.. ....", "asl", EaWord},
    {"1110 0010 11.. ....", "lsr", EaWord},
    {"1110 0011 11.. ....", "lsl", EaWord},
    {"1110 0100 11.. ....", "roxr", EaWord},
    {"1110 0101 11.. ....", "roxl", EaWord},
    {"1110 0110 11.. ....", "ror", EaWord},
    {"1110 0111 11.. ....", "rol", EaWord},

    {".... .... .... ....", "dc.w", Opcode},
};

// Indexed by the size bits. The rows with a * all have "ss" in their pattern, so the index cannot
// be 3.
constexpr std::string_view sizeLetters = "bwl";
// In the order of the 4-bit condition field. Rows higher up in the table take bra, bsr and dbra,
// so "t" and "f" are left to the set instructions, and "t" to db% as well.
constexpr std::array conditionNames = {"t",  "f",  "hi", "ls", "cc", "cs", "ne", "eq",
                                       "vc", "vs", "pl", "mi", "ge", "lt", "gt", "le"};

/// How far back disasmBefore() looks for a start: four of the longest instructions.
constexpr u32 MAX_LOOK_BACK = 40;

std::string mnemonicText(const Form& form, const Instruction& in) {
    std::string text;
    for (const char c : form.mnemonic) {
        // Size and condition sit in the same bits wherever a form uses them: $4A40 has size 1 and
        // turns "tst.*" into "tst.w", and $6704 has condition 7 and turns "b%.s" into "beq.s".
        if (c == '*')
            text += sizeLetters[in.field(6, 2)];
        else if (c == '%')
            text += conditionNames[in.field(8, 4)];
        else
            text += c;
    }
    return text;
}

// The size comes from the finished text rather than from the opcode, because MOVE and the address
// register forms do not keep it in bits 7-6. It decides how many words an immediate operand takes:
// two for Long, otherwise one. Long also stands for mnemonics without a suffix, such as lea.
Size sizeShownBy(std::string_view mnemonic) {
    if (mnemonic.ends_with(".b"))
        return Size::Byte;
    return mnemonic.ends_with(".w") ? Size::Word : Size::Long;
}

std::string instructionText(const Form& form, Instruction& in) {
    std::string text = mnemonicText(form, in);
    // Must precede the operands, which look at the size to know how far to read.
    in.size = sizeShownBy(text);
    if (form.first != None) {
        // Pads the mnemonic to the column of the operands. It would also cut a longer one, so a
        // form's width must not be less than its mnemonic.
        text.resize(form.mnemonicWidth, ' ');
        text += operandText(form.first, in);
    }
    if (form.second != None)
        text += ',' + operandText(form.second, in);
    return text;
}

} // namespace

std::string disasmNext(u32& address) {
    Instruction in{address};
    // Moves in.address past the opcode, which is where extension words and branch distances start
    // from.
    in.opcode = in.nextWord();
    const auto matches = [&in](const Form& form) { return form.pattern.matches(in); };
    // The search cannot fail, since the table's last row matches every word; that row must stay,
    // and stay last. For the words $303C $0010 at $1000 the text is "move.w  #$10,d0", and the
    // address ends at $1004.
    std::string text = instructionText(*std::ranges::find_if(disasmOpcodeTable, matches), in);
    address = in.address;
    return text;
}

u32 disasmAt(u32 address) {
    // Advances the function's own copy of the address; the text is thrown away.
    disasmNext(address);
    return address;
}

// Code cannot be decoded backwards, so this decodes forwards from ever earlier starts, until one of them
// arrives exactly.
u32 disasmBefore(u32 address) {
    // The nearest start that arrives wins. With $303C $0010 at $1000 and a search back from $1004,
    // the start $1002 reads $0010 as a four-byte ori.b and overshoots to $1006; the start $1000
    // then arrives, and is the result.
    for (u32 distance = 2; distance <= MAX_LOOK_BACK; distance += 2) {
        const u32 start = address - distance;
        u32 last = start;
        u32 next = start;
        // Distances from the start are compared instead of addresses, so that this works across
        // the wrap from $FFFFFFFF to 0. Each turn moves on by at least the opcode word, so the
        // loop ends.
        while (next - start < distance) {
            last = next;
            next = disasmAt(last);
        }
        // `last` is the instruction that ends here, which need not be the one at `start`.
        if (next == address)
            return last;
    }
    // Stepping back one word keeps the view scrolling where no start fits.
    return address - 2;
}

} // namespace korvo
