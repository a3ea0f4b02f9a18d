/*
 * Carries out the data accesses that the latest shortcut does not serve. Each tries the previous
 * shortcut, then, if aligned, walks the current mode's list to a region, where a handler or plain
 * memory takes it. A read stops at the first region that holds the address; a write goes on to the
 * later ones unless the first is exclusive. Plain memory leaves a shortcut behind, and useMaps()
 * and cpuMapsChanged() keep the shortcuts in step with the lists.
 */
#include "cpu/access.h"

#include "cpu/exceptions.h"
#include "cpu/fetch.h"
#include "cpu/flags.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace m68k {
namespace {

/// The shortcuts through the other mode's list of word reads.
ShortcutPair otherModeWordReads;

template <class T> bool isMisaligned(u32 address) {
    return IN_WORDS<T> && address % 2 != 0;
}

/// Whether only the first word of a long lies in the region.
template <class T> bool crossesEnd(const MemoryRegion& region, u32 busAddress) {
    // `high` is the region's last address. With it at $FFFF, a long at $FFFC fits, but one at
    // $FFFE crosses.
    return IS_LONG<T> && busAddress + 2 > region.high;
}

u32 nextWordAddress(u32 busAddress) {
    return (busAddress + 2) & ADDRESS_MASK;
}

/// False if the access ended in a bus error.
[[gnu::always_inline]] inline bool endHandlerAccess(u32 faultAddress) {
    const bool failed = exec.busErrorPending && cpuCheckBusError(faultAddress);
    exec.ioAccessMade = true;
    return !failed;
}

/// Makes a shortcut to the part of `region` around the address that no other entry of the list overlaps.
/// For reads, the entries after the region do not matter. False if another holds the address itself.
template <class T, bool WRITING>
[[gnu::noinline]] bool makeShortcut(const MemoryRegion* list, const MemoryRegion& region, u32 address) {
    const u32 busAddress = address & ADDRESS_MASK;
    u32 low = region.low, high = std::min(region.high, ADDRESS_MASK);
    // A write shortcut must avoid the later regions too, because they would take the value as
    // well. With the region at $0000-$FFFF, another at $8000-$80FF and an access to $9000, `low`
    // rises to $8100.
    for (const MemoryRegion* other = list; WRITING ? other->low != END_OF_LIST : other != &region; ++other) {
        if (other->high < busAddress)
            low = std::max(low, other->high + 1);
        else if (other->low > busAddress)
            high = std::min(high, other->low - 1);
        else if (other != &region)
            return false;
    }
    low += low % 2;
    // The stretch $0000-$FFFF gives $7FFF words, so the last one served is at $FFFC and a long
    // there ends at $FFFF. The test keeps a stretch of one byte or none from wrapping below zero.
    const u32 bytes = high > low ? high - low - 1 : 0;
    ShortcutPair& pair = (WRITING ? writeShortcuts : readShortcuts)[IN_WORDS<T>];
    pair.previous = pair.latest;
    // The top byte goes back into `low`, so a shortcut found at $FF001000 does not serve
    // $00001000, though both are the same bus address.
    pair.latest = {region.hostBase + (low - region.low), low + (address - busAddress), bytes >> IN_WORDS<T>};
    return true;
}

template <class T> const MemoryRegion* readList() {
    return IN_WORDS<T> ? cpu.current.readWord : cpu.current.readByte;
}

template <class T> const MemoryRegion* writeList() {
    return IN_WORDS<T> ? cpu.current.writeWord : cpu.current.writeByte;
}

template <class T>
[[gnu::noinline]] T readFromHandler(u32 faultAddress, u32 busAddress, const MemoryRegion& region) {
    const Cycles stamp = currentCycle();
    u32 value = region.handler.read(busAddress, region, stamp);
    if constexpr (IS_LONG<T>) {
        // The second word's handler call must find the first already counted. A bus error that
        // either asks for is taken once, after both.
        exec.ioAccessMade = true;
        const u16 low = region.handler.read(busAddress + 2, region, wrappingAdd(stamp, BUS_CYCLE));
        value = value << 16 | low;
    }
    return endHandlerAccess(faultAddress) ? static_cast<T>(value) : 0;
}

u32 readSplitLong(u32 faultAddress, u32 busAddress);

template <class T> T readAligned(u32 faultAddress, u32 busAddress) {
    const MemoryRegion* region = findRegion(readList<T>(), busAddress);
    if (!region)
        return static_cast<T>(~0u);
    if (crossesEnd<T>(*region, busAddress))
        return static_cast<T>(readSplitLong(faultAddress, busAddress));
    if (region->handler.read)
        return readFromHandler<T>(faultAddress, busAddress, *region);
    // `faultAddress` may belong to a long whose second word is read here, so it lends only its top
    // byte. The result needs no check: no region before this one holds the address.
    makeShortcut<T, false>(readList<T>(), *region, (faultAddress & ~ADDRESS_MASK) | busAddress);
    return loadHost<T>(region->hostBase, busAddress - region->low);
}

u32 readSplitLong(u32 faultAddress, u32 busAddress) {
    // A separate statement makes sure that the high word is read first. A fault in either half
    // stacks the address of the long.
    const u16 high = readAligned<u16>(faultAddress, busAddress);
    return makeLong(high, readAligned<u16>(faultAddress, nextWordAddress(busAddress)));
}

[[gnu::noinline]] void writeWordsToHandler(u32 value, u32 busAddress, const MemoryRegion& region) {
    const Cycles stamp = currentCycle();
    region.handler.write(busAddress, highWord(value), region, stamp);
    exec.ioAccessMade = true;
    region.handler.write(busAddress + 2, lowWord(value), region, wrappingAdd(stamp, BUS_CYCLE));
}

template <class T>
inline void writeToHandler(u32 faultAddress, T value, u32 busAddress, const MemoryRegion& region) {
    if constexpr (!IS_LONG<T>)
        region.handler.write(busAddress, value, region, currentCycle());
    else if (region.handler.writeLong)
        region.handler.writeLong(busAddress, value, currentCycle());
    else
        writeWordsToHandler(value, busAddress, region);
    endHandlerAccess(faultAddress);
}

template <class T> void writeToRegion(u32 faultAddress, T value, u32 busAddress, const MemoryRegion& region) {
    if (region.handler.write)
        writeToHandler(faultAddress, value, busAddress, region);
    else
        storeHost(region.hostBase, busAddress - region.low, value);
}

bool writeSecondWord(u32 faultAddress, u32 value, u32 busAddress);

/// Writes to `region` and to every later one that holds the address.
template <class T>
[[gnu::noinline]] void writeToAll(u32 faultAddress, T value, u32 busAddress, const MemoryRegion* region) {
    for (; region; region = findRegion(region + 1, busAddress)) {
        if (crossesEnd<T>(*region, busAddress)) {
            writeToRegion(faultAddress, highWord(value), busAddress, *region);
            // The second word starts again at the top of the word list, since its first region may
            // come before this one.
            writeSecondWord(faultAddress, value, busAddress);
            return;
        }
        writeToRegion(faultAddress, value, busAddress, *region);
    }
}

/// False if no region took it.
bool writeSecondWord(u32 faultAddress, u32 value, u32 busAddress) {
    const u32 second = nextWordAddress(busAddress);
    const MemoryRegion* region = findRegion(writeList<u16>(), second);
    writeToAll(faultAddress, lowWord(value), second, region);
    return region != nullptr;
}

/// A long gets away with it if its second word reaches something.
template <class T> [[gnu::cold]] void writeUnmapped(u32 address, T value) {
    // A long at $FFFE whose first word is unmapped still stores its second at $10000 if a region
    // starts there. Only with both words unmapped does it end here in a bus error.
    if (!IS_LONG<T> || !writeSecondWord(address, value, address & ADDRESS_MASK))
        cpuGroup0Exception(BUS_ERROR, address);
}

template <class T>
[[gnu::noinline]] void writeAndMakeShortcut(u32 address, T value, const MemoryRegion& region) {
    const u32 busAddress = address & ADDRESS_MASK;
    // makeShortcut() comes last because it changes the shortcuts. Once it succeeds, no other
    // region holds the address, and one store is the whole write.
    if (region.handler.write || crossesEnd<T>(region, busAddress) ||
        !makeShortcut<T, true>(writeList<T>(), region, address))
        return writeToAll(address, value, busAddress, &region);
    storeHost(region.hostBase, busAddress - region.low, value);
}

} // namespace

