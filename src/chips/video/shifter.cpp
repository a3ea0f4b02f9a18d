/*
 * Brings the state the renderer draws from up to date with logged register writes.
 */
#include "chips/video/shifter.h"

#include "base/settings.h"

namespace korvo {

void Shifter::setLineOffset(u8 offset) {
    // The byte is signed: 0xFF gives -1 word, moving the next line's data back two bytes.
    renderLineOffset = isSte() ? static_cast<i8>(offset) : 0;
}

void Shifter::replay(const VideoEvent& event) {
    if (event.isColour())
        setColour(event);
    else if (event.code == VideoEventCode::ShiftMode)
        renderShiftMode = event.value;
    else if (event.code == VideoEventCode::LineOffset)
        setLineOffset(lowByte(event.data));
}

void Shifter::replay(const VideoLog& log) {
    // In log order, so a register's last write wins.
    for (const VideoEvent& event : log)
        replay(event);
}

} // namespace korvo
