// A CPU with a little RAM, a ROM and one device that logs its accesses. No buffer has a byte to spare, so
// the address sanitizer sees any access past a region.

#pragma once

#include "base/bits.h"
#include "cpu/cpu.h"

#include <gmock/gmock.h>

#include <functional>

namespace korvo {

using Words = std::vector<u16>;

struct DeviceAccess {
    char kind; ///< 'r' or 'w'
    u32 address;
    Cycles stamp;

    bool operator==(const DeviceAccess&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const DeviceAccess& access) {
        return out << access.kind << " $" << std::hex << access.address << std::dec << " at " << access.stamp;
    }
};

using DeviceLog = std::vector<DeviceAccess>;

// Both modes reach the RAM, ROM and device through the region lists at the end. The constructor
// leaves a runnable CPU. A test calls start() again for other code, then changes registers, modes
// or maps, and measures with run() or step(). Apart from the code itself, RAM contents survive
// start().
class CpuTest : public testing::Test {
public:
    static constexpr u32 RAM_SIZE = 0x8000, ROM = 0xFC'0000, ROM_SIZE = 0x100;
    static constexpr u32 DEVICE = 0xFF'8000, UNMAPPED = 0xA0'0000;
    static constexpr u32 CODE = 0x1000, DATA = 0x2000, USER_STACK = 0x3000, STACK = 0x4000;
    static constexpr u16 DEVICE_VALUE = 0x1234;
    static constexpr u16 NOP = 0x4E71, RTE = 0x4E73, RESET = 0x4E70;
    static constexpr u16 X = 0x10, N = 0x08, Z = 0x04, V = 0x02, C = 0x01;

    /// Where each vector points: at NOPs.
    static constexpr u32 handlerOf(u32 vector) { return 0x5000 + 16 * vector; }

    CpuTest() {
        cpuBuildOpcodeTable();
        // The last handler begins at $5FF0, inside RAM, so the high word of each vector is zero. A
        // handler has room for 8 NOPs and then runs into the next.
        std::fill(ram.begin() + handlerOf(0) / 2, ram.end(), NOP);
        for (u32 vector = 0; vector < 256; ++vector)
            put(4 * vector, {0, lowWord(handlerOf(vector))});
        start({});
    }

    /// A fresh CPU in supervisor mode with interrupts masked, before `code` and a NOP. A0 points at DATA.
    void start(const Words& code) {
        cpuPowerOn();
        // Byte and word accesses share a list. User mode gets the same maps, so a test that wants
        // others must set them after this call.
        cpu.supervisor = {fetch.data(), reads.data(), reads.data(), writes.data(), writes.data()};
        cpu.current = cpu.user = cpu.supervisor;
        cpu.SR = 0x2700;
        cpu.PC = CODE;
        cpu.A = {DATA, 0, 0, 0, 0, 0, 0, STACK};
        cpu.ASP = USER_STACK;
        put(CODE, code);
        ram[CODE / 2 + code.size()] = NOP;
        log.clear();
        written.clear();
        onAccess = [] {};
    }

    static void enterUserMode() {
        cpu.SR = 0;
        // A7 is the stack in use and ASP the other one, so an exception finds STACK in ASP.
        std::swap(cpu.A[7], cpu.ASP);
        cpu.current = cpu.user;
        cpuMapsChanged();
    }

    /// Returns the cycles that the slice took.
    static Cycles run(Cycles budget) {
        // The last instruction may overshoot the budget, so the odometer tells what was really
        // spent.
        const Cycles before = cpu.Odometer;
        EXPECT_EQ(cpuExecute(budget), CPU_BUDGET_USED);
        return cpu.Odometer - before;
    }

    // The shortest instruction uses up 4 cycles, so this runs one, along with the exceptions
    // around it.
    static Cycles step() { return run(4); }

    void put(u32 address, const Words& words) { std::ranges::copy(words, &ram.at(address / 2)); }
    Words get(u32 address, u32 count) const { return {&ram.at(address / 2), &ram.at(address / 2) + count}; }
    Words stacked(u32 count) const { return get(cpu.A[7], count); }

    static u16 readDevice(u32 address, const MemoryRegion&, Cycles stamp) {
        log.push_back({'r', address, stamp});
        onAccess();
        return DEVICE_VALUE;
    }

    static void writeDevice(u32 address, u16 data, const MemoryRegion&, Cycles stamp) {
        log.push_back({'w', address, stamp});
        written.push_back(data);
        onAccess();
    }

    static u8* bytes(Words& words) { return reinterpret_cast<u8*>(words.data()); }

    static constexpr MemoryHandler DEVICE_HANDLER = {readDevice, writeDevice};
    static inline DeviceLog log;
    static inline Words written;
    // start() puts an empty lambda here, because calling an empty std::function throws.
    static inline std::function<void()> onAccess;

    Words ram = Words(RAM_SIZE / 2);
    Words rom = Words(ROM_SIZE / 2, NOP);
    // This points into ram, which must therefore be declared earlier and never be resized.
    const MemoryRegion ramRegion = {0, RAM_SIZE - 1, {}, bytes(ram)};
    const MemoryRegion deviceRegion = {DEVICE, ADDRESS_MASK, DEVICE_HANDLER};
    // The last slot stays zeroed and ends the list, as in the two lists below.
    std::array<FetchRegion, 3> fetch = {
        {{0, RAM_SIZE - 1, bytes(ram)}, {ROM, ROM + ROM_SIZE - 1, bytes(rom)}}};
    std::array<MemoryRegion, 4> reads = {
        {ramRegion, {ROM, ROM + ROM_SIZE - 1, {}, bytes(rom)}, deviceRegion}};
    // ROM is absent here, so a write to it faults although a read works.
    std::array<MemoryRegion, 4> writes = {{ramRegion, deviceRegion}};
};

} // namespace korvo
