#include "chips/video/renderer.h"

#include "base/settings.h"
#include "chips/video/screen_source.h"

#include <algorithm>
#include <utility>

namespace korvo {
namespace {

constexpr i32 FIRST_PICTURE_LINE = 21;
/// With the bottom border open, the picture still ends in a strip of border from this line on.
constexpr i32 LAST_BORDER_STRIP_LINE = 306;

// A dot lasts a cycle, so these are widths and times alike.
constexpr i32 LINE_DOTS = FRAME_WIDTH / 2;
constexpr i32 BLANK_DOTS = (CYCLES_PER_LINE - LINE_DOTS) / 2;
constexpr i32 BORDER_DOTS = 40;

/// The shape of a display line, which the border tricks change while it is being drawn.
struct LineShape {
    i32 borderFill = BORDER_DOTS; ///< What is left of the next border; 0 opens it.
    i32 blocksLeft = 20;
    i32 lineBytesAdded = 0; ///< Fetched, but outside the picture.
    bool lineEnded = false;

    void open(i32 unseenBytes) {
        borderFill = 0;
        blocksLeft += 2;
        lineBytesAdded += unseenBytes;
    }

    void end(i32 bytesShort) {
        lineBytesAdded -= bytesShort;
        lineEnded = true;
    }
};

/// Fills runs of so many dots while they fit, and gives the rest. A fill of known length needs no loop.
template <std::size_t Dots> std::span<u16> fillRuns(std::span<u16> pixels, Dot dot) {
    for (; pixels.size() >= 2 * Dots; pixels = pixels.subspan(2 * Dots))
        for (std::size_t at = 0; at < Dots; ++at)
            std::memcpy(&pixels[2 * at], &dot, sizeof dot);
    return pixels;
}

void fillDots(std::span<u16> pixels, Dot dot) {
    pixels = fillRuns<BORDER_DOTS>(pixels, dot);
    if (!pixels.empty())
        fillRuns<1>(fillRuns<GROUP_DOTS>(pixels, dot), dot);
}

/// One pass over the picture, with the log's events applied as it comes to them.
class Beam {
public:
    Beam() { passBlank(FIRST_PICTURE_LINE * CYCLES_PER_LINE); }

    void drawLine(u16* row, bool displayed) {
        out_ = row;
        room_ = LINE_DOTS;
        line_ = {};
        passBlank(BLANK_DOTS);
        if (displayed)
            drawDisplayLine();
        else
            drawBorderLine();
        untilEvent_ -= BLANK_DOTS;
    }

    /// What an instruction wrote after the picture's end still counts for the next frame.
    void applyRemainingEvents() {
        while (videoEventRead_->delta != END_OF_VIDEO_LOG)
            video.shifter.replay(*videoEventRead_++);
    }

private:
    void applyEvent();
    void applyColour(const VideoEvent& event);
    void applyWritesEarly(Cycles within, u32 bytesSpared, Cycles leastGap);
    void passBlank(Cycles cycles);
    void refreshDelayedPalette();

    void drawBorderLine();
    void drawBorder(i32& dotsLeft);
    void fillBorder(i32 dots);

    void drawDisplayLine();
    void drawOpenBorder(ScreenSource source, i32 firstGroup, i32 groups);
    template <Resolution R> void drawBlocks();
    template <Resolution R> i32 drawQuietBlocks();
    template <Resolution R> void drawBlockWithEvents();
    template <Resolution R> DotGroup nextGroup(const ChunkyBlock<R>& block, i32 group);
    template <std::size_t Groups> void put(const std::array<DotGroup, Groups>& groups);

    /// Moves on by so many dots, or to the end of the row: a pile of tricks can make a line too long.
    std::span<u16> takeDots(i32 dots) {
        dots = std::min(dots, room_);
        room_ -= dots;
        out_ += 2 * dots;
        return {out_ - 2 * dots, out_};
    }

    const VideoEvent* videoEventRead_ = video.videoEventBuffer.begin();
    Cycles untilEvent_ = videoEventRead_->delta;
    ScreenSource renderSource_;
    LineShape line_;
    u16* out_ = nullptr;
    i32 room_ = 0;

    /// In low resolution a new colour reaches the screen one pixel late.
    DotPalette delayedPalette_{};
    bool paletteChanged_ = true;

