// The menu's pictures, all drawn from lines and shapes so that they are sharp at any size.

#pragma once

#include "ui/canvas.h"

namespace korvo {

enum class Icon {
    Tick,
    Dot,
    Up,
    Down,
    Right,
    Folder,
    Archive,
    File,
    Floppy,
    Monitor,
    Chip,
    Speaker,
    Joystick,
    Pulse,
    Power,
    Expand,
    Camera,
};

/// Fills a square box.
void drawIcon(Icon icon, Box box, Colour colour);
/// A note has no sign.
void drawMessageSign(MessageKind kind, Box box);

/// The bar's background, with the logo.
void drawBanner(Box box);
/// 200 x 209 units. Leaves the write-protect window, at the top right, to its check box.
void drawFloppy(Box box, bool inDrive, std::string_view name);
/// 128 x 106 units.
void drawTapeRecorder(Box box, bool recording);

} // namespace korvo
