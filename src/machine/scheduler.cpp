#include "machine/scheduler.h"

#include "base/text.h"
#include "chips/fdc/fdc.h"
#include "chips/ikbd/acia.h"
#include "chips/mfp/timers.h"
#include "chips/video/video.h"
#include "machine/frame_end.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr int VBL_LEVEL = 4;
constexpr int HBL_LEVEL = 2;

/// A line's event comes at its end, so the count is one ahead of the number of the line.
constexpr i32 FIRST_DISPLAYED_COUNT = FIRST_DISPLAY_LINE + 1;
constexpr i32 LAST_DISPLAYED_COUNT = FIRST_BOTTOM_BORDER_LINE;

/// The MFP has a crystal of its own, so it sees the end of a line a little earlier or later.
constexpr std::array<Cycles, 33> lineJitterTable = {0, 0, 0, 0, 4, 0, 4, 0, 0, 4, 0, 4, 0, 4, 0, 0, 4,
                                                    0, 4, 0, 4, 0, 0, 4, 0, 4, 0, 4, 0, 0, 4, 0, 4};
constexpr u32 JITTER_STEPS = lineJitterTable.size();

/// One look at all the sources. Each function that takes it returns whether it has requested an interrupt.
struct Round {
    Cycles now = cpu.Odometer;
    Cycles nextTime = CYCLES_PER_FRAME;
    SchedEvent event = SchedEvent::FrameEnd;
    bool lineEnded = false;

    /// Of equal times, the one offered first stays.
    void offer(Cycles time, SchedEvent source) {
        if (time < nextTime) {
            nextTime = time;
            event = source;
        }
    }

    bool note(bool requested, SchedEvent source) {
        if (requested)
            event = source;
        return requested;
    }
};

bool cpuMasksMfp() {
    return (cpu.SR & SR_INTERRUPT_MASK) == SR_INTERRUPT_MASK;
}

/// The jitter walks backwards through its table from line to line.
void timeLineEvent() {
    const u32 step = scheduler.jitterPhase + (JITTER_STEPS - 1) * scheduler.lineCount;
    scheduler.lineEventDue = scheduler.lineEventTime + lineJitterTable[step % JITTER_STEPS];
}

void serviceLine(Round& round) {
    if (round.now >= scheduler.lineEventDue) {
        round.lineEnded = true;
        scheduler.lineEventTime += CYCLES_PER_LINE;
        if (++scheduler.lineCount == FIRST_DISPLAYED_COUNT)
            video.displayActive = true;
        timeLineEvent();
    }
    round.offer(scheduler.lineEventDue, SchedEvent::TimerB);
}

bool countLine() {
    if (scheduler.lineCount == LAST_DISPLAYED_COUNT && !video.bottomBorderOpen)
        video.displayActive = false;
    return mfpCountLine() && mfpSignal(MfpChannel::TimerB);
}

/// While the CPU masks level 6, Timer A drops what it had pending.
template <MfpChannel Channel> bool requestPending() {
    if (!mfpIsWaiting(Channel))
        return false;
    if (Channel != MfpChannel::TimerA || !cpuMasksMfp())
        return mfpRequest(Channel);
    mfpClear(MfpFlag::Pending, Channel);
    return false;
}

/// While the CPU masks level 6, an underflow of Timer A or B is left pending, and one of C or D is lost.
template <MfpChannel Channel> bool underflow() {
    if (!cpuMasksMfp())
        return mfpSignal(Channel);
    if (Channel == MfpChannel::TimerA || Channel == MfpChannel::TimerB)
        mfpSet(MfpFlag::Pending, Channel);
    return false;
}

template <const TimerWiring& Wiring, SchedEvent Source> bool serviceTimer(Round& round) {
    if (round.note(requestPending<Wiring.channel>(), Source))
        return true;
    if (!Wiring.inDelayMode())
        return false;
    MfpTimer& timer = Wiring.timer;
    if (round.now >= timer.expiry) {
        timer.expiry += timer.period;
        if (round.note(underflow<Wiring.channel>(), Source))
            return true;
    }
    round.offer(timer.expiry, Source);
    return false;
}

bool serviceTimerB(Round& round) {
    return serviceTimer<TIMER_B, SchedEvent::TimerB>(round) ||
           round.note(round.lineEnded && video.displayActive && mfpTimerBCountsLines() && countLine(),
                      SchedEvent::TimerB);
}

bool signalIfEnabled(MfpChannel channel) {
    return mfpIs(MfpFlag::Enabled, channel) && mfpSignal(channel);
}

bool stepFdc(Cycles now) {
    const FdcPhase done = fdcRunDuePhase(now);
    if (done == FdcPhase::MotorOff)
        mfpClear(MfpFlag::Pending, MfpChannel::Fdc);
    return done == FdcPhase::Completion && signalIfEnabled(MfpChannel::Fdc);
}

bool serviceFdc(Round& round) {
    if (round.note(requestPending<MfpChannel::Fdc>(), SchedEvent::Fdc))
        return true;
    if (fdc.phase == FdcPhase::Idle)
        return false;
    if (round.note(round.now >= fdc.completionTime && stepFdc(round.now), SchedEvent::Fdc))
        return true;
    if (fdc.phase != FdcPhase::Idle)
        round.offer(fdc.completionTime, SchedEvent::Fdc);
    return false;
}