    BlockPainter<Resolution::Low> lowPainter_;
    BlockPainter<Resolution::Medium> mediumPainter_;
};

inline void Beam::applyEvent() {
    const VideoEvent& event = *videoEventRead_++;
    untilEvent_ += videoEventRead_->delta;
    if (event.isColour())
        return applyColour(event);
    if (event.isScreenWrite())
        return renderSource_.store(event);
    switch (event.code) {
    case VideoEventCode::Counter: renderSource_.jumpTo(event.value); break;
    case VideoEventCode::LeftBorder:
        renderSource_.advance(BLOCK_BYTES);
        line_.open(2);
        break;
    case VideoEventCode::RightBorder:
        if (!line_.lineEnded)
            line_.open(28);
        break;
    case VideoEventCode::LineEndEarly: line_.end(106); break;
    case VideoEventCode::LineShort: line_.end(2); break;
    default: video.shifter.replay(event); break;
    }
}

inline void Beam::applyColour(const VideoEvent& event) {
    video.shifter.setColour(event);
    lowPainter_.colourChanged(event.colour());
    mediumPainter_.colourChanged(event.colour());
    paletteChanged_ = true;
}

/// Most writes to the screen land nowhere near the beam and hold up no other event. Applied ahead of their
/// time they give the same picture, and leave the next `within` dots to be drawn in one piece.
inline void Beam::applyWritesEarly(Cycles within, u32 bytesSpared, Cycles leastGap) {
    const ScreenSource source = renderSource_;
    const VideoEvent* event = videoEventRead_;
    Cycles until = untilEvent_;
    for (; until < within && event->isScreenWrite(); ++event) {
        const Cycles gap = event[1].delta;
        if (source.distanceTo(event->value) < bytesSpared || gap < leastGap || gap == END_OF_VIDEO_LOG)
            break;
        source.store(*event);
        until += gap;
    }
    videoEventRead_ = event;
    untilEvent_ = until;
}

inline void Beam::passBlank(Cycles cycles) {
    untilEvent_ -= cycles;
    while (untilEvent_ < 0) {
        applyEvent();
        applyWritesEarly(0, 0, 0);
    }
}

void Beam::refreshDelayedPalette() {
    if (paletteChanged_)
        delayedPalette_ = video.shifter.hostPalette;
    paletteChanged_ = false;
}

void Beam::drawBorderLine() {
    i32 dotsLeft = LINE_DOTS;
    drawBorder(dotsLeft);
}

/// An event may cut `dotsLeft` short.
inline void Beam::drawBorder(i32& dotsLeft) {
    while (untilEvent_ < dotsLeft && dotsLeft > 0) {
        applyWritesEarly(dotsLeft, 0, 0);
        if (untilEvent_ <= 0) {
            applyEvent();
        } else if (untilEvent_ < dotsLeft) {
            dotsLeft -= untilEvent_;
            fillBorder(untilEvent_);
        }
    }
    if (dotsLeft > 0)
        fillBorder(std::exchange(dotsLeft, 0));
}

inline void Beam::fillBorder(i32 dots) {
    untilEvent_ -= dots;
    fillDots(takeDots(dots), video.shifter.hostPalette[0]);
    refreshDelayedPalette();
}

void Beam::drawDisplayLine() {
    refreshDelayedPalette();
    // An open left border shows one group of the block that was stepped over, and two more blocks. That
    // is a group short of the border's width, which the right side makes up for.
    const i32 leftOpen = line_.borderFill == 0;
    if (leftOpen) {
        ScreenSource steppedOver = renderSource_;
        steppedOver.advance(-BLOCK_BYTES);
        drawOpenBorder(steppedOver, BLOCK_GROUPS - 1, 1);
    } else {
        drawBorder(line_.borderFill);
    }
    line_.borderFill = BORDER_DOTS + leftOpen * GROUP_DOTS;

    if (video.shifter.renderShiftMode & 1)
        drawBlocks<Resolution::Medium>();
    else
        drawBlocks<Resolution::Low>();

    if (line_.borderFill == 0)
        drawOpenBorder(renderSource_, 0, 2 + leftOpen);
    else
        drawBorder(line_.borderFill);
    renderSource_.advance(line_.lineBytesAdded + 2 * video.shifter.renderLineOffset);
}

/// The part of a block at the picture's edge. It is in low resolution always, and events wait for it.
void Beam::drawOpenBorder(ScreenSource source, i32 firstGroup, i32 groups) {
    const auto block = source.block<Resolution::Low>();
    for (i32 group = firstGroup; group < firstGroup + groups; ++group)
        put<1>({nextGroup(block, group)});
    untilEvent_ -= groups * GROUP_DOTS;
}

template <Resolution R> void Beam::drawBlocks() {
    while (line_.blocksLeft > 0) {
        if (untilEvent_ >= 0)
            applyWritesEarly(line_.blocksLeft * BLOCK_DOTS, line_.blocksLeft * BLOCK_BYTES, GROUP_DOTS);
        i32 blocks = drawQuietBlocks<R>();
        if (blocks == 0) {
            drawBlockWithEvents<R>();
            blocks = 1;
        }
        line_.blocksLeft -= blocks;
        renderSource_.advance(blocks * BLOCK_BYTES);
    }
}

/// The fast way, for as many blocks as nothing happens in. Returns how many that were.
template <Resolution R> i32 Beam::drawQuietBlocks() {
    if (untilEvent_ < BLOCK_DOTS || (R == Resolution::Low && paletteChanged_))
        return 0;
    const ByteSpan source = renderSource_.ahead();
    const i32 blocks = std::min({line_.blocksLeft, std::min(untilEvent_, room_) / BLOCK_DOTS,
                                 static_cast<i32>(source.size() / BLOCK_BYTES)});
    u16* const out = takeDots(blocks * BLOCK_DOTS).data();
    if constexpr (R == Resolution::Low)
        lowPainter_.paint(out, source.data(), blocks, video.shifter.hostPalette);
    else
        mediumPainter_.paint(out, source.data(), blocks, video.shifter.hostPalette);
    untilEvent_ -= blocks * BLOCK_DOTS;
    return blocks;
}

/// Each group takes one event at most. Low resolution has read the whole block by then; medium has not.
template <Resolution R> void Beam::drawBlockWithEvents() {
    ChunkyBlock<R> block = renderSource_.block<R>();
    std::array<DotGroup, BLOCK_GROUPS> groups;
#pragma GCC unroll 4
    for (i32 group = 0; group < BLOCK_GROUPS; ++group) {
        untilEvent_ -= GROUP_DOTS;
        if (untilEvent_ < 0) {
            applyEvent();
            if constexpr (R == Resolution::Medium)
                block = renderSource_.block<R>();
        }
        groups[group] = nextGroup(block, group);
    }
    put(groups);
}

template <Resolution R> inline DotGroup Beam::nextGroup(const ChunkyBlock<R>& block, i32 group) {
    DotGroup dots = groupOf(video.shifter.hostPalette, block, group);
    if (R == Resolution::Low && paletteChanged_) {
        dots[0] = groupOf(delayedPalette_, block, group)[0];
        refreshDelayedPalette();
    }
    return dots;
}

template <std::size_t Groups> void Beam::put(const std::array<DotGroup, Groups>& groups) {
    // They nearly always fit, and a copy of known length needs no call.
    if (const std::span<u16> pixels = takeDots(Groups * GROUP_DOTS); pixels.size_bytes() == sizeof groups)
        std::memcpy(pixels.data(), &groups, sizeof groups);
    else
        std::memcpy(pixels.data(), &groups, pixels.size_bytes());
}

constexpr u16 halfBright(u16 pixel) {
    return pixel >> 1 & 0x7BEF;
}

void fillSecondRow(HostFrame frame, i32 line) {
    if (settings.bUseTexture || settings.g_softwareMode == LINES_HALF ||
        settings.g_softwareMode == LINES_INTERLACE)
        return;
    const auto second = frame.secondRows().line(line).begin();
    if (settings.g_softwareMode == LINES_BLEND)
        std::ranges::transform(frame.line(line), second, halfBright);
    else
        std::ranges::copy(frame.line(line), second);
}

} // namespace

void renderFrame(HostFrame frame) {
    const i32 displayTop = video.firstDisplayLine() - FIRST_PICTURE_LINE;
    const i32 displayBottom =
        (video.bottomBorderOpen ? LAST_BORDER_STRIP_LINE : FIRST_BOTTOM_BORDER_LINE) - FIRST_PICTURE_LINE;

    video.videoEventBuffer.add({.delta = END_OF_VIDEO_LOG});
    Beam beam;
    for (i32 line = 0; line < FRAME_LINES; ++line) {
        beam.drawLine(frame.line(line).data(), line >= displayTop && line < displayBottom);
        fillSecondRow(frame, line);
    }
    beam.applyRemainingEvents();
    video.emptyLog();
}

} // namespace korvo
