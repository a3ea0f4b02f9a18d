#include "chips/video/shifter.h"

#include "base/settings.h"

namespace korvo {

void Shifter::setLineOffset(u8 offset) {
    renderLineOffset = isSte() ? static_cast<i8>(offset) : 0;
}

void Shifter::replay(const VideoEvent& event) {
    if (event.code <= VideoEventCode::LastColour) {
        const u16 pixel = stColourToHost(swapBytes(lowWord(event.value)));
        hostPalette[static_cast<u16>(event.code) / 2] = makeLong(pixel, pixel);
    } else if (event.code == VideoEventCode::ShiftMode) {
        renderShiftMode = event.value;
    } else if (event.code == VideoEventCode::LineOffset) {
        setLineOffset(lowByte(event.data));
    }
}

void Shifter::replay(std::span<const VideoEvent> events) {
    for (const VideoEvent& event : events)
        replay(event);
}

} // namespace korvo
