#include "machine/io_bus.h"

#include "base/settings.h"
#include "chips/blitter/blitter.h"
#include "chips/fdc/fdc.h"
#include "chips/ikbd/acia.h"
#include "chips/mfp/mfp.h"
#include "chips/sound/dac.h"
#include "chips/sound/ym_registers.h"
#include "chips/video/video.h"
#include "cpu/cpu.h"

namespace korvo {
namespace {

constexpr Cycles WAIT_STATE = 4;

enum class Access { ReadByte, ReadWord, WriteByte, WriteWord };

/// What the bus does before a page's chip sees an access.
enum class PageRule : u8 { Plain, Empty, SteOnly, MfpWaits, YmWaits };

constexpr IoRegisterTable openBus;

struct IoPage {
    const IoRegisterTable* registers = &openBus;
    PageRule rule = PageRule::Empty;
};

using IoPageTable = std::array<IoPage, 128>;

constexpr std::size_t pageNumber(u32 address) {
    return address >> 8 & 0x7F;
}

constexpr IoPageTable pages = [] {
    IoPageTable table;
    table[pageNumber(0xFF'8000)] = {&memConfigRegisterTable, PageRule::Plain};
    table[pageNumber(0xFF'8200)] = {&videoRegisterTable, PageRule::Plain};
    table[pageNumber(0xFF'8600)] = {&fdcRegisterTable, PageRule::Plain};
    table[pageNumber(0xFF'8800)] = {&ymRegisterTable, PageRule::YmWaits};
    table[pageNumber(0xFF'8900)] = {&dacRegisterTable, PageRule::SteOnly};
    table[pageNumber(0xFF'8A00)] = {&blitterRegisterTable, PageRule::SteOnly};
    table[pageNumber(0xFF'FA00)] = {&mfpRegisterTable, PageRule::MfpWaits};
    table[pageNumber(0xFF'FC00)] = {&aciaRegisterTable, PageRule::Plain};
    return table;
}();

// The YM2149 holds the bus a little longer than the CPU would. An instruction pays one wait state for that
// with its first access, and another whenever the delays of its further accesses have added up to one.

void waitForYmEvery(i32 accesses) {
    if (!cpuIoAccessMade()) {
        cpuAddWaitStates(WAIT_STATE);
        ioBus.ymWaitCounter = 0;
    }
    ioBus.ymWaitCounter = wrappingAdd(ioBus.ymWaitCounter, 1);
    if (ioBus.ymWaitCounter == accesses) {
        cpuAddWaitStates(WAIT_STATE);
        ioBus.ymWaitCounter = 0;
    }
}

/// Word writes count down, in bytes.
void waitForYmWordWrite() {
    if (!cpuIoAccessMade() || ioBus.ymWaitCounter == 0) {
        cpuAddWaitStates(WAIT_STATE);
        ioBus.ymWaitCounter = 8;
    }
    ioBus.ymWaitCounter = wrappingSub(ioBus.ymWaitCounter, 2);
}

template <Access Kind> void waitForYm() {
    if constexpr (Kind == Access::WriteWord)
        waitForYmWordWrite();
    else
        waitForYmEvery(Kind == Access::ReadWord ? 5 : 9);
}

const IoRegisterTable& ioBusError() {
    cpuRequestBusError();
    return openBus;
}

/// Applies the rule of the address's page, and gives the table that answers.
template <Access Kind> const IoRegisterTable& reachPage(u32 address) {
    constexpr bool WRITE = Kind == Access::WriteByte || Kind == Access::WriteWord;
    const IoPage& page = pages[pageNumber(address)];
    switch (page.rule) {
    case PageRule::Plain: break;
    case PageRule::Empty: return WRITE ? ioBusError() : openBus;
    case PageRule::SteOnly: return isSte() ? *page.registers : ioBusError();
    case PageRule::MfpWaits: cpuAddWaitStates(WAIT_STATE); break;
    case PageRule::YmWaits: waitForYm<Kind>(); break;
    }
    return *page.registers;
}

template <Access Kind> auto callRegister(const IoRegisterTable& table, u32 address, auto... arguments) {
    const u8 offset = lowByte(address);
    if constexpr (Kind == Access::ReadByte)
        return table.readByte[offset](offset, arguments...);
    else if constexpr (Kind == Access::ReadWord)
        return table.readWord[offset / 2](offset & 0xFE, arguments...);
    else if constexpr (Kind == Access::WriteByte)
        return table.writeByte[offset](offset, arguments...);
    else
        return table.writeWord[offset / 2](offset & 0xFE, arguments...);
}

template <Access Kind> [[gnu::noinline]] auto accessByRule(u32 address, auto... arguments) {
    return callRegister<Kind>(reachPage<Kind>(address), address, arguments...);
}

/// The busiest page, the shifter's, has no rule, and should not pay for those of the others.
template <Access Kind> auto access(u32 address, auto... arguments) {
    const IoPage& page = pages[pageNumber(address)];
    return page.rule == PageRule::Plain ? callRegister<Kind>(*page.registers, address, arguments...)
                                        : accessByRule<Kind>(address, arguments...);
}

} // namespace

u16 ioReadByte(u32 address, const MemoryRegion& /*region*/, Cycles stamp) {
    return access<Access::ReadByte>(address, stamp);
}

u16 ioReadWord(u32 address, const MemoryRegion& /*region*/, Cycles stamp) {
    return access<Access::ReadWord>(address, stamp);
}

void ioWriteByte(u32 address, u16 data, const MemoryRegion& /*region*/, Cycles stamp) {
    access<Access::WriteByte>(address, data, stamp);
}

void ioWriteWord(u32 address, u16 data, const MemoryRegion& /*region*/, Cycles stamp) {
    access<Access::WriteWord>(address, data, stamp);
}

} // namespace korvo
