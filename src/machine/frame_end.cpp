#include "machine/frame_end.h"

#include "base/settings.h"
#include "chips/sound/mixer.h"
#include "chips/sound/scope.h"
#include "chips/video/renderer.h"
#include "chips/video/video.h"
#include "cpu/cpu.h"
#include "host/display.h"
#include "host/input.h"
#include "host/osd.h"
#include "host/sound_output.h"
#include "machine/memory_maps.h"
#include "machine/profile.h"
#include "machine/scheduler.h"

#include <utility>

namespace korvo {
namespace {

void draw(HostFrame frame) {
    const bool interlaced = settings.g_softwareMode == LINES_INTERLACE && !settings.bUseTexture;
    if (interlaced && std::exchange(interlaceField, !interlaceField))
        frame = frame.secondRows();
    renderFrame(frame);
    if (settings.bSoundDebug)
        drawSoundScope(frame);
    if (settings.bProfile)
        osdDraw(frame);
}

void showPicture() {
    profileStart(profile.profileGraphics);
    if (const std::optional<HostFrame> frame = d3dLockFrame()) {
        draw(*frame);
        d3dEndFrame();
    } else {
        videoSkipFrame();
    }
    profileStop(profile.profileGraphics);
    d3dPresent();
}

/// The frame is mixed once. A recording takes it at the normal count, and the card stretched over its own.
std::span<const i16> mixForListeners(i32 count, i32 normalCount) {
    if (!soundTap)
        return mixSound(count);
    const std::span<const i16> samples = mixSound(normalCount);
    soundTap(samples);
    return count == normalCount ? samples : stretchSound(count);
}

/// When the display sets the pace, the frame is stretched over whatever the sound card has played meanwhile.
/// A card that has played nothing, or more than a frame can fill, gets nothing; the chips still play the
/// frame, and a recording still gets it.
void playSound() {
    const i32 normalCount = SAMPLE_RATE / (frameIs50Hz() ? 50 : 60);
    const bool displayPaces = d3dPacesFrames();
    const i32 count = displayPaces ? dsoundPlayProgress() : normalCount;
    const bool cardTakes = count >= 1 && count <= MAX_MIX_SAMPLES;
    profileStart(profile.profileSound);
    const std::span<const i16> samples = mixForListeners(cardTakes ? count : normalCount, normalCount);
    profileStop(profile.profileSound);
    if (cardTakes)
        dsoundWrite(samples, !displayPaces);
}

} // namespace

void endFrame() {
    showPicture();
    soundEndFrame();
    profileStop(profile.profileTotal);
    playSound();
    profileStart(profile.profileTotal);

    dinputPollJoystick();
    if (settings.bProfile)
        osdSetText(OSD_PROFILE_SLOT, profileLine());

    soundStartFrame();
    videoStartFrame();
    moveScreenWindow(video.screenWindow);
}

void resumeAfterSnapshot() {
    videoRestartFrame();
    // The debugger stops in mid-frame, and Timer B must go on counting from there.
    video.displayActive = schedulerDisplayActive();
    moveScreenWindow(video.screenWindow);
    cpuDropPrefetch();
}

} // namespace korvo
