/*
 * Turns the timer registers into times in CPU cycles, and times back into counts. Starting a timer
 * stores its next expiry, its period and the length of one count; a read divides what is left
 * until the expiry by that length. Nothing has to run in between. The start functions expect the
 * registers to be written already.
 */
#include "chips/mfp/timers.h"

#include "chips/timing.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr i64 CPU_CLOCK_HZ = 8'021'247;
constexpr i64 MFP_CLOCK_HZ = 2'457'600;

constexpr u8 TIMER_PRESCALER = 0x07;
constexpr std::array<i32, 8> mfpPrescalers = {1, 4, 10, 16, 50, 64, 100, 200};

/// What 0 in a data register stands for.
constexpr i32 FULL_COUNT = 256;

constexpr std::array<TimerWiring, 4> allTimers = {TIMER_A, TIMER_B, TIMER_C, TIMER_D};

constexpr Cycles toCpuCycles(i32 mfpCycles) {
    // One MFP cycle is about 3.26 CPU cycles, rounded down here. With prescaler 4 and 256 counts,
    // A and B convert 1024 at once and get 3342; C and D convert 4 to 13 and get 3328. The product
    // needs 64 bits.
    return static_cast<Cycles>(mfpCycles * CPU_CLOCK_HZ / MFP_CLOCK_HZ);
}

i32 prescaler(const TimerWiring& wiring) {
    return mfpPrescalers[wiring.control() & TIMER_PRESCALER];
}

i32 counts(const TimerWiring& wiring) {
    const u8 data = mfp[wiring.dataRegister];
    return data == 0 ? FULL_COUNT : data;
}

void run(const TimerWiring& wiring, Cycles period, Cycles start) {
    wiring.timer.cyclesPerCount = toCpuCycles(prescaler(wiring));
    wiring.timer.period = period;
    wiring.timer.expiry = start + period;
}

void stop(MfpTimer& timer) {
    // Back to the defaults, whose cyclesPerCount of 1 keeps the division in countsLeft() valid.
    // Only the line count survives.
    timer = {.eventCounter = timer.eventCounter};
}

bool canRunCD(const TimerWiring& wiring) {
    return wiring.enabled() && wiring.control() & TIMER_PRESCALER;
}

/// Each count is rounded down to whole CPU cycles, so C and D run a little faster than A and B.
void runCD(const TimerWiring& wiring, Cycles start) {
    run(wiring, toCpuCycles(prescaler(wiring)) * counts(wiring), start);
}

u8 countsLeft(const TimerWiring& wiring, Cycles stamp) {
    const MfpTimer& timer = wiring.timer;
    // With an expiry of 1000, a period of 300 and a stamp of 1350, -350 becomes -50 + 300: 250
    // cycles are left of the second period after the expiry.
    Cycles left = timer.expiry - stamp;
    // The scheduler has not seen the underflow yet, but the counter has been reloaded.
    if (left < 0 && wiring.inDelayMode())
        left = left % timer.period + timer.period;
    return lowByte(static_cast<u32>(left) / timer.cyclesPerCount);
}

} // namespace

void mfpStartTimerAB(const TimerWiring& wiring, Cycles stamp) {
    if (wiring.inDelayMode()) {
        run(wiring, toCpuCycles(counts(wiring) * prescaler(wiring)), stamp);
    } else if (wiring.channel == MfpChannel::TimerB && mfpTimerBCountsLines() &&
               !(mfp[TBCR] & TIMER_PRESCALER)) {
        // mfpCountLine() decrements before it tests, so a data register of 0 makes 256 lines.
        wiring.timer.eventCounter = mfp[TBDR];
        wiring.timer.expiry = 0;
    } else {
        stop(wiring.timer);
    }
    cpuEndTimeslice();
}

void mfpStartTimerCD(const TimerWiring& wiring, Cycles stamp) {
    if (canRunCD(wiring))
        runCD(wiring, stamp);
    else
        stop(wiring.timer);
}

void mfpReloadTimerCD(const TimerWiring& wiring, Cycles stamp) {
    // A stopped timer needs nothing now, as its next start reads the data register.
    if (!canRunCD(wiring))
        return;
    const u32 phase = static_cast<u32>(wiring.timer.expiry - stamp) % wiring.timer.cyclesPerCount;
    runCD(wiring, stamp - static_cast<Cycles>(phase));
}

u8 mfpCountAB(const TimerWiring& wiring, Cycles stamp) {
    if (wiring.control() & TIMER_EVENT_COUNT && wiring.channel == MfpChannel::TimerB)
        return wiring.timer.eventCounter;
    if (wiring.control() & TIMER_EVENT_COUNT || wiring.control() == 0)
        return mfp[wiring.dataRegister];
    // The division gives 0 during the last count, which Timers A and B show as 1.
    return std::max<u8>(countsLeft(wiring, stamp), 1);
}

u8 mfpCountCD(const TimerWiring& wiring, Cycles stamp) {
    return wiring.enabled() && wiring.control() != 0 ? countsLeft(wiring, stamp) : mfp[wiring.dataRegister];
}

void mfpRebaseTimers() {
    for (const TimerWiring& wiring : allTimers)
        if (wiring.inDelayMode())
            wiring.timer.expiry = rebaseRecurring(wiring.timer.expiry, wiring.timer.period);
}

void mfpClampTimers() {
    // Both lower limits guard divisors in countsLeft(): at least 1 for a count and, in delay mode,
    // 3 for a period. A stopped timer may keep a period of 0.
    constexpr Cycles SHORTEST_PERIOD = toCpuCycles(mfpPrescalers.front());
    constexpr Cycles LONGEST_COUNT = toCpuCycles(mfpPrescalers.back());
    constexpr Cycles LONGEST_PERIOD = toCpuCycles(FULL_COUNT * mfpPrescalers.back());
    for (const TimerWiring& wiring : allTimers) {
        MfpTimer& timer = wiring.timer;
        timer.expiry = std::clamp(timer.expiry, EARLIEST_TIME, LATEST_TIME);
        timer.cyclesPerCount = std::clamp(timer.cyclesPerCount, 1, LONGEST_COUNT);
        timer.period = std::clamp(timer.period, wiring.inDelayMode() ? SHORTEST_PERIOD : 0, LONGEST_PERIOD);
    }
}

} // namespace korvo
