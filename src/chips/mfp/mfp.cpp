/*
 * Routes reads and writes of the MFP's registers to handlers and carries out what a write sets
 * off. The handlers store the byte first, because the timer functions read their setup back from
 * the registers. Several use the changed bits that store() returns, so that a timer whose bits
 * stay the same runs on undisturbed. Reset and the snapshot chunk work on the same global state.
 */
#include "chips/mfp/mfp.h"

#include "chips/mfp/timers.h"

#include <utility>

namespace korvo {
namespace {

constexpr u8 GPIP_COLOUR_MONITOR = 0x80;

/// Returns the bits that changed.
u8 store(u8 offset, u16 data) {
    // An old 0x0F and a new 0x3C give 0x33. The high byte of `data` is dropped.
    return lowByte(std::exchange(mfp[offset], lowByte(data)) ^ data);
}

u16 mfpReadRegister(u8 offset, Cycles /*stamp*/) {
    return mfp[offset];
}

u16 mfpReadGPIP(u8 /*offset*/, Cycles /*stamp*/) {
    return mfp[GPIP] | GPIP_COLOUR_MONITOR;
}

template <const TimerWiring& Wiring, auto Count> u16 mfpReadCount(u8 /*offset*/, Cycles stamp) {
    return Count(Wiring, stamp);
}

void mfpWriteRegister(u8 offset, u16 data, Cycles /*stamp*/) {
    store(offset, data);
}

void mfpWriteClearBits(u8 offset, u16 data, Cycles /*stamp*/) {
    // A 0 clears its bit and a 1 leaves it: 0xDF written to ISRA ends only the service of Timer A,
    // as channel 13 is bit 5. That can free a channel that was held back, so the timeslice ends.
    mfp[offset] &= lowByte(data);
    cpuEndTimeslice();
}

void mfpWriteVR(u8 offset, u16 data, Cycles /*stamp*/) {
    store(offset, data);
    // In this mode mfpRequest() sets no in-service bits, and one left over would go on holding off
    // its channel and those below.
    if (!(data & VR_SOFTWARE_END))
        mfp[ISRA] = mfp[ISRB] = 0;
}

void mfpWriteIERA(u8 offset, u16 data, Cycles stamp) {
    const u8 changed = store(offset, data);
    for (const TimerWiring& wiring : {TIMER_A, TIMER_B}) {
        if (changed & data & mfpChannelBit(wiring.channel))
            mfpStartTimerAB(wiring, stamp);
        else if (changed & mfpChannelBit(wiring.channel))
            mfpClear(MfpFlag::Pending, wiring.channel);
    }
    // mfpCountAB() still works from the expiry when a disabled Timer B has a delay mode in its
    // control register. With a divisor of 1 it shows single CPU cycles.
    if (changed & ~data & mfpChannelBit(MfpChannel::TimerB))
        mfp.timerB.cyclesPerCount = 1;
    cpuEndTimeslice();
}

void mfpWriteIERB(u8 offset, u16 data, Cycles stamp) {
    const u8 changed = store(offset, data);
    for (const TimerWiring& wiring : {TIMER_C, TIMER_D})
        if (changed & mfpChannelBit(wiring.channel))
            mfpStartTimerCD(wiring, stamp);
    cpuEndTimeslice();
}

void mfpWriteTACR(u8 offset, u16 data, Cycles stamp) {
    // Writing the same nonzero control again does not restart the timer. A 0 goes through even
    // when nothing changed.
    if (store(offset, data) != 0 || mfp[TACR] == 0)
        mfpStartTimerAB(TIMER_A, stamp);
}

template <const TimerWiring& Wiring> void mfpWriteAndRestart(u8 offset, u16 data, Cycles stamp) {
    store(offset, data);
    mfpStartTimerAB(Wiring, stamp);
}

void mfpWriteTCDCR(u8 offset, u16 data, Cycles stamp) {
    const u8 changed = store(offset, data);
    // Going from 0x51 to 0x61 changes 0x30: shifted by 4 that is 3 for Timer C, which restarts,
    // and nothing for Timer D.
    for (const TimerWiring& wiring : {TIMER_C, TIMER_D})
        if (changed >> wiring.controlShift & wiring.controlMask)
            mfpStartTimerCD(wiring, stamp);
    cpuEndTimeslice();
}

template <const TimerWiring& Wiring> void mfpWriteAndReload(u8 offset, u16 data, Cycles stamp) {
    store(offset, data);
    mfpReloadTimerCD(Wiring, stamp);
}

void timerFields(auto& stream, MfpTimer& timer) {
    snapshotFields(stream, timer.expiry, timer.cyclesPerCount, timer.period);
}

void chunkFields(auto& stream, MfpState& state) {
    snapshotVersion(stream, 1);
    snapshotFields(stream, state.mfpRegisters.bytes);
    timerFields(stream, state.timerA);
    timerFields(stream, state.timerB);
    snapshotFields(stream, state.timerB.eventCounter);
    timerFields(stream, state.timerC);
    timerFields(stream, state.timerD);
}

} // namespace

constinit const IoRegisterTable mfpRegisterTable = [] {
    IoRegisterTable table;
    for (const u8 offset : {AER, DDR, IMRA, IMRB, SCR, UCR, RSR, TSR, UDR})
        table.mapRegister<mfpReadRegister, mfpWriteRegister>(offset);
    for (const u8 offset : {IPRA, IPRB, ISRA, ISRB})
        table.mapRegister<mfpReadRegister, mfpWriteClearBits>(offset);
    table.mapRegister<mfpReadGPIP, mfpWriteRegister>(GPIP);
    table.mapRegister<mfpReadRegister, mfpWriteIERA>(IERA);
    table.mapRegister<mfpReadRegister, mfpWriteIERB>(IERB);
    table.mapRegister<mfpReadRegister, mfpWriteVR>(VR);
    table.mapRegister<mfpReadRegister, mfpWriteTACR>(TACR);
    table.mapRegister<mfpReadRegister, mfpWriteAndRestart<TIMER_B>>(TBCR);
    table.mapRegister<mfpReadRegister, mfpWriteTCDCR>(TCDCR);
    table.mapRegister<mfpReadCount<TIMER_A, mfpCountAB>, mfpWriteAndRestart<TIMER_A>>(TADR);
    table.mapRegister<mfpReadCount<TIMER_B, mfpCountAB>, mfpWriteRegister>(TBDR);
    table.mapRegister<mfpReadCount<TIMER_C, mfpCountCD>, mfpWriteAndReload<TIMER_C>>(TCDR);
    table.mapRegister<mfpReadCount<TIMER_D, mfpCountCD>, mfpWriteAndReload<TIMER_D>>(TDDR);
    return table;
}();

void mfpReset() {
    for (MfpTimer* timer : {&mfp.timerA, &mfp.timerB, &mfp.timerC, &mfp.timerD})
        timer->expiry = -1;
    for (const u8 offset : {IPRA, IPRB, ISRA, ISRB, IMRA, IMRB, TACR, TBCR, TCDCR})
        mfp[offset] = 0;
    // Enabled but masked: events can become pending, but none interrupts until a program unmasks
    // its channel.
    mfp[IERA] = mfp[IERB] = 0xFF;
    mfp[VR] = VR_SOFTWARE_END;
}

void mfpSaveChunk(ByteWriter& out) {
    chunkFields(out, mfp);
}

ChunkApply mfpLoadChunk(ByteReader& in) {
    MfpState loaded;
    chunkFields(in, loaded);
    return [loaded] {
        // The clamp comes second because it works on the global timers and reads their modes from
        // the restored registers.
        mfp = loaded;
        mfpClampTimers();
    };
}

} // namespace korvo