bool pollKeyboard() {
    scheduler.aciaPollTime += ACIA_POLL_CYCLES;
    return aciaPoll() && signalIfEnabled(MfpChannel::Acia);
}

bool serviceAcia(Round& round) {
    if (round.note(requestPending<MfpChannel::Acia>() ||
                       (round.now >= scheduler.aciaPollTime && pollKeyboard()),
                   SchedEvent::Acia))
        return true;
    round.offer(scheduler.aciaPollTime, SchedEvent::Acia);
    return false;
}

/// A blank that finds the last one still waiting is dropped and offers no time, so that a program which
/// masks the HBL runs in longer slices.
template <Cycles Period, int Level, SchedEvent Source> bool serviceBlank(Round& round, Cycles& time) {
    if (round.now < time) {
        round.offer(time, Source);
        return false;
    }
    time += Period;
    return round.note(cpuRaiseInterrupt(Level, AUTOVECTOR) == InterruptRequest::Recorded, Source);
}

bool serviceSources(Round& round) {
    serviceLine(round);
    return serviceTimerB(round) || serviceTimer<TIMER_A, SchedEvent::TimerA>(round) || serviceFdc(round) ||
           serviceAcia(round) || serviceTimer<TIMER_C, SchedEvent::TimerC>(round) ||
           serviceTimer<TIMER_D, SchedEvent::TimerD>(round) ||
           serviceBlank<CYCLES_PER_FRAME, VBL_LEVEL, SchedEvent::Vbl>(round, scheduler.vblTime) ||
           serviceBlank<CYCLES_PER_LINE, HBL_LEVEL, SchedEvent::Hbl>(round, scheduler.hblTime);
}

/// What the last instruction overran the frame by stays on the clock.
void rebaseTimes() {
    cpu.Odometer -= CYCLES_PER_FRAME;
    mfpRebaseTimers();
    if (fdc.phase != FdcPhase::Idle)
        fdc.completionTime = std::max(fdc.completionTime - CYCLES_PER_FRAME, EARLIEST_TIME);
    fdc.sensorCoveredUntil = std::max(fdc.sensorCoveredUntil - CYCLES_PER_FRAME, EARLIEST_TIME);
    scheduler.aciaPollTime = rebaseRecurring(scheduler.aciaPollTime, ACIA_POLL_CYCLES);
    scheduler.hblTime = rebaseRecurring(scheduler.hblTime, CYCLES_PER_LINE);
    scheduler.vblTime = VBL_CYCLE;
    scheduler.lineEventTime = LINE_EVENT_CYCLE + lineJitterTable[scheduler.jitterPhase++ % JITTER_STEPS];
    scheduler.lineCount = 0;
    timeLineEvent();
}

Failure whyStopped(u32 outcome) {
    if (outcome == CPU_PC_UNMAPPED)
        return {formatText("The CPU has stopped: there is no memory at $%X to run.", cpu.PC)};
    return {formatText("The CPU has halted near $%X.", cpu.PC)};
}

void chunkFields(auto& stream, SchedulerState& state) {
    snapshotVersion(stream, 1);
    snapshotFields(stream, state.currentEvent, state.aciaPollTime, state.vblTime, state.lineCount,
                   state.reserved, state.hblTime, state.lineEventTime, state.jitterPhase);
}

} // namespace

Cycles serviceEvents() {
    Round round;
    if (round.now >= CYCLES_PER_FRAME) {
        scheduler.currentEvent = SchedEvent::FrameEnd;
        endFrame();
        rebaseTimes();
        return FRAME_COMPLETE;
    }
    const bool requested = serviceSources(round);
    scheduler.currentEvent = round.event;
    return requested ? SERVICE_AGAIN : (round.nextTime - round.now + 3) & ~3;
}

// Taking the scheduler inline spares a frame more than a thousand calls.
[[gnu::flatten]] Status runFrame() {
    for (;;) {
        const Cycles budget = serviceEvents();
        if (budget == FRAME_COMPLETE)
            return {};
        if (budget == SERVICE_AGAIN)
            continue;
        // A CPU in STOP lets its whole budget pass, and time must not run backwards.
        if (const u32 outcome = cpuExecute(std::max(budget, 0)); outcome != CPU_BUDGET_USED)
            return whyStopped(outcome);
    }
}

bool schedulerDisplayActive() {
    return scheduler.lineCount >= FIRST_DISPLAYED_COUNT &&
           (scheduler.lineCount < LAST_DISPLAYED_COUNT || !mfpTimerBCountsLines());
}

void schedulerSaveChunk(ByteWriter& out) {
    chunkFields(out, scheduler);
}

ChunkApply schedulerLoadChunk(ByteReader& in) {
    SchedulerState loaded;
    chunkFields(in, loaded);
    loaded.currentEvent = std::clamp(loaded.currentEvent, SchedEvent::Vbl, SchedEvent::FrameEnd);
    loaded.lineCount = std::clamp(loaded.lineCount, 0, LINES_PER_FRAME);
    for (Cycles* time : {&loaded.vblTime, &loaded.lineEventTime})
        *time = std::clamp(*time, 0, 2 * CYCLES_PER_FRAME);
    for (Cycles* time : {&loaded.aciaPollTime, &loaded.hblTime})
        *time = std::clamp(*time, EARLIEST_TIME, 2 * CYCLES_PER_FRAME);
    return [loaded] {
        scheduler = loaded;
        timeLineEvent();
    };
}

} // namespace korvo