template <class T> T readSlowly(u32 address) {
    if (const Shortcut& shortcut = readShortcuts[IN_WORDS<T>].previous; shortcut.serves<T>(address))
        return shortcut.read<T>(address);
    // The shortcuts can be tried before this check: an odd offset such as 3 rotates to $80000001,
    // beyond every count.
    if (isMisaligned<T>(address)) {
        cpuGroup0Exception(ADDRESS_ERROR, address);
        return 0;
    }
    return readAligned<T>(address, address & ADDRESS_MASK);
}

template <class T> void writeSlowly(u32 address, T value) {
    if (const Shortcut& shortcut = writeShortcuts[IN_WORDS<T>].previous; shortcut.serves<T>(address))
        return shortcut.write(address, value);
    if (isMisaligned<T>(address))
        return cpuGroup0Exception(ADDRESS_ERROR, address);
    const u32 busAddress = address & ADDRESS_MASK;
    const MemoryRegion* region = findRegion(writeList<T>(), busAddress);
    if (!region)
        return writeUnmapped(address, value);
    if (!region->exclusive || crossesEnd<T>(*region, busAddress))
        return writeAndMakeShortcut(address, value, *region);
    // An exclusive region must have a write handler: this path neither looks for one nor falls
    // back on plain memory.
    writeToHandler(address, value, busAddress, *region);
}

