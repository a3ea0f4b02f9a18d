// The machine's clock. Between two slices of the CPU it carries out what has fallen due, requests at most
// one interrupt and says how long the CPU may run before the next event.
//
// The sources, in the order in which they are looked at:
//
//   line event           cycle 432 of each line, with jitter; no interrupt of its own
//   Timer B, Timer A     level 6, as all the MFP's channels; Timer B may count line events
//   floppy controller    level 6
//   keyboard             level 6, polled every 10,016 cycles
//   Timer C, Timer D     level 6
//   VBL                  level 4, cycle 80 of the frame
//   HBL                  level 2, cycle 16 of each line
//
// A source moves on by one period in a call, so what is overdue is worked off with single instructions in
// between. All times count from the start of the frame, and its end takes one frame off each of them.

#pragma once

#include "base/result.h"
#include "base/snapshot_stream.h"

namespace korvo {

enum class SchedEvent : i32 { Vbl, Hbl, TimerA, TimerB, TimerC, TimerD, Acia, Fdc, FrameEnd };

inline constexpr Cycles ACIA_POLL_CYCLES = 10'016;
inline constexpr Cycles VBL_CYCLE = 80;
inline constexpr Cycles HBL_CYCLE = 16;
inline constexpr Cycles LINE_EVENT_CYCLE = 432;

struct SchedulerState {
    /// The source whose interrupt was just requested, or else the one that is due next.
    SchedEvent currentEvent = SchedEvent::Vbl;
    Cycles aciaPollTime = ACIA_POLL_CYCLES;
    Cycles vblTime = VBL_CYCLE;
    i32 lineCount = 0; ///< Line events so far in this frame.
    i32 reserved = 0;  ///< Only kept in snapshots.
    Cycles hblTime = HBL_CYCLE;
    Cycles lineEventTime = LINE_EVENT_CYCLE; ///< Before the line's own jitter.
    u32 jitterPhase = 330;
    Cycles lineEventDue = LINE_EVENT_CYCLE; ///< With the jitter. It follows from the rest, and is not saved.
};

inline SchedulerState scheduler;

/// An interrupt was requested or an event is due: call again before running the CPU.
inline constexpr Cycles SERVICE_AGAIN = 0;
/// The frame has been drawn and heard, and the next one has begun.
inline constexpr Cycles FRAME_COMPLETE = -1;

/// Gives one of the two values above, or the budget of the CPU's next slice: a multiple of 4, negative when
/// an event is overdue.
Cycles serviceEvents();

/// Runs the machine to the end of the frame. Fails when the CPU stops, which only a reset mends.
Status runFrame();

/// The vertical display enable as the line events so far would have left it, border tricks apart.
bool schedulerDisplayActive();

void schedulerSaveChunk(ByteWriter& out);
ChunkApply schedulerLoadChunk(ByteReader& in);

} // namespace korvo
