// What a chip shows to the I/O bus: a 256-byte page of registers, and a table that says which function
// answers for each of them.

#pragma once

#include "base/bits.h"

#include <array>

namespace korvo {

/// A page's registers as the 68000 sees them. Bytes that hold no register read as $FF.
struct ShadowPage {
    std::array<u8, 256> bytes;

    constexpr ShadowPage() { bytes.fill(0xFF); }

    /// The page with the bytes first, first + step, ... last as registers that start at 0.
    constexpr ShadowPage with(unsigned first, unsigned last, unsigned step = 1) const {
        ShadowPage page = *this;
        for (unsigned offset = first; offset <= last; offset += step)
            page.bytes[offset] = 0;
        return page;
    }

    constexpr u8& operator[](u8 offset) { return bytes[offset]; }
    constexpr u8 operator[](u8 offset) const { return bytes[offset]; }

    constexpr u16 word(u8 offset) const { return makeWord(bytes[offset & 0xFE], bytes[offset | 1]); }

    constexpr void setWord(u8 offset, u16 value) {
        bytes[offset & 0xFE] = highByte(value);
        bytes[offset | 1] = lowByte(value);
    }
};

/// The two forms of a register handler. `offset` is the place in the page, even for a word access, and
/// `stamp` the cycle of the access. The stamp of an instruction that overruns its frame, or that has just
/// paid for a blit, lies beyond the frame's end.
using IoReadHandler = u16 (*)(u8 offset, Cycles stamp);
using IoWriteHandler = void (*)(u8 offset, u16 data, Cycles stamp);

inline u16 ioReadOpenBus(u8 /*offset*/, Cycles /*stamp*/) {
    return 0xFFFF;
}

inline void ioWriteIgnored(u8 /*offset*/, u16 /*data*/, Cycles /*stamp*/) {}

/// A page's decode map, built at compile time. What it does not name is open bus.
struct IoRegisterTable {
    std::array<IoReadHandler, 256> readByte;
    std::array<IoWriteHandler, 256> writeByte;
    std::array<IoReadHandler, 128> readWord;
    std::array<IoWriteHandler, 128> writeWord;

    constexpr IoRegisterTable() {
        readByte.fill(ioReadOpenBus);
        writeByte.fill(ioWriteIgnored);
        readWord.fill(ioReadOpenBus);
        writeWord.fill(ioWriteIgnored);
    }

    constexpr void mapByte(unsigned offset, IoReadHandler read, IoWriteHandler write) {
        readByte[offset] = read;
        writeByte[offset] = write;
    }

    constexpr void mapWord(unsigned offset, IoReadHandler read, IoWriteHandler write) {
        readWord[offset / 2] = read;
        writeWord[offset / 2] = write;
    }

    /// A byte-wide register that word accesses reach too: an even offset is wired to the upper half of
    /// the data bus and an odd one to the lower half. The other half reads as $FF.
    template <IoReadHandler Read, IoWriteHandler Write> constexpr void mapRegister(unsigned offset) {
        mapByte(offset, Read, Write);
        if (offset & 1)
            mapWord(offset, readLowerHalf<Read>, writeLowerHalf<Write>);
        else
            mapWord(offset, readUpperHalf<Read>, writeUpperHalf<Write>);
    }

private:
    template <IoReadHandler Read> static u16 readLowerHalf(u8 offset, Cycles stamp) {
        return makeWord(0xFF, lowByte(Read(offset | 1, stamp)));
    }

    template <IoReadHandler Read> static u16 readUpperHalf(u8 offset, Cycles stamp) {
        return makeWord(lowByte(Read(offset, stamp)), 0xFF);
    }

    template <IoWriteHandler Write> static void writeLowerHalf(u8 offset, u16 data, Cycles stamp) {
        Write(offset | 1, lowByte(data), stamp);
    }

    template <IoWriteHandler Write> static void writeUpperHalf(u8 offset, u16 data, Cycles stamp) {
        Write(offset, highByte(data), stamp);
    }
};

} // namespace korvo
