#pragma once

#include "platform/platform.h"

namespace korvo {

/// Shows the message in a window of its own and waits. True for OK or Yes; false for No, or when the box is
/// closed or cannot be shown. Unlike SDL's own box it gives way to a signal, and needs no toolkit.
bool showMessageWindow(const Message& message);

} // namespace korvo
