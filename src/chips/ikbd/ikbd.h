// The keyboard processor, an HD6301 that looks after the keys, the mouse, the joysticks and a clock. It is
// modelled by its serial protocol, not by running its program. It sends:
//
//   code, code + $80    a key went down, up           $FD 0 stick    asked-for joysticks
//   $F8-$FB dx dy       the mouse moved; the header   $FF stick      joystick 1 changed
//                       holds its buttons             $FC six bytes  asked-for date and time, in BCD
//   $F7 buttons x y     asked-for mouse position      $F0            the reset is done
//
// The commands are listed in ikbd.cpp. The mouse's scale, threshold, origin, button action and cursor-key
// mode are stored but not applied. There is no joystick 0, status inquiries get no reply, and the clock is
// the host's, in its local time, and cannot be set.

#pragma once

#include "base/snapshot_stream.h"
#include "chips/ikbd/output_queue.h"
#include "host/input.h"

namespace korvo {

enum class MouseMode { Relative, Absolute };
enum class JoystickMode { Events, Interrogation };

/// What the commands set, and the reset command restores.
struct IkbdState {
    MouseMode mouseMode = MouseMode::Relative;
    bool yAtTop = true;
    bool mouseEnabled = true;
    i32 buttonAction = 0;
    i32 maxY = 199;
    i32 maxX = 319;
    i32 keycodeDeltaY = 1;
    i32 keycodeDeltaX = 1;
    i32 thresholdY = 1;
    i32 thresholdX = 1;
    i32 scaleY = 1;
    i32 scaleX = 1;
    i32 absY = 0;
    i32 absX = 0;
    JoystickMode joystickMode = JoystickMode::Events;
    bool joysticksEnabled = true;
    bool paused = false; ///< Only kept for snapshots.
};

struct Ikbd {
    IkbdState state;
    IkbdOutputQueue ikbdOutputQueue;
    u8 ikbdCurrentCommand = 0;
    i32 ikbdParamsPending = 0;
    u8 lastJoystick = 0;
    MouseReport currentMouse;  ///< At the last scan.
    MouseReport previousMouse; ///< At the last interrogation.
};

inline Ikbd ikbd;

/// A command, or a parameter of one.
void ikbdWriteByte(u8 byte);

/// Reads the host's input and queues what changed. Does nothing unless the ST is running.
void ikbdScan();

inline bool ikbdHasByte() {
    return !ikbd.ikbdOutputQueue.empty();
}

/// The oldest queued byte. There must be one.
inline u8 ikbdPopByte() {
    return ikbd.ikbdOutputQueue.pop();
}

/// What the peripherals' reset line does: the mouse reports again.
void ikbdResetMouse();

void ikbdSaveChunk(ByteWriter& out);
ChunkApply ikbdLoadChunk(ByteReader& in);

} // namespace korvo
