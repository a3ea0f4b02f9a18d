// The MFP's four timers. A and B are one design and C and D another, which differ in small things: how the
// period is rounded, what a write to the data register does and what a read of it shows.

#pragma once

#include "chips/mfp/channels.h"

namespace korvo {

/// In the control register of Timer A or B.
inline constexpr u8 TIMER_EVENT_COUNT = 0x08;
inline constexpr u8 TIMER_OUTPUT_RESET = 0x10;

/// Where a timer's parts are.
struct TimerWiring {
    MfpTimer& timer;
    MfpChannel channel;
    MfpRegister dataRegister;
    MfpRegister controlRegister;
    u8 controlShift;
    u8 controlMask;

    u8 control() const { return lowByte(mfp[controlRegister] >> controlShift & controlMask); }
    bool enabled() const { return mfpIs(MfpFlag::Enabled, channel); }

    bool inDelayMode() const {
        return control() != 0 && !(control() & (TIMER_EVENT_COUNT | TIMER_OUTPUT_RESET)) && enabled();
    }
};

inline constexpr TimerWiring TIMER_A = {mfp.timerA, MfpChannel::TimerA, TADR, TACR, 0, 0xFF};
inline constexpr TimerWiring TIMER_B = {mfp.timerB, MfpChannel::TimerB, TBDR, TBCR, 0, 0xFF};
inline constexpr TimerWiring TIMER_C = {mfp.timerC, MfpChannel::TimerC, TCDR, TCDCR, 4, 0x0F};
inline constexpr TimerWiring TIMER_D = {mfp.timerD, MfpChannel::TimerD, TDDR, TCDCR, 0, 0x0F};

inline bool mfpTimerBCountsLines() {
    return (mfp[TBCR] & (TIMER_EVENT_COUNT | TIMER_OUTPUT_RESET)) == TIMER_EVENT_COUNT && TIMER_B.enabled();
}

/// Counts a display line with Timer B. True when the count has run out, and has been reloaded.
inline bool mfpCountLine() {
    if (--mfp.timerB.eventCounter != 0)
        return false;
    mfp.timerB.eventCounter = mfp[TBDR];
    return true;
}

/// Takes a frame off the running timers' times.
void mfpRebaseTimers();

// For the MFP's register handlers.

/// These two start a full period, or stop the timer when its registers don't let it run.
void mfpStartTimerAB(const TimerWiring& wiring, Cycles stamp);
void mfpStartTimerCD(const TimerWiring& wiring, Cycles stamp);
/// Gives a running Timer C or D the period of its data register, without disturbing its prescaler.
void mfpReloadTimerCD(const TimerWiring& wiring, Cycles stamp);

/// What a read of the data register shows.
u8 mfpCountAB(const TimerWiring& wiring, Cycles stamp);
u8 mfpCountCD(const TimerWiring& wiring, Cycles stamp);

/// Brings timers that came from a file within what their registers could have made of them.
void mfpClampTimers();

} // namespace korvo
