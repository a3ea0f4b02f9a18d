/*
 * Keeps the lists of address regions through which the CPU fetches, reads and writes. The CPU
 * holds pointers into one static set of lists, so a new RAM size, TOS or screen window rewrites
 * the entries in place and then calls cpuMapsChanged. RAM size and TOS shape only fetches and
 * reads, and the screen window only writes, so each half is refilled without the other. Supervisor
 * and user mode share every list but the one for word reads.
 */
#include "machine/memory_maps.h"

#include "chips/st_memory.h"
#include "chips/video/video.h"
#include "cpu/cpu.h"
#include "machine/control.h"
#include "machine/io_bus.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr u32 PROTECTED_SIZE = 0x10;
constexpr u32 SMALLEST_RAM = 0x8'0000;
constexpr i32 LARGEST_RAM_SETTING = 2;
constexpr u32 USUAL_TOS_ADDRESS = 0xFC'0000;
constexpr u32 USUAL_TOS_SIZE = 0x3'0000;

/// The last entry of each is left as it starts, and ends the list.
struct RegionLists {
    std::array<FetchRegion, 4> fetch;
    std::array<MemoryRegion, 5> readByte;
    std::array<MemoryRegion, 5> readWord;
    // One entry longer than readWord, for the guard below the RAM.
    std::array<MemoryRegion, 6> userReadWord;
    std::array<MemoryRegion, 4> writeByte;
    std::array<MemoryRegion, 4> writeWord;
};

RegionLists lists;
// Kept apart from the lists so that setRamSize can refill them without being told where the TOS
// is.
MemoryRegion tos;

u16 protectedReadBusError(u32 /*address*/, const MemoryRegion& /*region*/, Cycles /*stamp*/) {
    cpuRequestBusError();
    return 0;
}

// The upper bound is inclusive: $30000 bytes at $FC0000 end at $FEFFFF. A size of 0 puts it just
// below the lower one.
MemoryRegion plain(u32 address, u32 size, u8* host) {
    return {address, address + size - 1, {}, host};
}

MemoryRegion ram(u32 from, u32 end) {
    return plain(from, end - from, stMemory.ramBase + from);
}

MemoryRegion device(u32 low, u32 high, MemoryHandler handler) {
    return {.low = low, .high = high, .handler = handler, .exclusive = true};
}

MemoryRegion ioArea(MemoryHandler handler) {
    return device(IO_AREA_ADDRESS, ADDRESS_MASK, handler);
}

FetchRegion code(const MemoryRegion& region) {
    return {region.low, region.high, region.hostBase};
}

/// RAM comes first, since a read stops at the first match.
void fillReadLists() {
    const MemoryRegion fitted = ram(0, stMemory.ramSizeBytes);
    const MemoryRegion cartridge = plain(CARTRIDGE_ADDRESS, CARTRIDGE_SPACE, stMemory.cartridgeBase);
    const MemoryRegion guard = {0, PROTECTED_SIZE - 1, {.read = protectedReadBusError}};
    const MemoryRegion ioWords = ioArea({.read = ioReadWord});
    lists.fetch = {code(fitted), code(tos), code(cartridge)};
    lists.readByte = {fitted, tos, cartridge, ioArea({.read = ioReadByte})};
    lists.readWord = {fitted, tos, cartridge, ioWords};
    lists.userReadWord = {guard, ram(PROTECTED_SIZE, stMemory.ramSizeBytes), tos, cartridge, ioWords};
    cpuMapsChanged();
}

} // namespace

void buildMemoryMaps() {
    mapTos(USUAL_TOS_ADDRESS, USUAL_TOS_SIZE);
    moveScreenWindow(0);
    cpu.supervisor = {lists.fetch.data(), lists.readByte.data(), lists.readWord.data(),
                      lists.writeByte.data(), lists.writeWord.data()};
    // Copied first, and only then given its own word reads.
    cpu.user = cpu.supervisor;
    cpu.user.readWord = lists.userReadWord.data();
    cpu.resetHandler = resetPeripherals;
    cpu.Odometer = 0;
}

void setRamSize(i32 setting) {
    // Settings 0, 1 and 2 give $80000, $100000 and $200000 bytes. Only the low two bits count, and
    // 3 is held to 2.
    stMemory.ramSizeBytes = SMALLEST_RAM << std::min(setting & 3, LARGEST_RAM_SETTING);
    fillReadLists();
}

void mapTos(u32 base, u32 size) {
    // $FF8000 and up always belong to the I/O bus, so an image, however long, never hides the chips.
    const u32 belowIo = base < IO_AREA_ADDRESS ? IO_AREA_ADDRESS - base : 0;
    // At $FC0000 there is room for $38000 bytes, so the usual $30000 fit whole. A base inside the
    // I/O area leaves a size of 0.
    tos = plain(base, std::min(size, belowIo), stMemory.romBase);
    fillReadLists();
}

void moveScreenWindow(u32 address) {
    const u32 last = address + SCREEN_WINDOW_SIZE - 1;
    const MemoryRegion writable = ram(RESET_VECTORS_SIZE, RAM_SPACE);
    lists.writeByte = {device(address, last, {.write = screenWriteByte}), writable,
                       ioArea({.write = ioWriteByte})};
    lists.writeWord = {device(address, last, {.write = screenWriteWord, .writeLong = screenWriteLong}),
                       writable, ioArea({.write = ioWriteWord})};
    cpuMapsChanged();
}

} // namespace korvo
