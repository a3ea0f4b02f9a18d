/*
 * Connects the CPU's view of the DMA chip with the floppy controller. A mode write chooses which
 * register the data port reaches, and the direction and target of transfers; the address is set
 * through three byte registers. The controller hands over disk data through dmaToMemory, which
 * stores it at once but leaves the moved address in dmaAddressPending. All state lives in the
 * shared fdc.
 */
#include "chips/fdc/dma.h"

#include "chips/fdc/fdc.h"
#include "chips/st_memory.h"
#include "cpu/memory_map.h"
#include "disk/tracks.h"

#include <algorithm>

namespace korvo {
namespace {

enum DmaRegister : u8 {
    DATA = 0x04,
    MODE = 0x06,
    ADDRESS_HIGH = 0x09,
    ADDRESS_MID = 0x0B,
    ADDRESS_LOW = 0x0D
};

enum ModeBit : u16 {
    CONTROLLER_REGISTER = 0x006,
    HARD_DISK = 0x008,
    SECTOR_COUNT = 0x010,
    DMA_OFF = 0x040,
    FLOPPY = 0x080,
    TO_DISK = 0x100,
};

/// How many of `count` bytes from the DMA address on lie in RAM.
std::size_t partInRam(std::size_t count) {
    // The inner minimum stops the subtraction from wrapping when the address lies past RAM, which
    // gives 0. With 0x80000 bytes of RAM and the address at 0x7FF00, 256 of 512 bytes fit.
    return std::min<std::size_t>(count,
                                 stMemory.ramSizeBytes - std::min(fdc.dmaAddress, stMemory.ramSizeBytes));
}

u16 fdcReadRegister(u8 /*offset*/, Cycles stamp) {
    switch (fdc.fdcRegisterSelect) {
    case FdcRegister::Command: return fdcStatus(stamp);
    case FdcRegister::Track: return lowWord(fdc.track);
    case FdcRegister::Sector: return lowWord(fdc.sector);
    case FdcRegister::Data: return fdc.data;
    default: return fdc.sectorCount;
    }
}

void fdcWriteRegister(u8 /*offset*/, u16 data, Cycles stamp) {
    // With the hard disk selected, any write here fills the sectors counted with zeros, as far as
    // RAM reaches, whatever the value or the chosen register.
    if (fdc.hdcSelected)
        return copyToRam(fdc.dmaAddress, Bytes(partInRam(fdc.sectorCount * SECTOR_SIZE)));
    switch (fdc.fdcRegisterSelect) {
    case FdcRegister::Command: fdcCommand(lowByte(data), stamp); break;
    case FdcRegister::Track: fdc.track = withByte(fdc.track, 0, lowByte(data)); break;
    case FdcRegister::Sector: fdc.sector = withByte(fdc.sector, 0, lowByte(data)); break;
    case FdcRegister::Data: fdc.data = data; break;
    case FdcRegister::SectorCount: fdc.sectorCount = data; break;
    }
}

u16 dmaReadStatus(u8 /*offset*/, Cycles /*stamp*/) {
    constexpr u16 NO_ERROR = 0xFFFF;
    return NO_ERROR;
}

void dmaWriteMode(u8 /*offset*/, u16 mode, Cycles /*stamp*/) {
    fdc.dmaDisabled = mode & DMA_OFF;
    fdc.dmaWrite = mode & TO_DISK;
    // Only FLOPPY set with HARD_DISK clear selects the floppy: 0x080 does, while 0x088 and 0x000
    // do not.
    fdc.hdcSelected = (mode & (FLOPPY | HARD_DISK)) != FLOPPY;
    // SECTOR_COUNT overrides the two-bit field. Otherwise the field is the enumerator's number,
    // 0x084 giving 2, so FdcRegister must keep its order.
    fdc.fdcRegisterSelect = mode & SECTOR_COUNT ? FdcRegister::SectorCount
                                                : static_cast<FdcRegister>((mode & CONTROLLER_REGISTER) >> 1);
}

int addressByteAt(u8 offset) {
    // Maps 0x09, 0x0B and 0x0D to bytes 2, 1 and 0 of the address.
    return (ADDRESS_LOW - offset) / 2;
}

u16 dmaReadAddress(u8 offset, Cycles /*stamp*/) {
    return byteOf(fdc.dmaAddress, addressByteAt(offset));
}

void dmaWriteAddress(u8 offset, u16 data, Cycles /*stamp*/) {
    fdc.dmaAddress = withByte(fdc.dmaAddress, addressByteAt(offset), lowByte(data));
    // Drops the result of an earlier transfer, which would otherwise replace what the CPU has just
    // set.
    fdc.dmaAddressPending = NO_DMA_ADDRESS;
}

} // namespace

constinit const IoRegisterTable fdcRegisterTable = [] {
    IoRegisterTable table;
    table.mapWord(DATA, fdcReadRegister, fdcWriteRegister);
    table.mapWord(MODE, dmaReadStatus, dmaWriteMode);
    for (const u8 offset : {ADDRESS_HIGH, ADDRESS_MID, ADDRESS_LOW})
        table.mapRegister<dmaReadAddress, dmaWriteAddress>(offset);
    return table;
}();

void dmaToMemory(ByteSpan bytes) {
    const std::size_t count = partInRam(bytes.size());
    // Data never lands on the reset vectors. Bytes meant for them are skipped, not shifted, so the
    // rest keeps its place, and they still count towards the advance.
    const u32 start = std::max(fdc.dmaAddress, RESET_VECTORS_SIZE);
    const std::size_t skipped = start - fdc.dmaAddress;
    if (fdc.dmaWrite || fdc.dmaDisabled || count <= skipped)
        return;
    copyToRam(start, bytes.first(count).subspan(skipped));
    dmaAdvance(count);
}

void dmaAdvance(std::size_t count) {
    // Counts from dmaAddress, not from a pending address, so a second advance before the first
    // takes effect replaces it instead of adding to it.
    fdc.dmaAddressPending = (fdc.dmaAddress + count) & ADDRESS_MASK;
}

} // namespace korvo