template u8 readSlowly(u32);
template u16 readSlowly(u32);
template u32 readSlowly(u32);
template void writeSlowly(u32, u8);
template void writeSlowly(u32, u16);
template void writeSlowly(u32, u32);

/// The two modes share most of their lists, and what was found in those stays true.
void useMaps(const MemoryMaps& maps) {
    const MemoryMaps old = std::exchange(cpu.current, maps);
    // Longs use the word lists too. If only `readWord` differs, the word read shortcuts of the two
    // modes trade places and the rest stay valid. A difference in the other lists empties them
    // all.
    if (maps.fetch != old.fetch || maps.readByte != old.readByte || maps.writeByte != old.writeByte ||
        maps.writeWord != old.writeWord)
        cpuMapsChanged();
    else if (maps.readWord != old.readWord)
        std::swap(readShortcuts[IN_WORDS<u16>], otherModeWordReads);
}

bool cpuCheckBusError(u32 faultAddress) {
    if (!exec.busErrorPending)
        return false;
    // Cleared first, because stacking the frame makes accesses of its own. A handler among them
    // would leave the old request to be taken again, as a double fault.
    exec.busErrorPending = false;
    cpuGroup0Exception(BUS_ERROR, faultAddress);
    return true;
}

u16 codeWordAt(u32 address) {
    address &= ADDRESS_MASK;
    const FetchRegion* region = findRegion(cpu.current.fetch, address);
    if (!region || address - region->low >= fetchLimitOf(*region))
        return 0xFFFF;
    return loadHost<u16>(region->hostBase, address - region->low);
}

} // namespace m68k

using namespace m68k;

constexpr u32 NOT_MAPPED = 0xFFFF'FFFF;

u32 cpuDebugReadWord(u32 address) {
    address &= ADDRESS_MASK;
    const MemoryRegion* region = findRegion(cpu.supervisor.readWord, address);
    if (!region)
        return NOT_MAPPED;
    if (region->handler.read)
        return region->handler.read(address, *region, cpu.Odometer);
    // An odd address gives the word that it lies in, while a handler gets the address unchanged.
    return loadHost<u16>(region->hostBase, (address - region->low) & ~1u);
}

// Only the first region that holds the address takes the byte, unlike in cpuWrite().
u32 cpuDebugWriteByte(u32 address, u8 byte) {
    address &= ADDRESS_MASK;
    const MemoryRegion* region = findRegion(cpu.supervisor.writeByte, address);
    if (!region)
        return NOT_MAPPED;
    if (region->handler.write)
        region->handler.write(address, byte, *region, cpu.Odometer);
    else
        storeHost(region->hostBase, address - region->low, byte);
    return 0;
}

void cpuMapsChanged() {
    readShortcuts = writeShortcuts = {};
    // The pair that useMaps() set aside must go too, or a later change of mode would bring back
    // stale addresses.
    otherModeWordReads = {};
    exec.fetchLimit = 0;
}

void cpuAddWaitStates(Cycles cycles) {
    if (exec.running)
        charge(cycles);
}

void cpuRequestBusError() {
    // Between slices this stores false, so that no request waits for the first handler access of
    // the next slice.
    exec.busErrorPending = exec.running;
}

bool cpuIoAccessMade() {
    return exec.running && exec.ioAccessMade;
}

} // namespace korvo
