#pragma once

#include "chips/io_page.h"

namespace korvo {

/// A chip's page as the bus would use it, for tests that need no CPU.
struct Registers {
    const IoRegisterTable& table;

    u8 readByte(u8 offset, Cycles stamp = 0) const { return lowByte(table.readByte[offset](offset, stamp)); }
    u16 readWord(u8 offset, Cycles stamp = 0) const { return table.readWord[offset / 2](offset, stamp); }
    void writeByte(u8 offset, u8 data, Cycles stamp = 0) const {
        table.writeByte[offset](offset, data, stamp);
    }
    void writeWord(u8 offset, u16 data, Cycles stamp = 0) const {
        table.writeWord[offset / 2](offset, data, stamp);
    }
};

} // namespace korvo
