#include "host/osd.h"

#include "host/osd_font.h"
#include "platform/platform.h"

#include <algorithm>

namespace korvo {
namespace {

constexpr std::size_t MAX_TEXT = 138;
constexpr i64 BLINK_OFF_BIT = 0x80;
constexpr u16 WHITE = 0xFFFF;

/// In host pixels; a pixel of the font is two of them.
constexpr i32 GLYPH_WIDTH = 16;
constexpr i32 LEFT_MARGIN = 16;

i64 milliseconds() {
    return std::chrono::floor<std::chrono::milliseconds>(platform.clock->now()).count();
}

bool inUse(int slot) {
    return slot >= 0 && slot < std::ssize(osdSlots) && osdSlots[slot].used;
}

void drawGlyph(const HostFrame& frame, i32 left, i32 top, const Glyph& glyph) {
    for (i32 row = 0; row < std::ssize(glyph); ++row)
        for (i32 x = 0; x < GLYPH_WIDTH; ++x)
            if (glyph[row] & 0x80 >> x / 2)
                frame.line(top + row)[left + x] = WHITE;
}

void osdDrawSlot(int slot, const HostFrame& frame) {
    const std::string_view text = osdSlots[slot].text;
    i32 left = LEFT_MARGIN;
    for (const char character : text.substr(0, (FRAME_WIDTH - LEFT_MARGIN) / GLYPH_WIDTH)) {
        drawGlyph(frame, left, slot * GLYPH_HEIGHT, osdGlyph(character));
        left += GLYPH_WIDTH;
    }
}

} // namespace

int osdAdd(std::string_view text, i32 ms, bool blink) {
    const auto free = std::ranges::find(osdSlots, false, &OsdMessage::used);
    const int slot = free == osdSlots.end() ? 0 : static_cast<int>(free - osdSlots.begin());
    osdSlots[slot] = {true, {}, ms < 0 ? std::nullopt : std::optional(milliseconds() + ms), blink};
    osdSetText(slot, text);
    return slot;
}

void osdSetText(int slot, std::string_view text) {
    if (inUse(slot))
        osdSlots[slot].text = text.substr(0, MAX_TEXT);
}

void osdRemove(int slot) {
    if (inUse(slot))
        osdSlots[slot] = {};
}

void osdDraw(const HostFrame& frame) {
    const i64 now = milliseconds();
    for (int slot = 0; slot < std::ssize(osdSlots); ++slot) {
        const OsdMessage& message = osdSlots[slot];
        if (!message.blink || !(now & BLINK_OFF_BIT))
            osdDrawSlot(slot, frame);
        if (message.expiryMs && now >= *message.expiryMs)
            osdRemove(slot);
    }
}

} // namespace korvo
